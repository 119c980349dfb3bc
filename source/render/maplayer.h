#pragma once

#include <vector>

#include "morvanelib/graphics/3dobjectgroup.h"

// A layer of the world map: a group that also keeps its members in the
// order they were added, so that a layer drawn whole draws alike every run
// (the group's own member map is ordered by address).
class CMapLayer : public C3dObjectGroup
{
public:
    void AddObject(C3dObject* object) override;
    void RemoveObject(C3dObject* object) override;
    void Clear() override;

    // Empties the draw list and appends every member in insertion order.
    void FillDrawListWithAllMembers();
    const std::vector<C3dObject*>& GetMembersInOrder() const { return m_order; }

private:
    std::vector<C3dObject*> m_order;
};
