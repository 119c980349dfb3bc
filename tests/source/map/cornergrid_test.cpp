/*
 * Draws tiny maps as rows of letters, turns them into province ids and checks the grid of corner
 * marks built from them. MakeMap supplies the ids and the sea flags, and the test compares every
 * byte of the grid, so a stray mark fails just as a missing one does.
 */
#include "source/map/cornergrid.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Upper-case letters are land provinces, lower-case letters sea zones.
struct CTinyMap
{
    std::vector<std::uint16_t> ids;
    int width = 0;
    int height = 0;
    // Indexed by province id, with room for every 16-bit value.
    std::vector<bool> seaById = std::vector<bool>(65536, false);
};

// A becomes 1 and a becomes 100, so land and sea ids cannot meet. The width comes from the first
// row, so there must be one and the others must be as long.
CTinyMap MakeMap(const std::vector<std::string>& rows)
{
    CTinyMap map;
    map.height = static_cast<int>(rows.size());
    map.width = static_cast<int>(rows[0].size());
    for (const std::string& row : rows) {
        for (const char c : row) {
            const bool sea = c >= 'a' && c <= 'z';
            const std::uint16_t id = static_cast<std::uint16_t>(sea ? c - 'a' + 100 : c - 'A' + 1);
            map.seaById[id] = sea;
            map.ids.push_back(id);
        }
    }
    return map;
}

TEST(CornerGridTest, MarksTheCutCornersAndTheirNeighbours)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        std::map<std::pair<int, int>, int> marks; // every other byte is 0
    };
    // A cut marks two pixels side by side. In the first case the A inside the notch at (2, 1) gets
    // 0x02 and the B to its left at (1, 1) gets 0x20.
    const Case cases[] = {
        {"notch between land provinces", {"BBBBB", "BBAAA", "AAAAA", "AAAAA"}, {{{2, 1}, 0x02}, {{1, 1}, 0x20}}},
        {"the same notch between land and sea", {"bbbbb", "bbAAA", "AAAAA", "AAAAA"}, {}},
        {"upper right between sea zones", {"ttt", "sst", "sss"}, {{{1, 1}, 0x08}, {{2, 1}, 0x10}}},
        {"lower left beside an upper right cut",
         {"AAAAA", "AAAAA", "BBAAA", "BBAAA", "BBBAA"},
         {{{1, 2}, 0x08}, {{2, 2}, 0x10}, {{2, 3}, 0x04}, {{1, 3}, 0x20}}},
        {"lower right below an upper left cut",
         {"AAAAA", "AAAAA", "AAABB", "AAABB", "AABBB"},
         {{{3, 2}, 0x02}, {{2, 2}, 0x20}, {{2, 3}, 0x01}, {{3, 3}, 0x10}}},
        {"lower corner towards the sea", {"AAAAA", "AAAAA", "AAAbb", "AAAbb", "AAbbb"}, {}},
        {"lower corner next to a marked pixel", {"AAAAA", "AAAAA", "AAAAA", "BBAAA", "BBBAA"},
         {{{1, 3}, 0x08}, {{2, 3}, 0x10}}},
        {"notch on the map edge", {"BAA", "AAA", "AAA"}, {}},
    };
    for (const Case& c : cases) {
        const CTinyMap map = MakeMap(c.rows);
        const std::vector<std::uint8_t> grid = BuildCornerGrid(map.ids, map.width, map.height, map.seaById);
        // The grid has one column and one row more than the map, so a map of 5 by 4 pixels gives
        // 30 bytes.
        ASSERT_EQ(grid.size(), static_cast<std::size_t>((map.width + 1) * (map.height + 1))) << c.name;
        for (int y = 0; y <= map.height; ++y) {
            for (int x = 0; x <= map.width; ++x) {
                const auto mark = c.marks.find({x, y});
                const int expected = mark == c.marks.end() ? 0 : mark->second;
                EXPECT_EQ(grid[y * (map.width + 1) + x], expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
