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

// A vertex of position and one texture coordinate, 20 bytes.
struct CTexturedVertex
{
    float x;
    float y;
    float z;
    float u;
    float v;
};

constexpr CVertexLayout kTexturedVertexLayout{sizeof(CTexturedVertex), kVertexPosition | kVertexTexture1};

// The smallest power of two not below the value; 1 for 0.
constexpr int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value)
        power *= 2;
    return power;
}

// The share of a power-of-two texture that a picture of that size fills.
constexpr float GetFilledShare(int size)
{
    return static_cast<float>(size) / static_cast<float>(NextPowerOfTwo(size));
}
