#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/graphics/graphicalobject.h"

class C3dObjectGroup;
class CCameraView;

// One part of a mesh object: the texture slot its triangles are sorted
// under, the index of its material in the graphics object's array and the
// tint its object hands it.
struct CMeshPart
{
    int textureKey = -1;
    int materialIndex = -1;
    std::uint32_t tintColor = 0;
};

// An object of the 3D world, placed by its local matrix in its parent.
// Owners that change the local transform call UpdateWorldTransform.
class C3dObject : public CGraphicalObject
{
public:
    C3dObject() = default;

    void Translate(const glm::vec3& offset) override;
    // Turns the axes about X, then Y, then Z; the translation stays.
    void Rotate(float x, float y, float z) override;
    // These two drop the scale; SetRotationY keeps it.
    void SetRotationX(float angle) override;
    void SetRotationY(float angle) override;
    void SetRotationZ(float angle) override;
    // Scales the axes; repeated calls compound in the matrix.
    void SetScale(float scale) override;
    float GetScale() const override { return m_scale; }
    void SetLocalMatrix(const glm::mat4& local) override { LocalMatrix() = local; }
    void SetOrientation(float x, float y, float z, const glm::vec3& position) override;
    void Transform(const glm::mat4& matrix) override;
    std::uint32_t GetTintColor() const override { return GetStoredTintColor(); }
    // The translation row := (position, 1).
    virtual void SetPosition3d(const glm::vec3& position);

    C3dObject* GetFirstChild() const { return static_cast<C3dObject*>(CGraphicalObject::GetFirstChild()); }
    C3dObject* GetNextSibling() const { return static_cast<C3dObject*>(CGraphicalObject::GetNextSibling()); }

    void SetGroup(C3dObjectGroup* group) { m_group = group; }
    C3dObjectGroup* GetGroup() const { return m_group; }

    // The 3D pass: objects without parts draw themselves; parts are drawn by
    // their materials, sorted by texture.
    virtual int GetMeshPartCount() const { return 0; }
    virtual const CMeshPart* GetMeshParts() const { return nullptr; }
    virtual bool DrawsBlended() const { return false; }
    // What kind of map object it is, as bits: a map filter lets through only
    // the objects sharing a bit with it (bit 1 in provinces under fog of war).
    virtual std::uint32_t GetKindMask() const { return ~0u; }
    virtual bool DrawsWithoutDepth() const { return false; }
    // Picking: the distance along the view-space ray at which it is hit, 0
    // for none.
    virtual float GetHitDistance(const glm::mat4&, const glm::vec3&, bool) const { return 0.0f; }
    // Objects animated by the graphics object's clock; a plain object is
    // finished at once.
    virtual void StartAnimation(float) {}
    virtual bool IsAnimationFinished() const { return true; }
    // The camera view whose picking it takes part in; null for every view.
    CCameraView* GetCameraView() const { return m_cameraView; }
    void SetCameraView(CCameraView* view) { m_cameraView = view; }

private:
    float m_scale = 1.0f;
    C3dObjectGroup* m_group = nullptr;
    CCameraView* m_cameraView = nullptr;
};
