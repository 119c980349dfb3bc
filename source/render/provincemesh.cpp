/*
 * Turns the pixels of province pieces into the vertex and index lists of one terrain quad.
 * BuildPieceMesh drives the work: a pixel becomes four corner vertices, which the terrain list and
 * the province's own list both index. ClassifyBorder then looks at the pixel's neighbours, and a
 * bordering pixel gets four more vertices in the separate border mesh, coloured through
 * GetColourCell. Where two other land provinces meet at the pixel, FindCornerNumber supplies a
 * number from the shared corner cache. The lists only grow, so a builder serves one quad.
 */
#include "source/render/provincemesh.h"

#include <algorithm>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "source/render/shoremesh.h"

namespace
{
// Neighbours 0 to 7 of a pixel; 1, 3, 4 and 6 share an edge with it.
constexpr CPoint<int> kNeighbours[8] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int kBelow = 1;
constexpr int kLeft = 3;
constexpr int kRight = 4;
constexpr int kAbove = 6;
// The v1 of a border vertex: the two corners above take 0.23, the two below 0.02.
constexpr float kInnerV = 0.23f;
constexpr float kOuterV = 0.02f;

bool IsEdgeNeighbour(int index)
{
    return index == kBelow || index == kLeft || index == kRight || index == kAbove;
}

// Corners A (left, above), B (left, below), C' (right, below), D (right,
// above) of the pixel, in the order each shape code draws them.
enum ECorner
{
    kA,
    kB,
    kC,
    kD
};
// A cut pixel repeats its last corner, so one of its two triangles collapses: shape 1 is A, B, D,
// D, which AddIndices turns into A-B-D and the empty D-D-A. All shapes thus cost four vertices and
// six indices.
constexpr ECorner kShapeCorners[5][4] = {
    {kA, kB, kC, kD}, {kA, kB, kD, kD}, {kA, kC, kD, kD}, {kA, kB, kC, kC}, {kB, kC, kD, kD}};
constexpr float kCornerX[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
constexpr float kCornerY[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
} // namespace

CProvinceMeshBuilder::CProvinceMeshBuilder(const CProvinceMeshMap& map, CCornerCache& corners, CPoint<int> centre)
    : m_map(map), m_corners(corners), m_centre(centre)
{
}

CPoint<float> CProvinceMeshBuilder::GetColourCellCoordinates(int cell)
{
    // The half aims at the middle of a cell. Cell 567 is column 55 of row 1, giving 55.5 / 512 and
    // 1.5 / 512.
    return {(static_cast<float>(cell % kColourTableWidth) + 0.5f) / kColourTableWidth,
            (static_cast<float>(cell / kColourTableWidth) + 0.5f) / kColourTableWidth};
}

// A slot per province in the order met; a quad of many provinces simply
// has many.
CProvinceSlot& CProvinceMeshBuilder::FindSlot(int provinceId)
{
    // The returned reference lasts only until a later call adds a slot, as growth may move the
    // vector.
    const auto found = std::find_if(m_slots.begin(), m_slots.end(),
                                    [provinceId](const CProvinceSlot& slot) { return slot.provinceId == provinceId; });
    if (found != m_slots.end())
        return *found;
    return m_slots.emplace_back(CProvinceSlot{provinceId, {}});
}

// A sea pixel borders only sea, a land pixel only land. The colour cell's
// neighbour is the first bordering one, or the last along an edge.
CProvinceMeshBuilder::CPixelBorder CProvinceMeshBuilder::ClassifyBorder(int x, int y, int provinceId) const
{
    CPixelBorder result;
    int ids[8];
    const bool sea = m_map.IsSea(provinceId);
    for (int index = 0; index < 8; ++index)
    {
        const int neighbour = m_map.GetProvinceIdAt(x + kNeighbours[index].x, y + kNeighbours[index].y);
        // Stored before the skip below, since the corner test also needs the neighbours that make
        // no border.
        ids[index] = neighbour;
        if (neighbour == provinceId || !(sea ? neighbour != 0 && m_map.IsSea(neighbour) : m_map.IsLand(neighbour)))
            continue;
        // With borders at indices 0, 3 and 5 the result is the province at 3: it replaces the
        // diagonal 0, and the later diagonal 5 cannot replace it.
        if (!result.border || IsEdgeNeighbour(index))
            result.neighbour = neighbour;
        result.border = true;
    }
    if (!result.border)
        return result;
    const auto otherLand = [&](int a, int b) {
        return m_map.IsLand(a) && m_map.IsLand(b) && a != b && a != provinceId && b != provinceId;
    };
    const int below = ids[kBelow];
    const int above = ids[kAbove];
    const int left = ids[kLeft];
    const int right = ids[kRight];
    // A corner needs two edge neighbours at a right angle, both land and different from each other
    // and from the pixel's province. Left with right, or above with below, does not count.
    result.corner = otherLand(below, left) || otherLand(above, left) || otherLand(below, right) ||
                    otherLand(above, right);
    return result;
}

// Every corner past the seventh shares number 7.
int CProvinceMeshBuilder::FindCornerNumber(int provinceId, CPoint<int> pixel)
{
    if (provinceId >= static_cast<int>(m_corners.size()))
        m_corners.resize(provinceId + 1);
    std::vector<CPoint<int>>& corners = m_corners[provinceId];
    auto found = std::find(corners.begin(), corners.end(), pixel);
    if (found == corners.end())
    {
        if (corners.empty())
            corners.reserve(kMostCorners - 1);
        corners.push_back(pixel);
        // The push may have moved the storage, so the iterator is taken again.
        found = std::prev(corners.end());
        if (corners.size() > kMostCorners - 1)
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "To many corners in province " << provinceId << "\n";
    }
    return std::min(static_cast<int>(found - corners.begin()), kMostCorners - 1);
}

// A cell past the province's fourteen, or before them for a neighbour it
// has no adjacency to, would colour another province's borders: it is held
// to the province's own.
int CProvinceMeshBuilder::GetColourCell(int provinceId, const CPixelBorder& border, int corner)
{
    // The province's cells hold its adjacencies first and its corners after them. With 5
    // adjacencies, corner 2 has offset 7, and for province 40 that is cell 14 * 40 + 7 = 567.
    int offset = 0;
    if (border.corner)
        offset = m_map.GetAdjacencyCount(provinceId) + corner;
    else if (border.border)
        offset = m_map.GetAdjacencyIndex(provinceId, border.neighbour);
    // The range test comes first, so only provinces that overflow enter the set.
    if ((offset < 0 || offset >= kColourCells) && m_overflowLogged.insert(provinceId).second)
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Border colour cell " << offset << " lies outside the cells of province " << provinceId << "\n";
    return kColourCells * provinceId + std::clamp(offset, 0, kColourCells - 1);
}

void CProvinceMeshBuilder::AddIndices(std::vector<std::uint16_t>& indices, int base)
{
    // Base 8 gives 8, 9, 10, 10, 11, 8. The caller must take the base before it pushes the four
    // vertices.
    for (int offset : {0, 1, 2, 2, 3, 0})
        indices.push_back(static_cast<std::uint16_t>(base + offset));
}

void CProvinceMeshBuilder::BuildPieceMesh(const CProvincePiece& piece)
{
    if (piece.pixels.empty())
        return;
    // Fetched after the empty check, so an empty piece leaves no slot. The reference holds through
    // the loop because nothing in it calls FindSlot.
    CProvinceSlot& slot = FindSlot(piece.provinceId);
    for (const CShoreVertex& pixel : piece.pixels)
    {
        const int x = static_cast<int>(pixel.x);
        const int y = static_cast<int>(pixel.y);
        const int own = m_map.GetProvinceIdAt(x, y);
        // The colour comes from the pixel `side` columns away, while the border is judged from the
        // pixel's own province.
        const std::uint32_t colour = GetProvinceColour(m_map.GetProvinceIdAt(x + pixel.side, y));
        const CPixelBorder border = ClassifyBorder(x, y, own);
        const int corner = border.corner ? FindCornerNumber(own, {x, y}) : 0;
        const int base = static_cast<int>(m_vertices.size());
        AddIndices(m_terrainIndices, base);
        AddIndices(slot.indices, base);
        const float px = static_cast<float>(x - m_centre.x);
        const float py = static_cast<float>(y - m_centre.y);
        for (ECorner at : kShapeCorners[std::clamp(pixel.shoreClass, 0, 4)])
            m_vertices.push_back({px + kCornerX[at], py + kCornerY[at], colour});
        if (!border.border)
            continue;
        AddIndices(m_borderIndices, static_cast<int>(m_borderVertices.size()));
        const CPoint<float> cell = GetColourCellCoordinates(GetColourCell(own, border, corner));
        // The high code fills the top byte and the low code the bottom one; both read back intact
        // only if the colour leaves those bytes zero.
        const std::uint32_t borderColour = static_cast<std::uint32_t>(m_map.GetBorderCodeHigh(x, y)) << 24 | colour |
                                           m_map.GetBorderCodeLow(x, y);
        for (ECorner at : kShapeCorners[std::clamp(pixel.shoreClass, 0, 4)])
            m_borderVertices.push_back({px + kCornerX[at], py + kCornerY[at], cell.x, cell.y, borderColour,
                                        at == kA || at == kB ? 0.0f : 1.0f, at == kA || at == kD ? kInnerV : kOuterV});
    }
}
