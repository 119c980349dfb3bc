/*
 * Keeps an insertion-ordered list in step with the base group's membership on every add, remove
 * and clear.
 */
#include "source/render/maplayer.h"

#include <algorithm>

void CMapLayer::AddObject(C3dObject* object)
{
    // Tested before the base call adds the object; a repeated add keeps its first place.
    if (!GetMembers().contains(object))
        m_order.push_back(object);
    C3dObjectGroup::AddObject(object);
}

void CMapLayer::RemoveObject(C3dObject* object)
{
    C3dObjectGroup::RemoveObject(object);
    std::erase(m_order, object);
}

void CMapLayer::Clear()
{
    C3dObjectGroup::Clear();
    m_order.clear();
}

void CMapLayer::FillDrawListWithAllMembers()
{
    ClearDrawList();
    for (C3dObject* object : m_order)
        AddToDrawList(object);
}
