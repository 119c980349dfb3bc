/*
 * Keeps a set of owned 3D objects attached to m_root and passes the root's transform down to them.
 * Membership and drawing are separate: AddObject does not touch the draw list, which is filled by
 * AddToDrawList or RebuildDrawList. Deleting or clearing members empties both, so the draw list
 * keeps no pointer to a deleted member.
 */
#include "morvanelib/graphics/3dobjectgroup.h"

#include <algorithm>

#include "morvanelib/graphics/light.h"

C3dObjectGroup::~C3dObjectGroup()
{
    // A virtual call from a destructor stops at this class, so a derived override of DeleteAll
    // does not run here.
    DeleteAll();
    m_lights.clear();
}

void C3dObjectGroup::DeleteAll()
{
    for (const auto& [object, member] : m_members) {
        // Detached first, so that the root's child links do not lead to a freed object.
        member->DetachFromParent();
        delete member;
    }
    Clear();
}

void C3dObjectGroup::Clear()
{
    m_members.clear();
    m_drawList.clear();
}

void C3dObjectGroup::Update()
{
    // The flag is cleared again below, so IsChanged reports a moved root only while the transforms
    // are being propagated.
    if (HasRootMoved())
        m_changed = true;
    m_root.SetWorldMatrix(m_root.GetLocalMatrix());
    m_root.PropagateWorldTransform();
    m_lastRootTransform = m_root.GetLocalMatrix();
    m_changed = false;
}

// Rows 0 and 1 are compared on their first three elements, rows 2 and 3 on
// all four.
bool C3dObjectGroup::HasRootMoved() const
{
    const glm::mat4& root = m_root.GetLocalMatrix();
    for (int row = 0; row < 4; ++row) {
        const int elements = row < 2 ? 3 : 4;
        for (int element = 0; element < elements; ++element) {
            // The comparison is exact, without a tolerance, so the smallest change counts as a
            // move.
            if (root[row][element] != m_lastRootTransform[row][element])
                return true;
        }
    }
    return false;
}

void C3dObjectGroup::AddObject(C3dObject* object)
{
    m_changed = true;
    object->SetGroup(this);
    object->DetachFromParent();
    object->AttachToParent(&m_root);
    // Keyed by its own address, so adding an object twice leaves one entry. An object owned by
    // another group must be removed there first, or both would delete it.
    m_members[object] = object;
}

void C3dObjectGroup::RemoveObject(C3dObject* object)
{
    object->DetachFromParent();
    m_members.erase(object);
    const auto place = std::find(m_drawList.begin(), m_drawList.end(), object);
    if (place != m_drawList.end())
        m_drawList.erase(place);
}

int C3dObjectGroup::ApplyLights(TLightDevice& device) const
{
    int index = 0;
    for (const CLight* light : m_lights) {
        if (light->IsEnabled()) {
            device.SetLight(index, light->GetRecord());
            device.LightEnable(index, true);
            ++index;
        } else {
            // The index does not advance, so the next enabled light takes this slot: for on, off,
            // on the lights land in slots 0 and 1 and the result is 2.
            device.LightEnable(index, false);
        }
    }
    for (int slot = index; slot < TLightDevice::LIGHT_SLOTS; ++slot)
        device.LightEnable(slot, false);
    return index;
}

void C3dObjectGroup::RebuildDrawList()
{
    m_drawList.clear();
    // The map is ordered by address, so the draw order can differ between runs.
    for (const auto& [object, member] : m_members)
        m_drawList.push_back(member);
}
