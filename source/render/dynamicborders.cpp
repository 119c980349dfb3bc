#include "source/render/dynamicborders.h"

#include <algorithm>
#include <utility>

#include "source/render/bordercells.h"
#include "source/render/borderraster.h"

namespace
{
constexpr int kShadeChanged = 2;
constexpr int kCountriesChanged = 1;
constexpr std::uint8_t kRiverMet = 8;

constexpr std::uint8_t kNotEntered = 0;
constexpr std::uint8_t kEnteredBeside = 1;
constexpr std::uint8_t kEnteredAlong = 2;

// The corners a border pixel enters besides its own.
constexpr std::pair<int, int> kBeside[] = {{1, 1}, {1, 0}, {1, -1}, {-1, 1}, {-1, 0}, {-1, -1}};

int SideIndex(int dx, int dy)
{
    for (int side = 0; side < 4; ++side)
    {
        if (kBorderSides[side].dx == dx && kBorderSides[side].dy == dy)
            return side;
    }
    return 0;
}

bool Differ(const CBorderRaster& raster, int a, int b)
{
    return raster.GetController(a) != raster.GetController(b);
}

bool IsLandProvince(const CBorderRaster& raster, int id)
{
    return raster.HasProvince(id) && raster.IsLand(id);
}

// A river line ending beside the corner: its code and, per neighbour
// pair, the value whose crossing joins it.
struct CRiverJoin
{
    int code;
    int first[2];
    int second[2];
    int value;
};
constexpr CRiverJoin kRiverJoins[] = {
    {3, {-1, 0}, {0, 1}, 9},
    {4, {-1, 0}, {0, -1}, 10},
    {5, {1, 0}, {0, -1}, 9},
    {6, {1, 0}, {0, 1}, 10},
};
} // namespace

void CDynamicBorderTable::Build(const CBorderCells& cells, const std::vector<std::vector<CPoint<int>>>& pixelLists)
{
    m_width = cells.width;
    m_height = cells.height;
    // A mark per corner, column by column, so that the entries come out
    // ordered by x, then y; a corner along one province's border stays so
    // when it lies beside a later province's border pixel, or the later list
    // would keep it from ever being updated.
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(m_width) * m_height, kNotEntered);
    const auto enter = [&](int x, int y, std::uint8_t mark) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        std::uint8_t& entered = marks[static_cast<std::size_t>(x) * m_height + y];
        entered = std::max(entered, mark);
    };
    for (const std::vector<CPoint<int>>& pixels : pixelLists)
    {
        for (const CPoint<int>& pixel : pixels)
        {
            enter(pixel.x, pixel.y, kEnteredAlong);
            for (const auto& [dx, dy] : kBeside)
                enter(pixel.x + dx, pixel.y + dy, kEnteredBeside);
        }
    }
    m_entries.clear();
    m_columnStarts.assign(static_cast<std::size_t>(m_width) + 1, 0);
    for (int x = 0; x < m_width; ++x)
    {
        m_columnStarts[x] = static_cast<int>(m_entries.size());
        for (int y = 0; y < m_height; ++y)
        {
            const std::uint8_t mark = marks[static_cast<std::size_t>(x) * m_height + y];
            if (mark == kNotEntered)
                continue;
            CEntry& entry = m_entries.emplace_back();
            entry.x = x;
            entry.y = y;
            std::copy_n(cells.At(x, y), entry.cell.size(), entry.cell.begin());
            entry.alongBorder = mark == kEnteredAlong;
        }
    }
    m_columnStarts[m_width] = static_cast<int>(m_entries.size());
    for (CEntry& entry : m_entries)
    {
        for (int side = 0; side < 4; ++side)
            entry.neighbours[side] = FindIndex(entry.x + kBorderSides[side].dx, entry.y + kBorderSides[side].dy);
        entry.complete =
            std::all_of(entry.neighbours.begin(), entry.neighbours.end(), [](int index) { return index >= 0; });
    }
}

int CDynamicBorderTable::FindIndex(int x, int y) const
{
    if (x < 0 || x >= m_width)
        return -1;
    const auto first = m_entries.begin() + m_columnStarts[x];
    const auto last = m_entries.begin() + m_columnStarts[x + 1];
    const auto found =
        std::lower_bound(first, last, y, [](const CEntry& entry, int wanted) { return entry.y < wanted; });
    return found != last && found->y == y ? static_cast<int>(found - m_entries.begin()) : -1;
}

const CDynamicBorderTable::CCell* CDynamicBorderTable::Find(int x, int y) const
{
    const int index = FindIndex(x, y);
    return index < 0 ? nullptr : &m_entries[index].cell;
}

CDynamicBorderTable::CCell& CDynamicBorderTable::Neighbour(const CEntry& entry, int dx, int dy)
{
    return m_entries[entry.neighbours[SideIndex(dx, dy)]].cell;
}

void CDynamicBorderTable::Update(const CBorderRaster& raster, int flags, bool fogOfWar)
{
    for (CEntry& entry : m_entries)
    {
        if (IsUpdated(entry))
            UpdateShadeAndCountries(raster, entry, flags, fogOfWar);
    }
    if (!(flags & kCountriesChanged))
        return;
    for (CEntry& entry : m_entries)
    {
        if (entry.complete && IsUpdated(entry))
            KeepRiverCrossings(raster, entry);
    }
    for (CEntry& entry : m_entries)
    {
        if (entry.complete && IsUpdated(entry))
            JoinRiverEnds(entry);
    }
}

// A missing pixel counts as fogged; a country border runs only between
// land provinces of different controllers.
void CDynamicBorderTable::UpdateShadeAndCountries(const CBorderRaster& raster, CEntry& entry, int flags,
                                                  bool fogOfWar)
{
    const CCornerProvinces corner = ReadCornerProvinces(raster, entry.x, entry.y);
    const int centre = corner.centre;
    const int missing = CountMissingPixels(raster, corner);
    if (flags & kShadeChanged)
    {
        int shade = kShadeClear;
        if (missing >= kUnmappedPixels)
            shade = kShadeUnmapped;
        else if (fogOfWar)
        {
            const auto hidden = [&raster](int id) { return !raster.HasProvince(id) || raster.IsFogged(id); };
            shade = hidden(centre) ? kShadeFoggedCentre : kShadeClear;
            for (int side : corner.sides)
                shade -= hidden(side) ? kShadeFoggedSide : 0;
        }
        entry.cell[kCellShade] = static_cast<std::uint8_t>(shade);
    }
    if (!(flags & kCountriesChanged) || missing >= kUnmappedPixels)
        return;
    entry.cell[kCellCountry] = 0;
    if (!IsLandProvince(raster, centre))
        return;
    for (int index = 0; index < 4; ++index)
    {
        const CBorderSide& side = kBorderSides[index];
        // Most corners lie inside one province, which never borders itself.
        const int other = corner.sides[index];
        if (other != centre && IsLandProvince(raster, other) && Differ(raster, centre, other) &&
            !(raster.GetLineBits(entry.x + side.dx, entry.y + side.dy) & side.riverLines))
            entry.cell[kCellCountry] |= side.bit;
    }
}

// Where a country border meets a river line it keeps a bit only towards a
// corner that answers it, and the crossing is marked.
void CDynamicBorderTable::KeepRiverCrossings(const CBorderRaster& raster, CEntry& entry)
{
    std::uint8_t& countries = entry.cell[kCellCountry];
    std::uint8_t& river = entry.cell[kCellRiver];
    if (countries == 0)
    {
        river &= static_cast<std::uint8_t>(~kRiverMet);
        return;
    }
    const int lines = raster.GetLineBits(entry.x, entry.y);
    if (river == 0 || lines == 0)
        return;
    for (const CLineRule& rule : kLineRules)
    {
        if (!(countries & rule.borderBits) || !(lines & rule.line))
            continue;
        river |= kRiverMet;
        for (const auto& keep : rule.keeps)
        {
            if (!(Neighbour(entry, keep.dx, keep.dy)[kCellCountry] & keep.need))
                countries &= static_cast<std::uint8_t>(~keep.bit);
        }
    }
}

// A river ending at the corner is marked where a crossing beside it is;
// a crossing hands its country bits on to the corners they point at.
void CDynamicBorderTable::JoinRiverEnds(CEntry& entry)
{
    std::uint8_t& river = entry.cell[kCellRiver];
    const int code = river & 7;
    for (const CRiverJoin& join : kRiverJoins)
    {
        if (join.code != code)
            continue;
        const bool joined = Neighbour(entry, join.first[0], join.first[1])[kCellRiver] == join.value ||
                            Neighbour(entry, join.second[0], join.second[1])[kCellRiver] == join.value;
        river = joined ? (river | kRiverMet) : (river & static_cast<std::uint8_t>(~kRiverMet));
        return;
    }
    if (code != 1 && code != 2)
        return;
    for (const CBorderSide& side : kBorderSides)
    {
        if (entry.cell[kCellCountry] & side.bit)
            Neighbour(entry, side.dx, side.dy)[kCellCountry] |= static_cast<std::uint8_t>(side.opposite);
    }
}
