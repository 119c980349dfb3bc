#pragma once

#include <vector>

struct CBounds;

// Stands in for the border manager until it comes: its per-frame tick and
// its update of the dynamic border cells do nothing.
class CBorderManager
{
public:
    void Tick() {}
    void UpdateDynamicBorders(int, const std::vector<CBounds>&, bool) {}
};
