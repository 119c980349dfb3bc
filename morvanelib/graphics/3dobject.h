#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/2dobject.h"

class C3dObjectGroup;
class CCameraView;

// One part of a mesh object: the texture slot its triangles are sorted
// under and the index of its material in the graphics object's array.
struct CMeshPart
{
    int textureKey = -1;
    int materialIndex = -1;
};

// An object of the 3D scene, in the tree of its 2D base, whose children are
// 3D objects too. World = parent * local in GLM's terms.
class C3dObject : public C2dObject
{
public:
    C3dObject() = default;

    // Appends the object as the parent's last child.
    void AttachToParent(C3dObject* parent) { C2dObject::AttachToParent(parent); }

    void SetGroup(C3dObjectGroup* group) { m_group = group; }
    C3dObjectGroup* GetGroup() const { return m_group; }
    // Computes the world matrices of the object, its subtree and its next
    // siblings under the parent's world matrix.
    void UpdateWorldMatrices(const glm::mat4& parentWorld);

    C3dObject* GetFirstChild() const { return static_cast<C3dObject*>(C2dObject::GetFirstChild()); }
    C3dObject* GetNextSibling() const { return static_cast<C3dObject*>(C2dObject::GetNextSibling()); }

    // The 3D pass: objects without parts draw themselves; parts are drawn by
    // their materials, sorted by texture.
    virtual int GetMeshPartCount() const { return 0; }
    virtual const CMeshPart* GetMeshParts() const { return nullptr; }
    virtual bool DrawsBlended() const { return false; }
    virtual bool DrawsWithoutDepth() const { return false; }
    virtual void Update() {}
    // Picking: the distance along the view-space ray at which it is hit, 0
    // for none.
    virtual float GetHitDistance(const glm::mat4&, const glm::vec3&, bool) const { return 0.0f; }
    // Objects animated by the graphics object's clock; a plain object is
    // finished at once.
    virtual void StartAnimation(float) {}
    virtual void AdvanceAnimation(float) {}
    virtual bool IsAnimationFinished() const { return true; }
    // The camera view whose picking it takes part in; null for every view.
    CCameraView* GetCameraView() const { return m_cameraView; }
    void SetCameraView(CCameraView* view) { m_cameraView = view; }

private:
    C3dObjectGroup* m_group = nullptr;
    CCameraView* m_cameraView = nullptr;
};
