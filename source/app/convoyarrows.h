#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "source/render/unitarrow.h"

// One province of a convoy's way: its map position, its naval base's and
// whether it is land.
struct CConvoyStop
{
    int province = 0;
    glm::ivec2 position{0};
    glm::ivec2 navalBase{0};
    bool land = false;
};

// The arrows of a convoy's way from the start, split where a step crosses
// the map's left and right edge like a unit's path. A port next to the sea
// is reached at its naval base; an active convoy's points lie 3 map units
// aside, off those of idle convoys on the same way. An empty route gives
// none.
std::vector<CArrowPiece> BuildConvoyPieces(const CConvoyStop& start, const std::vector<CConvoyStop>& route,
                                           bool active, int mapWidth);

// The height offset of the arrows of the player's n-th drawn convoy.
float GetConvoyArrowHeight(int convoyNumber);
