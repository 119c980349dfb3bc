#include "morvanelib/graphics/3dobject.h"

C3dObject::~C3dObject()
{
    DetachFromParent();
    while (m_firstChild != nullptr)
        m_firstChild->DetachFromParent();
}

void C3dObject::AttachToParent(C3dObject* parent)
{
    DetachFromParent();
    if (parent->m_firstChild == nullptr) {
        parent->m_firstChild = this;
        m_backLink = parent;
        return;
    }
    C3dObject* last = parent->m_firstChild;
    while (last->m_nextSibling != nullptr)
        last = last->m_nextSibling;
    last->m_nextSibling = this;
    m_backLink = last;
}

void C3dObject::DetachFromParent()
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

void C3dObject::UpdateWorldMatrices(const glm::mat4& parentWorld)
{
    for (C3dObject* object = this; object != nullptr; object = object->m_nextSibling) {
        object->m_world = parentWorld * object->m_local;
        if (object->m_firstChild != nullptr)
            object->m_firstChild->UpdateWorldMatrices(object->m_world);
    }
}
