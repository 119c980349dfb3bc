#pragma once

#include <glm/mat4x4.hpp>

#include "morvanelib/graphics/devicetypes.h"

class C3dObject;
class CGraphicsDevice;
class CTextureHandler;

// How the parts of a mesh that use it are drawn; the 3D pass finds it by its
// index in the graphics object's material array.
class CMeshMaterial
{
public:
    virtual ~CMeshMaterial() = default;

    // The world matrix is set on the device already.
    virtual void Draw(CGraphicsDevice& device, CTextureHandler& textures, const glm::mat4& world,
                      C3dObject& object) = 0;
    // Only the triangles, for a pass whose effect is bound already (the
    // shadow map's).
    virtual void DrawGeometry(CGraphicsDevice& device) = 0;
    // Ends the draw with the object's colour and opacity.
    virtual void Finish(const CColorValue&, float) {}
};
