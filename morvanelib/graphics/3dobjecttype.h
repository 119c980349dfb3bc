#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "morvanelib/graphics/objecttype.h"

class C3dObject;
class CCamera;
class CMeshMaterial;
struct CMeshPart;

// A type whose instances are 3D objects, with a bounding box and sphere.
class C3dObjectType : public CObjectType
{
public:
    virtual int ComputeBoundingBox();
    virtual int ComputeBoundingSphere();
    // A new object of the type, owned by the caller.
    virtual C3dObject* CreateInstance(CGraphics& graphics);
    // The parts that draw the instances; null for none.
    virtual std::vector<CMeshPart>* GetParts() const { return nullptr; }
    // Called once the type was loaded, with the graphics object's materials.
    virtual void RegisterResources(std::vector<CMeshMaterial*>&) {}
    // The distance along the ray, in the type's space, at which it is hit;
    // -1 for none.
    virtual float Intersect(const glm::vec3&, const glm::vec3&, void*, bool) const { return -1.0f; }
    virtual float GetHeightAt(float, float) const { return -1.0f; }
    virtual glm::vec4 GetBoxMax() const { return m_boxMax; }
    virtual glm::vec4 GetBoxMin() const { return m_boxMin; }
    virtual bool IsInView(const CCamera*, const glm::mat4&) const { return true; }

protected:
    glm::vec4 m_boxMin{0.0f};
    glm::vec4 m_boxMax{0.0f};
    glm::vec4 m_sphereCentre{0.0f};
    float m_sphereRadius = 0.0f;
};
