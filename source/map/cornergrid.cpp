/*
 * Marks the pixels of a province id map whose corner is to be cut where another province wraps
 * around it, and flags the pixel beside each cut. The grid has one byte per cell and is one cell
 * wider and higher than the map. Upper corners are marked over the whole map first, because the
 * lower corners depend on them.
 */
#include "source/map/cornergrid.h"

#include <cstddef>

namespace {

class CCornerGridBuilder
{
public:
    CCornerGridBuilder(const std::vector<std::uint16_t>& ids, int width, int height,
                       const std::vector<bool>& seaById)
        : m_ids(ids), m_width(width), m_height(height), m_seaById(seaById),
          m_grid(static_cast<std::size_t>(width + 1) * (height + 1), 0)
    {
    }

    std::vector<std::uint8_t> Build()
    {
        // The outermost pixels are left out, so every neighbour read below lies inside the map.
        for (int y = 1; y < m_height - 1; ++y) {
            for (int x = 1; x < m_width - 1; ++x)
                MarkUpperCorners(x, y);
        }
        // Can't be merged with the first pass: it reads the upper cuts of the row below and of the
        // pixel to the right.
        for (int y = 1; y < m_height - 1; ++y) {
            for (int x = 1; x < m_width - 1; ++x)
                MarkLowerCorners(x, y);
        }
        // Moves the grid out, so a builder is good for one call.
        return std::move(m_grid);
    }

private:
    int Id(int x, int y) const { return m_ids[static_cast<std::size_t>(y) * m_width + x]; }
    bool IsSea(int id) const { return m_seaById[id]; }
    // Rows here are m_width + 1 long, unlike those of the ids: with width 4, cell (1, 2) is at 2 *
    // 5 + 1 = 11, while its id is at 2 * 4 + 1 = 9.
    std::uint8_t& Mark(int x, int y) { return m_grid[static_cast<std::size_t>(y) * (m_width + 1) + x]; }
    // Replaces the corner bits and keeps the others, such as a flag set earlier by a neighbour.
    void SetCorner(int x, int y, std::uint8_t corner) { Mark(x, y) = (Mark(x, y) & ~kCornerMask) | corner; }
    bool HasUpperCut(int x, int y) { return (Mark(x, y) & (kCornerUpperLeft | kCornerUpperRight)) != 0; }

    void MarkUpperCorners(int x, int y)
    {
        const int centre = Id(x, y);
        const int left = Id(x - 1, y);
        const int upperLeft = Id(x - 1, y - 1);
        const int up = Id(x, y - 1);
        const int upperRight = Id(x + 1, y - 1);
        const int right = Id(x + 1, y);
        if (up == 0)
            return;
        const bool sameKind = IsSea(up) == IsSea(centre);
        // With 7 to the left, upper left and above, and 9 in the centre, the upper left corner is
        // cut, provided both are sea or both are land.
        if (left != centre && left == upperLeft && left == up && sameKind) {
            SetCorner(x, y, kCornerUpperLeft);
            Mark(x - 1, y) |= kCornerRightNeighbourCut;
        }
        if (up != centre && up == upperRight && up == right && sameKind) {
            SetCorner(x, y, kCornerUpperRight);
            Mark(x + 1, y) |= kCornerLeftNeighbourCut;
        }
    }

    void MarkLowerCorners(int x, int y)
    {
        const int centre = Id(x, y);
        if (centre == 0 || IsSea(centre))
            return;
        const int left = Id(x - 1, y);
        const int up = Id(x, y - 1);
        const int right = Id(x + 1, y);
        const int lowerRight = Id(x + 1, y + 1);
        const int down = Id(x, y + 1);
        const int lowerLeft = Id(x - 1, y + 1);
        // With 5 to the left, lower left and below, and 9 in the centre, above and to the right,
        // the lower left corner is cut, unless this pixel has a corner already or the one below or
        // to the left has an upper cut.
        if ((Mark(x, y) & kCornerMask) == 0 && IsOtherLand(left, centre) && left == lowerLeft && left == down
            && centre == up && centre == right && !HasUpperCut(x, y + 1) && !HasUpperCut(x - 1, y)) {
            SetCorner(x, y, kCornerLowerLeft);
            Mark(x - 1, y) |= kCornerRightNeighbourCut;
        }
        if ((Mark(x, y) & kCornerMask) == 0 && IsOtherLand(right, centre) && right == lowerRight && right == down
            && centre == up && centre == left && !HasUpperCut(x, y + 1) && !HasUpperCut(x + 1, y)) {
            SetCorner(x, y, kCornerLowerRight);
            Mark(x + 1, y) |= kCornerLeftNeighbourCut;
        }
    }

    bool IsOtherLand(int neighbour, int centre) const
    {
        return neighbour != centre && neighbour != 0 && !IsSea(neighbour);
    }

    // Held by reference, so the caller's vectors must outlive the builder.
    const std::vector<std::uint16_t>& m_ids;
    const int m_width;
    const int m_height;
    const std::vector<bool>& m_seaById;
    std::vector<std::uint8_t> m_grid;
};

} // namespace

// Neither vector's size is checked: ids needs width * height entries, and seaById one for each id
// that occurs.
std::vector<std::uint8_t> BuildCornerGrid(const std::vector<std::uint16_t>& ids, int width, int height,
                                          const std::vector<bool>& seaById)
{
    return CCornerGridBuilder(ids, width, height, seaById).Build();
}
