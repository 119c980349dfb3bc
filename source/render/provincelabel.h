#pragma once

#include <glm/vec3.hpp>

#include "morvanelib/core/string.h"
#include "morvanelib/graphics/vertexindexbuffer.h"

// A province's name written flat on the map, one per quad that holds the
// province: 300 vertices of x, y, z, u, v (50 glyphs), drawn as a triangle
// list whose unused triangles are all zero.
struct CProvinceLabel
{
    static constexpr int kVertices = 300;
    static constexpr int kVertexFloats = 5;
    // Longer names are cut so that their glyphs fit.
    static constexpr int kLongestName = 50;
    static constexpr int kCutName = 49;

    CVertexIndexBuffer mesh;
    CString text;
    int provinceId = 0;
    // Built and drawn only while set.
    bool active = true;
    bool isSea = false;
    // The label slot it draws through, -1 for none.
    int slot = -1;
    // The anchor around the quad centre (x, height, z).
    glm::vec3 position{0.0f};
    // The baseline's direction in the map plane, in radians.
    float angle = 0.0f;
    float scale = 1.0f;
};

// A slot a label holds while its quad is seen: its fade-in since it was
// taken.
struct CLabelSlot
{
    bool inUse = false;
    int alpha = 0;
    double startTime = 0.0;
    CProvinceLabel* owner = nullptr;
};
