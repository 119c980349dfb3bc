/*
 * Keeps the links in one ordered list, beside a map from each object to its own nodes in that
 * list. An addition enters the list first and is then filed in the map, while Unlink takes a node
 * from the map before the list. Lookups by object go through the map alone.
 */
#include "morvanelib/graphics/widgetlinks.h"

#include <algorithm>

#include "morvanelib/gui/guiobject.h"

void CWidgetLinks::AddTail(const CGraphicsObjectLink& link)
{
    Index(m_links.AddTail(link));
}

void CWidgetLinks::InsertAfter(const CGraphicsObjectLink& link, const CGraphicsObjectLink& earlier)
{
    Index(m_links.InsertAfter(link, FindFirst(earlier)));
}

bool CWidgetLinks::Remove(const CGraphicsObjectLink& link)
{
    CNode* node = FindFirst(link);
    if (node == nullptr)
        return false;
    Unlink(node);
    return true;
}

void CWidgetLinks::RemoveFirstOf(const CGraphicalObject* object)
{
    // The front exists for any object found, because Unlink erases an object's entry together with
    // its last node.
    if (const CNodes* nodes = NodesOf(object))
        Unlink(nodes->front());
}

const CGraphicsObjectLink* CWidgetLinks::FindVisible(const CGraphicalObject* object) const
{
    if (const CNodes* nodes = NodesOf(object)) {
        for (const CNode* node : *nodes) {
            if (node->value.widget->IsVisible())
                return &node->value;
        }
    }
    return nullptr;
}

void CWidgetLinks::RemoveAll()
{
    m_links.RemoveAll();
    m_byObject.clear();
}

CWidgetLinks::CNode* CWidgetLinks::FindFirst(const CGraphicsObjectLink& link) const
{
    if (const CNodes* nodes = NodesOf(link.object)) {
        for (CNode* node : *nodes) {
            if (node->value.widget == link.widget)
                return node;
        }
    }
    return nullptr;
}

const CWidgetLinks::CNodes* CWidgetLinks::NodesOf(const CGraphicalObject* object) const
{
    const auto found = m_byObject.find(object);
    return found != m_byObject.end() ? &found->second : nullptr;
}

// An object rarely has more than one link; only an insertion before another
// of its links walks the list to find its place.
void CWidgetLinks::Index(CNode* node)
{
    CNodes& nodes = m_byObject[node->value.object];
    auto position = nodes.end();
    // A tail node simply goes last. Otherwise, with A1 B1 A2 in the list and X of object A put
    // after A1, the walk passes B1, meets A2 and files X before it.
    if (!nodes.empty() && node != m_links.GetTail()) {
        for (CNode* later = node->next; later != nullptr && position == nodes.end(); later = later->next)
            position = std::find(nodes.begin(), nodes.end(), later);
    }
    nodes.insert(position, node);
}

void CWidgetLinks::Unlink(CNode* node)
{
    const auto found = m_byObject.find(node->value.object);
    CNodes& nodes = found->second;
    nodes.erase(std::find(nodes.begin(), nodes.end(), node));
    if (nodes.empty())
        m_byObject.erase(found);
    // The node goes last, since its object is the key to the map entry.
    m_links.RemoveNode(node);
}
