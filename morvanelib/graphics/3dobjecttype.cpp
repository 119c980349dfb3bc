/*
 * Supplies the fallbacks for 3D types: a bounding sphere of radius 0 at the origin, and
 * C3dVisibleObject instances constructed with their type.
 */
#include "morvanelib/graphics/3dobjecttype.h"

#include "morvanelib/graphics/3dvisibleobject.h"

int C3dObjectType::ComputeBoundingBox()
{
    m_boxMin = glm::vec4(0.0f);
    return 0;
}

int C3dObjectType::ComputeBoundingSphere()
{
    m_sphereCentre = glm::vec4(0.0f);
    m_sphereRadius = 0.0f;
    return 0;
}

C3dObject* C3dObjectType::CreateInstance(CGraphics&)
{
    return new C3dVisibleObject(this);
}
