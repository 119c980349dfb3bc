#pragma once

#include <cstdint>

#include "morvanelib/graphics/devicetypes.h"

// A vertex of screen quads: position, packed ARGB colour, one texture
// coordinate.
struct CScreenVertex
{
    float x;
    float y;
    float z;
    std::uint32_t color;
    float u;
    float v;
};

constexpr CVertexLayout kScreenVertexLayout{sizeof(CScreenVertex), kVertexPosition | kVertexDiffuse | kVertexTexture1};
