#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "morvanelib/core/point.h"

class CBorderRaster;
struct CBorderCells;

// The border cells of the corners along province borders, which the game
// changes when controllers or the fog of war change. Entries are ordered by
// x, then y; each knows its four side neighbours, so the updates never
// search the table.
class CDynamicBorderTable
{
public:
    using CCell = std::array<std::uint8_t, 4>;

    struct CEntry
    {
        int x = 0;
        int y = 0;
        CCell cell{};
        bool alongBorder = false;
        // Indices of the right, left, lower and upper corners, -1 for none.
        std::array<int, 4> neighbours{-1, -1, -1, -1};
        // All four neighbours are in the table.
        bool complete = false;
    };

    // Each border pixel enters its corner, marked as along the border, and
    // the six corners beside it; a corner once marked stays marked.
    void Build(const CBorderCells& cells, const std::vector<std::vector<CPoint<int>>>& pixelLists);
    // Bit 1 of flags recomputes the fog shade, bit 0 the country borders.
    void Update(const CBorderRaster& raster, int flags, bool fogOfWar);

    // Null when the corner is not in the table.
    const CCell* Find(int x, int y) const;
    const std::vector<CEntry>& GetEntries() const { return m_entries; }

private:
    bool IsUpdated(const CEntry& entry) const
    {
        return entry.alongBorder && entry.x <= m_width - 3 && entry.y <= m_height - 3;
    }
    // The entry's index, -1 for none.
    int FindIndex(int x, int y) const;
    CCell& Neighbour(const CEntry& entry, int dx, int dy);
    void UpdateShadeAndCountries(const CBorderRaster& raster, CEntry& entry, int flags, bool fogOfWar);
    void KeepRiverCrossings(const CBorderRaster& raster, CEntry& entry);
    void JoinRiverEnds(CEntry& entry);

    int m_width = 0;
    int m_height = 0;
    std::vector<CEntry> m_entries;
    // The index of each column's first entry, then the number of entries.
    std::vector<int> m_columnStarts;
};
