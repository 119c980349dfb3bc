#pragma once

#include <deque>
#include <map>
#include <vector>

#include "morvanelib/graphics/3dobject.h"

class CLight;
class TLightDevice;

// A small scene: 3D objects hung under one root, a draw list of them and the
// lights that light them. The group owns its members; it never owns lights.
class C3dObjectGroup
{
public:
    using CMembers = std::map<C3dObject*, C3dObject*>;

    C3dObjectGroup() { m_root.SetGroup(this); }
    virtual ~C3dObjectGroup();
    C3dObjectGroup(const C3dObjectGroup&) = delete;
    C3dObjectGroup& operator=(const C3dObjectGroup&) = delete;

    // Detaches and deletes every member.
    virtual void DeleteAll();
    // Forgets the members without touching them.
    virtual void Clear();
    // Recomputes every world matrix from the root down.
    virtual void Update();
    // The group owns the object from now on.
    virtual void AddObject(C3dObject* object);
    // Gives the object back to the caller; only its first place in the draw
    // list goes.
    virtual void RemoveObject(C3dObject* object);
    virtual const CMembers& GetMembers() const { return m_members; }
    virtual void ClearDrawList() { m_drawList.clear(); }
    virtual void AddToDrawList(C3dObject* object) { m_drawList.push_back(object); }
    virtual const std::deque<C3dObject*>& GetDrawList() const { return m_drawList; }
    // Sets the enabled lights on the device's slots from 0 up, turns off a
    // slot for each disabled light and every slot above; the count set.
    virtual int ApplyLights(TLightDevice& device) const;
    virtual void AddLight(CLight* light) { m_lights.push_back(light); }
    virtual void ClearLights() { m_lights.clear(); }
    virtual void MarkChanged() { m_changed = true; }
    virtual std::vector<CLight*> GetLights() const { return m_lights; }

    // Every member in member order.
    void RebuildDrawList();
    void MarkGuiGroup() { m_guiGroup = true; }
    bool IsGuiGroup() const { return m_guiGroup; }
    bool IsChanged() const { return m_changed; }
    C3dObject& GetRoot() { return m_root; }

private:
    bool HasRootMoved() const;

    CMembers m_members;
    std::deque<C3dObject*> m_drawList;
    C3dObject m_root;
    std::vector<CLight*> m_lights;
    bool m_changed = false;
    glm::mat4 m_lastRootTransform{1.0f};
    bool m_guiGroup = false;
};
