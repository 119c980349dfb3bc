#pragma once

#include <cstdint>
#include <vector>

// Marks of the map cache's corner grid, one byte per pixel. The low four
// bits hold at most one cut corner.
enum ECornerMark : std::uint8_t
{
    kCornerLowerRight = 0x01,
    kCornerUpperLeft = 0x02,
    kCornerLowerLeft = 0x04,
    kCornerUpperRight = 0x08,
    kCornerMask = 0x0F,
    kCornerLeftNeighbourCut = 0x10,  // the pixel to the left carries 8 or 1
    kCornerRightNeighbourCut = 0x20, // the pixel to the right carries 2 or 4
};

// The corner marks of a map of width x height province ids (row-major, y
// growing with the row), in a grid one column and one row larger. A corner
// is cut where the three pixels around it belong to one other province of
// the same kind; lower corners only between land provinces. seaById holds
// one flag for every 16-bit id.
std::vector<std::uint8_t> BuildCornerGrid(const std::vector<std::uint16_t>& ids, int width, int height,
                                          const std::vector<bool>& seaById);
