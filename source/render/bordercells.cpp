/*
 * Turns a raster of province pixels into corner cells holding the border shape, fog shade and
 * river code. Province and region borders are gathered in two separate planes of direction bits: 1
 * right, 2 left, 4 towards y + 1, 8 towards y - 1, with 16 added for a region border. Successive
 * passes mark the bits, fold pairs into turn codes, strip or extend them along river lines, and
 * merge both planes into the shape byte. The river passes read or change neighbouring corners, so
 * the pass before them must have covered the whole raster.
 */
#include "source/render/bordercells.h"

#include "source/render/borderraster.h"

namespace
{
constexpr int kRegionBorder = 16;

// A province border and a region border meeting at right angles.
struct CTurn
{
    int province;
    int region;
    int code;
};
// Both planes must match exactly: {4, 17, 3} is a province border towards y + 1 (4) plus a region
// border to the right (16 + 1), replaced by code 3.
constexpr CTurn kTurns[] = {{4, 17, 3},  {1, 20, 7},  {2, 20, 11}, {4, 18, 12},
                            {1, 24, 13}, {8, 17, 14}, {8, 18, 15}, {2, 24, 19}};
constexpr int kRegionTurn = 19;
constexpr int kProvinceCrossing = 2;
constexpr int kProvinceAlong = 1;
constexpr int kTurnUpRight = 13;

bool IsCornerCode(int value)
{
    for (const CTurn& turn : kTurns)
    {
        if (turn.code == value)
            return true;
    }
    return false;
}

// A river line ending at a border: the side pixel, the code its lines
// across (bits 1 and 2) and along (bits 4 and 8) give.
struct CRiverEnd
{
    int dx;
    int dy;
    int across;
    int along;
};
// Order matters: FindRiverEnd takes the first side that has a line, so the pixel above wins over
// right, left and below.
constexpr CRiverEnd kRiverEnds[] = {{0, -1, 4, 5}, {1, 0, 6, 5}, {-1, 0, 4, 3}, {0, 1, 6, 3}};

class CBorderFill
{
public:
    // The two planes share the cells' size and row stride, so one (x, y) addresses all three. The
    // raster is held by reference and must outlive this object.
    CBorderFill(const CBorderRaster& raster, bool gameRunning)
        : m_raster(raster), m_gameRunning(gameRunning), m_w(raster.GetWidth()), m_h(raster.GetHeight())
    {
        m_cells.width = m_w + 1;
        m_cells.height = m_h + 1;
        const std::size_t corners = static_cast<std::size_t>(m_w + 1) * (m_h + 1);
        m_cells.bytes.assign(corners * kCellBytes, 0);
        m_province.assign(corners, 0);
        m_region.assign(corners, 0);
    }

    // Good for one call, as the cells are moved out at the end. MakeTurn finishes before
    // CrossRivers, which looks for a turn in the corner above; CollapseMixed follows EndRivers,
    // which can add bits that form a new pair.
    CBorderCells Run()
    {
        MarkMapEdges();
        ForInner([this](int x, int y) { MarkCorner(x, y); });
        ForInner([this](int x, int y) { MakeTurn(x, y); });
        ForInner([this](int x, int y) { CrossRivers(x, y); });
        ForInner([this](int x, int y) { EndRivers(x, y); });
        ForInner([this](int x, int y) { CollapseMixed(x, y); });
        CopyEdgeShade();
        return std::move(m_cells);
    }

private:
    template <typename TStep>
    void ForInner(TStep step)
    {
        // Leaving out the outermost pixels keeps x - 1, x + 1, y - 1 and y + 1 inside the raster;
        // below 3 pixels in width or height no step runs.
        for (int y = 1; y <= m_h - 2; ++y)
        {
            for (int x = 1; x <= m_w - 2; ++x)
                step(x, y);
        }
    }

    std::uint8_t& P(int x, int y) { return m_province[static_cast<std::size_t>(y) * (m_w + 1) + x]; }
    std::uint8_t& R(int x, int y) { return m_region[static_cast<std::size_t>(y) * (m_w + 1) + x]; }
    int Id(int x, int y) const { return m_raster.GetProvinceIdAt(x, y); }
    bool SameKind(int a, int b) const
    {
        return m_raster.HasProvince(a) && m_raster.HasProvince(b) && m_raster.IsLand(a) == m_raster.IsLand(b);
    }
    bool SameRegion(int a, int b) const { return m_raster.GetFirstRegion(a) == m_raster.GetFirstRegion(b); }

    // The map wraps east-west: its first columns always carry a border and
    // its last column one where two provinces of a kind meet.
    void MarkMapEdges()
    {
        for (int y = 1; y <= m_h - 1 && m_w >= 2; ++y)
        {
            m_cells.At(0, y)[kCellShape] |= 1;
            m_cells.At(1, y)[kCellShape] |= 2;
            const int above = Id(m_w - 1, y - 1);
            const int below = Id(m_w - 1, y);
            if (above == below || !SameKind(above, below))
                continue;
            const bool same = SameRegion(above, below);
            m_cells.At(m_w - 1, y - 1)[kCellShape] |= same ? 8 : kRegionBorder | 8;
            m_cells.At(m_w - 1, y)[kCellShape] |= same ? 4 : kRegionBorder | 4;
        }
    }

    void MarkCorner(int x, int y)
    {
        std::uint8_t* cell = m_cells.At(x, y);
        cell[kCellShade] = kShadeClear;
        // A corner with three or more of its five pixels outside any province gets shade 255 and
        // no bits in either plane.
        if (CountMissingPixels(m_raster, x, y) >= kUnmappedPixels)
        {
            cell[kCellShade] = kShadeUnmapped;
            return;
        }
        cell[kCellShape] = 0;
        P(x, y) = 0;
        R(x, y) = 0;
        const int centre = Id(x, y);
        const bool centreLand = m_raster.HasProvince(centre) && m_raster.IsLand(centre);
        // Fog lowers the shade: a fogged centre with two fogged sides gives 40 - 20 = 20, and with
        // all four sides 0, so the byte cannot go below zero.
        int shade = m_raster.IsFogged(centre) ? kShadeFoggedCentre : kShadeClear;
        for (const CBorderSide& side : kBorderSides)
        {
            const int other = Id(x + side.dx, y + side.dy);
            shade -= m_raster.IsFogged(other) ? kShadeFoggedSide : 0;
            // No border bit is set within one province, between land and sea, towards a pixel
            // without a province, or where the side pixel already carries a river line.
            if (other == centre || !m_raster.HasProvince(centre) || !SameKind(centre, other) ||
                (m_raster.GetLineBits(x + side.dx, y + side.dy) & side.riverLines))
                continue;
            // Only land borders between two regions go to the region plane; borders at sea count
            // as province borders even when the regions differ.
            if (!centreLand || SameRegion(centre, other))
                P(x, y) |= side.bit;
            else
                R(x, y) |= kRegionBorder | side.bit;
        }
        if (m_gameRunning)
            cell[kCellShade] = static_cast<std::uint8_t>(shade);
        cell[kCellCountry] = 0;
    }

    void MakeTurn(int x, int y)
    {
        for (const CTurn& turn : kTurns)
        {
            if (P(x, y) != turn.province || R(x, y) != turn.region)
                continue;
            // Code 19 contains the region bit 16, so it is kept in the region plane; the other
            // turns move to the province plane. The emptied plane stops the pair from being
            // handled twice.
            const bool regionTurn = turn.code == kRegionTurn;
            P(x, y) = regionTurn ? 0 : turn.code;
            R(x, y) = regionTurn ? turn.code : 0;
            return;
        }
    }

    // A border bit along a river line stays only where the neighbouring
    // corner carries the matching bit; byte 3 records the crossing.
    void CrossRivers(int x, int y)
    {
        std::uint8_t* cell = m_cells.At(x, y);
        if (cell[kCellShape] == 0 && P(x, y) == 0 && R(x, y) == 0)
            return;
        cell[kCellRiver] = 0;
        const int lines = m_raster.GetLineBits(x, y);
        if (lines == 0)
            return;
        for (int rule = 0; rule < 4; ++rule)
        {
            // Rules 0 and 1 record code 2, rules 2 and 3 code 1, and the region plane adds 16,
            // giving 18 or 17. The last rule that applies overwrites earlier codes.
            const int code = rule < 2 ? kProvinceCrossing : kProvinceAlong;
            ApplyLineRule(kLineRules[rule], lines, x, y, m_province, code, cell);
            ApplyLineRule(kLineRules[rule], lines, x, y, m_region, kRegionBorder + code, cell);
        }
        // A lone 16 has lost its directions to the rules and would otherwise still count as a
        // region border.
        if (R(x, y) == kRegionBorder)
            R(x, y) = 0;
    }

    void ApplyLineRule(const CLineRule& rule, int lines, int x, int y, std::vector<std::uint8_t>& grid, int code,
                       std::uint8_t* cell)
    {
        const std::size_t stride = static_cast<std::size_t>(m_w + 1);
        // The plane is edited in place, so neighbours above and to the left have already been
        // through the rules, while those right and below have not. With rule 0, value 5 becomes 4
        // if the corner below has bit 8 but the right one lacks bit 2.
        std::uint8_t& value = grid[y * stride + x];
        if (!(value & rule.borderBits) || !(lines & rule.line))
            return;
        cell[kCellRiver] = static_cast<std::uint8_t>(code);
        for (const auto& keep : rule.keeps)
        {
            const int nx = x + keep.dx;
            const int ny = y + keep.dy;
            bool kept = grid[ny * stride + nx] & keep.need;
            // A turn up and right above does not carry a crossing down.
            if (keep.bit == 8 && rule.line == 2)
                kept = kept && P(nx, ny) != kTurnUpRight;
            if (!kept)
                value &= static_cast<std::uint8_t>(~keep.bit);
        }
    }

    void EndRivers(int x, int y)
    {
        std::uint8_t& river = m_cells.At(x, y)[kCellRiver];
        if ((river & (1 | 2 | kRegionBorder)) && R(x, y) != 0)
            Continue(x, y, R(x, y), m_region, kRegionBorder);
        else if (river & (1 | 2))
            Continue(x, y, P(x, y), m_province, 0);
        else if (river == 0)
            river = static_cast<std::uint8_t>(FindRiverEnd(x, y));
    }

    // The border is carried on into the neighbouring corners it points at,
    // except into a turn.
    void Continue(int x, int y, int bits, std::vector<std::uint8_t>& grid, int regionBit)
    {
        const std::size_t stride = static_cast<std::size_t>(m_w + 1);
        for (const CBorderSide& side : kBorderSides)
        {
            const int nx = x + side.dx;
            const int ny = y + side.dy;
            // The neighbour gets the opposite bit so that both ends agree: bit 1 here sets 2 in
            // the corner to the right, or 18 for a region border.
            if ((bits & side.bit) && !IsCornerCode(P(nx, ny)))
                grid[ny * stride + nx] |= static_cast<std::uint8_t>(regionBit | side.opposite);
        }
    }

    int FindRiverEnd(int x, int y) const
    {
        for (const CRiverEnd& end : kRiverEnds)
        {
            const int lines = m_raster.GetLineBits(x + end.dx, y + end.dy);
            // Line bits 1 and 2 take precedence over 4 and 8. Bit 2 in the pixel above gives code
            // 4, or 20 if the two pixels' regions differ.
            const int code = (lines & (1 | 2)) ? end.across : (lines & (4 | 8)) ? end.along : 0;
            if (code == 0)
                continue;
            return SameRegion(Id(x, y), Id(x + end.dx, y + end.dy)) ? code : kRegionBorder + code;
        }
        return 0;
    }

    void CollapseMixed(int x, int y)
    {
        for (const CTurn& turn : kTurns)
        {
            if (P(x, y) == turn.province && R(x, y) == turn.region)
            {
                P(x, y) = static_cast<std::uint8_t>(turn.code);
                R(x, y) = 0;
                break;
            }
        }
        // Pairs without a turn code are simply combined: province 4 with region 24 gives 28.
        m_cells.At(x, y)[kCellShape] |= P(x, y) | R(x, y);
    }

    void CopyEdgeShade()
    {
        if (m_w < 4)
            return;
        for (int y = 1; y <= m_h - 1; ++y)
        {
            // Both shades are read before anything is written, because on a raster 4 pixels wide
            // the source columns 3 and 1 are also targets.
            const std::uint8_t first = m_cells.At(3, y)[kCellShade];
            const std::uint8_t last = m_cells.At(m_w - 3, y)[kCellShade];
            m_cells.At(0, y)[kCellShade] = first;
            m_cells.At(1, y)[kCellShade] = first;
            m_cells.At(m_w - 2, y)[kCellShade] = last;
            m_cells.At(m_w - 1, y)[kCellShade] = last;
        }
    }

    const CBorderRaster& m_raster;
    bool m_gameRunning;
    int m_w;
    int m_h;
    CBorderCells m_cells;
    std::vector<std::uint8_t> m_province;
    std::vector<std::uint8_t> m_region;
};
} // namespace

CCornerProvinces ReadCornerProvinces(const CBorderRaster& raster, int x, int y)
{
    CCornerProvinces corner{raster.GetProvinceIdAt(x, y), {}};
    // The sides follow the order of kBorderSides, which therefore needs at least as many entries
    // as the array.
    for (std::size_t side = 0; side < corner.sides.size(); ++side)
        corner.sides[side] = raster.GetProvinceIdAt(x + kBorderSides[side].dx, y + kBorderSides[side].dy);
    return corner;
}

int CountMissingPixels(const CBorderRaster& raster, const CCornerProvinces& corner)
{
    int missing = raster.HasProvince(corner.centre) ? 0 : 1;
    for (int id : corner.sides)
        missing += raster.HasProvince(id) ? 0 : 1;
    return missing;
}

int CountMissingPixels(const CBorderRaster& raster, int x, int y)
{
    return CountMissingPixels(raster, ReadCornerProvinces(raster, x, y));
}

CBorderCells FillBorderCells(const CBorderRaster& raster, bool gameRunning)
{
    return CBorderFill(raster, gameRunning).Run();
}
