#include "morvanelib/graphics/2dobject.h"

C2dObject::~C2dObject()
{
    DetachFromParent();
    while (m_firstChild != nullptr)
        m_firstChild->DetachFromParent();
}

void C2dObject::AttachToParent(C2dObject* parent)
{
    DetachFromParent();
    if (parent->m_firstChild == nullptr)
    {
        parent->m_firstChild = this;
        m_backLink = parent;
        return;
    }
    C2dObject* last = parent->m_firstChild;
    while (last->m_nextSibling != nullptr)
        last = last->m_nextSibling;
    last->m_nextSibling = this;
    m_backLink = last;
}

void C2dObject::DetachFromParent()
{
    if (m_backLink == nullptr)
        return;
    if (m_backLink->m_firstChild == this)
        m_backLink->m_firstChild = m_nextSibling;
    else
        m_backLink->m_nextSibling = m_nextSibling;
    if (m_nextSibling != nullptr)
        m_nextSibling->m_backLink = m_backLink;
    m_backLink = nullptr;
    m_nextSibling = nullptr;
}

void C2dObject::SetPosition(float x, float y)
{
    m_local[3][0] = x;
    m_local[3][1] = y;
}
