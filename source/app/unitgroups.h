#pragma once

#include <array>
#include <vector>

#include "morvanelib/tokens/cid.h"

// The ten unit groups of the number keys: each the ids of the units stored
// under its number, in the order stored. They hold ids, so a unit gone since
// is simply not found on recall.
class CUnitGroups
{
public:
    static constexpr int kGroupCount = 10;

    // Replaces the group; storing nothing leaves it as it was, and a number
    // outside 0 to 9 changes nothing.
    void Store(int group, const std::vector<CID>& ids);
    // Empty for a number outside 0 to 9.
    const std::vector<CID>& Get(int group) const;
    // The first group holding the id, or -1.
    int FindGroup(const CID& id) const;

private:
    static bool IsGroup(int group) { return group >= 0 && group < kGroupCount; }

    std::array<std::vector<CID>, kGroupCount> m_groups;
};
