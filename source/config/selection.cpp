/*
 * Keeps the selected objects in an ordered list, in step with the selected flag that each object
 * carries. Add, Remove and Clear change the list and the flag first and call the object's hook
 * last, so a hook that changes the selection again finds the two in agreement. While NotifyAll
 * walks the list, removed nodes are only marked, which is why the other loops pass over marked
 * nodes. The interface selection is a shared pointer that owns nothing.
 */
#include "source/config/selection.h"

#include "source/config/selectable.h"

namespace {

CSelection* g_interfaceSelection = nullptr;

} // namespace

CSelection::~CSelection()
{
    for (CNode* node = m_objects.GetHead(); node; node = node->next) {
        if (!node->deleted)
            node->value->SetSelected(false);
    }
    // Later callers of GetInterfaceSelection must not get a destroyed object, while another
    // selection set in the meantime stays.
    if (g_interfaceSelection == this)
        g_interfaceSelection = nullptr;
}

bool CSelection::CanAdd(const CSelectable* object) const
{
    if (object->IsSelected() || !object->CanBeSelected())
        return false;
    // Comparing with the first object is enough as long as callers ask here before each Add, which
    // checks neither kind nor flag itself.
    const CSelectable* first = GetFirst();
    return !first || first->GetSelectableType() == object->GetSelectableType();
}

void CSelection::Add(CSelectable* object)
{
    object->SetSelected(true);
    m_objects.AddTail(object);
    object->OnSelect(*this);
}

void CSelection::Remove(CSelectable* object)
{
    CNode* node = FindLive(object);
    if (!node)
        return;
    m_objects.RemoveNode(node);
    object->SetSelected(false);
    object->OnDeselect();
}

void CSelection::Clear()
{
    // The search starts again from the head each time, because OnDeselect may have removed other
    // objects and a remembered next node could be gone.
    for (CNode* node = FirstLive(); node; node = FirstLive()) {
        CSelectable* object = node->value;
        m_objects.RemoveNode(node);
        object->SetSelected(false);
        object->OnDeselect();
    }
}

void CSelection::NotifyAll(CProvince* province, int modifier)
{
    m_objects.BeginWalk();
    for (CNode* node = m_objects.GetHead(); node;) {
        // The next node is taken before the hook runs, so an object added while the last one is
        // handled waits for the next NotifyAll.
        CNode* next = node->next;
        if (!node->deleted)
            node->value->ShowOrders(province, modifier);
        node = next;
    }
    m_objects.RemoveMarked();
}

void CSelection::Forget(CSelectable* object)
{
    m_objects.RemoveNode(FindLive(object));
}

std::vector<CSelectable*> CSelection::GetObjects() const
{
    std::vector<CSelectable*> objects;
    for (const CNode* node = m_objects.GetHead(); node; node = node->next) {
        if (!node->deleted)
            objects.push_back(node->value);
    }
    return objects;
}

int CSelection::GetCount() const
{
    int count = 0;
    for (const CNode* node = m_objects.GetHead(); node; node = node->next)
        count += node->deleted ? 0 : 1;
    return count;
}

CSelectable* CSelection::GetFirst() const
{
    const CNode* node = FirstLive();
    return node ? node->value : nullptr;
}

CSelection::CNode* CSelection::FindLive(const CSelectable* object) const
{
    for (CNode* node = m_objects.GetHead(); node; node = node->next) {
        if (!node->deleted && node->value == object)
            return node;
    }
    return nullptr;
}

CSelection::CNode* CSelection::FirstLive() const
{
    for (CNode* node = m_objects.GetHead(); node; node = node->next) {
        if (!node->deleted)
            return node;
    }
    return nullptr;
}

CSelection* GetInterfaceSelection()
{
    return g_interfaceSelection;
}

void SetInterfaceSelection(CSelection* selection)
{
    g_interfaceSelection = selection;
}
