/*
 * Keeps the tree of drawable objects as raw links and derives world matrices, effects and
 * techniques from it and from the object's type. The back link means either previous sibling or
 * parent, so the methods that walk or unlink must tell the two apart by looking at the neighbour's
 * own links. Inserting or detaching changes links only; world matrices stay as they were until an
 * update is called.
 */
#include "morvanelib/graphics/graphicalobject.h"

#include "morvanelib/graphics/objecttype.h"

namespace
{
int g_liveCount = 0;

const CString& EmptyString()
{
    // The getters return references, so the empty string has to outlive the call.
    static const CString empty;
    return empty;
}
} // namespace

CGraphicalObject::CGraphicalObject()
{
    ++g_liveCount;
}

CGraphicalObject::~CGraphicalObject()
{
    // In a destructor the call reaches this class's own version, even when a subclass overrides
    // it.
    DetachFromParent();
    if (m_firstChild)
        m_firstChild->m_backLink = nullptr;
    --g_liveCount;
}

int CGraphicalObject::GetLiveCount()
{
    return g_liveCount;
}

const CString& CGraphicalObject::GetClickSound() const
{
    return EmptyString();
}

const CString& CGraphicalObject::Reserved6() const
{
    return EmptyString();
}

const CString& CGraphicalObject::GetText() const
{
    return EmptyString();
}

float CGraphicalObject::HitTest(float, float, const glm::mat4&, const glm::vec3&, void*, bool) const
{
    return -1.0f;
}

// The chain's walk also stops at a member that is its own next sibling.
void CGraphicalObject::AttachToParent(CGraphicalObject* parent)
{
    CGraphicalObject* last = parent->m_firstChild;
    if (!last)
    {
        // A back link straight to the parent marks the first child; later children point to the
        // sibling before them.
        m_backLink = parent;
        parent->m_firstChild = this;
        return;
    }
    while (last->m_nextSibling && last->m_nextSibling != last)
        last = last->m_nextSibling;
    last->m_nextSibling = this;
    m_backLink = last;
}

// The object must come in detached: with no former first child, m_nextSibling is left as it was
// found.
void CGraphicalObject::InsertAsFirstChild(CGraphicalObject* parent)
{
    CGraphicalObject* first = parent->m_firstChild;
    parent->m_firstChild = this;
    m_backLink = parent;
    if (!first)
        return;
    m_nextSibling = first;
    first->m_backLink = this;
}

void CGraphicalObject::InsertAfter(CGraphicalObject* sibling)
{
    CGraphicalObject* next = sibling->m_nextSibling;
    sibling->m_nextSibling = this;
    m_backLink = sibling;
    if (!next)
        return;
    m_nextSibling = next;
    next->m_backLink = this;
}

bool CGraphicalObject::DetachFromParent()
{
    CGraphicalObject* back = m_backLink;
    if (back)
    {
        // If the neighbour's next sibling is this object, the neighbour is a sibling; otherwise it
        // is the parent, whose first child must move on.
        if (back->m_nextSibling == this)
            back->m_nextSibling = m_nextSibling;
        else
            back->m_firstChild = m_nextSibling;
    }
    if (m_nextSibling)
        m_nextSibling->m_backLink = back;
    m_nextSibling = nullptr;
    m_backLink = nullptr;
    return true;
}

// Later siblings lead back through the earlier ones to the parent.
CGraphicalObject* CGraphicalObject::FindParent() const
{
    // For children A, B, C of P, the walk from C passes B and A, and stops at P because P's first
    // child is A.
    const CGraphicalObject* left = this;
    for (CGraphicalObject* back = m_backLink; back; back = back->m_backLink)
    {
        if (back->m_firstChild == left)
            return back;
        left = back;
    }
    return nullptr;
}

void CGraphicalObject::UpdateWorldTransform()
{
    const CGraphicalObject* parent = FindParent();
    if (!parent)
        return;
    // The local matrix applies first, then the parent's; the parent's world matrix is used as
    // stored, so it has to be current.
    m_world = parent->m_world * m_local;
    PropagateWorldTransform();
}

void CGraphicalObject::PropagateWorldTransform()
{
    for (CGraphicalObject* child = m_firstChild; child; child = child->m_nextSibling)
    {
        child->m_world = m_world * child->m_local;
        child->PropagateWorldTransform();
    }
}

void CGraphicalObject::SetColor(const CColor& color, std::uint8_t flag)
{
    m_colorFlag = flag;
    m_color = color;
    // An alpha of 1 or more also turns the transparent mark off again.
    SetTransparent(color.GetAlpha() < 1.0f);
}

CShaderEffect* CGraphicalObject::GetEffect() const
{
    if (m_effectOverride)
        return m_effectOverride;
    return m_type ? m_type->GetEffect() : nullptr;
}

CString CGraphicalObject::GetTechnique() const
{
    if (!m_techniqueName.IsEmpty())
        return m_techniqueName;
    return m_type ? m_type->GetTechniqueName() : CString();
}
