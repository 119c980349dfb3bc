#pragma once

#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/devicetypes.h"

class CGraphicsDevice;

// Points with their texture coordinates and packed ARGB colours, and the
// matrix the strip is drawn with.
struct CStripRequest
{
    std::vector<glm::vec3> points;
    std::vector<glm::vec2> textureCoordinates;
    std::vector<std::uint32_t> colors;
    glm::mat4 matrix{1.0f};
};

// A vertex buffer drawn as a triangle strip.
struct CStripRecord
{
    CGraphicsDevice* device = nullptr;
    std::unique_ptr<CVertexBuffer> vertexBuffer;
    CVertexLayout layout;
    int vertexCount = 0;
    glm::mat4 matrix{1.0f};
};

struct CPrimitiveRequest
{
    std::vector<glm::vec3> points;
    std::vector<std::uint32_t> colors;
    std::vector<glm::vec2> textureCoordinates;
    std::vector<glm::vec2> secondTextureCoordinates;
    CString firstTexture;
    CString secondTexture;
    glm::mat4 matrix{1.0f};
};

// A vertex buffer with its textures' slots, -1 for a texture the request
// did not name.
struct CPrimitiveRecord : CStripRecord
{
    int firstTexture = -1;
    int secondTexture = -1;
};
