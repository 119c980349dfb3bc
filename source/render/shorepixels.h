#pragma once

#include <cstdint>
#include <vector>

#include "morvanelib/core/point.h"

// One side of a pixel that a builder of world creation accepted: towards
// (x + 1, y) kind 1, (x - 1, y) 2, (x, y + 1) 3, (x, y - 1) 4. The builder
// fills the nine words after construction; the links chain records.
struct PixelEdgeRecord
{
    static constexpr int kTowardsRight = 1;
    static constexpr int kTowardsLeft = 2;
    static constexpr int kTowardsNext = 3;
    static constexpr int kTowardsPrevious = 4;

    PixelEdgeRecord(CPoint<int> pixel, int kind, int value, int index, int firstPairValue, int secondPairValue)
        : x(pixel.x), y(pixel.y), kind(kind), value(value), pair{firstPairValue, secondPairValue}, index(index)
    {
    }

    std::int32_t x;
    std::int32_t y;
    std::int32_t kind;
    std::int32_t value;
    std::int32_t pair[2];
    std::int32_t links[2] = {-1, -1};
    std::int32_t words[9];
    std::int32_t index;
};

// A vertex of the shore mesh: its map position, the shore class of its
// coast bitmap byte and the side the inland vertex lies on.
struct CShoreVertex
{
    float x;
    float y;
    int shoreClass;
    int side;
};

// Appends the pixel's shore vertex and, for a coastal pixel, its inland
// vertex at the same place.
void AddShorePixel(std::vector<CShoreVertex>& vertices, int x, int y, std::uint8_t coastByte);
