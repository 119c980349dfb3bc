#pragma once

#include <cstdint>
#include <vector>

struct CWorld;

// A well-mixed hash of a pixel position and a salt.
std::uint32_t HashPixel(std::uint32_t x, std::uint32_t y, std::uint32_t salt);

// Smooth noise in -1 .. 1 with features about spacing pixels apart.
double ValueNoise(int x, int y, int spacing, std::uint32_t salt);

// Gives every pixel of a flood group to the province whose seed is nearest
// to it, measured in a straight line (bent by wobble pixels of noise), among
// the seeds that reach it through pixels of their own group; every province
// thus stays one 4-connected piece. groups holds the group of each pixel
// (-1: no province), seeds the pixel index of each id's seed (index 0 is
// not used). Seeds are taken as they are, so two seeds must not share a
// pixel. Returns the index of a pixel of a group that no seed reached, or
// -1 when every one was reached.
int FloodProvinces(CWorld& world, const std::vector<int>& groups, const std::vector<int>& seeds,
                   int wobble);

// Calls visit with the index of each of the four neighbours of a pixel
// inside the map, without wrapping.
template <class Visit> void ForEachNeighbourPixel(int width, int height, int index, Visit visit)
{
    const int x = index % width;
    const int y = index / width;
    if (x + 1 < width)
        visit(index + 1);
    if (x > 0)
        visit(index - 1);
    if (y + 1 < height)
        visit(index + width);
    if (y > 0)
        visit(index - width);
}
