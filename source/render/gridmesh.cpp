/*
 * Turns a set of pixel cells into a triangle list with far fewer rectangles where the ground is
 * level. Build measures the cells' bounding box and lays the flat cells into a grid, where ever
 * larger blocks are merged by marking links between neighbouring cells. The sloped cells are then
 * written one square apiece, and EmitRectangles follows the links to write the merged ones. The
 * grid and the steep list hold pointers into m_cells, so that vector must not change during the
 * build. Vertices and indices are appended without clearing, so Build should run once per object.
 */
#include "source/render/gridmesh.h"

#include <algorithm>

namespace
{
// Blocks of 2, 4, 8, 16 and 32 cells a side.
constexpr int kMergePasses = 5;

// A cell is centred on its pixel, so offsets of half a pixel reach its corners: cell (3, 5) with
// -0.5 and -0.5 gives x 2.5 and y 4.5, the same point its neighbours compute.
glm::vec3 Corner(const CGridCell& cell, float dx, float height, float dy)
{
    return {static_cast<float>(cell.x) + dx, height, static_cast<float>(cell.y) + dy};
}
} // namespace

void GridMesh::Build()
{
    // The seeds must lie beyond the cells' coordinates for the first cell to replace them. With no
    // cells they would stay and give a width of -199999.
    m_minX = 100000;
    m_minY = 10000;
    int maxX = -100000;
    int maxY = -10000;
    for (const CGridCell& cell : m_cells)
    {
        m_minX = std::min(m_minX, cell.x);
        m_minY = std::min(m_minY, cell.y);
        maxX = std::max(maxX, cell.x);
        maxY = std::max(maxY, cell.y);
    }
    // Both ends count: x from -3 to 4 makes 8 columns.
    m_width = maxX - m_minX + 1;
    m_height = maxY - m_minY + 1;
    m_grid.assign(static_cast<std::size_t>(m_width) * m_height, {});
    std::vector<const CGridCell*> steep;
    PlaceCells(steep);
    // Smaller blocks go first, as a level merges what the one before completed. Blocks that would
    // cross the right or bottom edge are left out: a flat area 3 wide and 2 high gives one 2 x 2
    // square and two single cells.
    for (int level = 0; level < kMergePasses; ++level)
    {
        const int size = 2 << level;
        for (int row = 0; row + size <= m_height; row += size)
        {
            for (int column = 0; column + size <= m_width; column += size)
                MergeBlock(row, column, level);
        }
    }
    for (const CGridCell* cell : steep)
        AddSquare(Corner(*cell, -0.5f, cell->h0, -0.5f), Corner(*cell, -0.5f, cell->h1, 0.5f),
                  Corner(*cell, 0.5f, cell->h2, 0.5f), Corner(*cell, 0.5f, cell->h3, -0.5f));
    EmitRectangles();
    std::vector<CMergeCell>().swap(m_grid);
}

// A later level cell at the same place replaces an earlier one.
void GridMesh::PlaceCells(std::vector<const CGridCell*>& steep)
{
    for (const CGridCell& cell : m_cells)
    {
        // A steep cell leaves its grid slot without a record, so no merge can start from it.
        if (cell.IsFlat())
            At(cell.y - m_minY, cell.x - m_minX).record = &cell;
        else
            steep.push_back(&cell);
    }
}

// The four quarters of the block merge in rows first; where both rows
// merged, the block becomes one square, else pairs may form columns. A
// block merged one way only never merges again.
void GridMesh::MergeBlock(int row, int column, int level)
{
    const int half = 1 << level;
    const int size = 2 * half;
    CMergeCell& topLeft = At(row, column);
    CMergeCell& topRight = At(row, column + half);
    CMergeCell& bottomLeft = At(row + half, column);
    CMergeCell& bottomRight = At(row + half, column + half);
    // A quarter can merge when its top left cell has both levels equal to this one, which means it
    // is already a full square of that size.
    const auto ready = [level](const CMergeCell& cell) {
        return cell.record && cell.horizontalLevel == level && cell.verticalLevel == level;
    };
    if (ready(topLeft) && ready(topRight))
    {
        topLeft.horizontalLevel = topRight.horizontalLevel = level + 1;
        At(row, column + half - 1).openRight = true;
    }
    if (ready(bottomLeft) && ready(bottomRight))
    {
        bottomLeft.horizontalLevel = bottomRight.horizontalLevel = level + 1;
        At(row + half, column + half - 1).openRight = true;
    }
    const auto rowMerged = [level](const CMergeCell& cell) {
        return cell.record && cell.horizontalLevel == level + 1 && cell.verticalLevel == level;
    };
    if (rowMerged(topLeft) && rowMerged(bottomLeft))
    {
        topLeft.verticalLevel = level + 1;
        for (int step = 0; step < size; ++step)
        {
            At(row + half - 1, column + step).openDown = true;
            At(row + half, column + step).verticalLevel = level + 1;
        }
    }
    // A row merge has raised the horizontal level, so a quarter already in a row fails this test
    // and cannot join a column too.
    if (ready(topLeft) && ready(bottomLeft))
    {
        topLeft.verticalLevel = level + 1;
        At(row + half - 1, column).openDown = true;
    }
    if (ready(topRight) && ready(bottomRight))
    {
        topRight.verticalLevel = level + 1;
        At(row + half - 1, column + half).openDown = true;
    }
}

// Each rectangle takes every corner from the cell of that corner.
void GridMesh::EmitRectangles()
{
    // Scanning by rows meets the top left cell of a rectangle before its other cells, and the
    // clearing below keeps those from starting rectangles of their own.
    for (int row = 0; row < m_height; ++row)
    {
        for (int column = 0; column < m_width; ++column)
        {
            const CGridCell* topLeft = At(row, column).record;
            if (!topLeft)
                continue;
            int lastRow = row;
            while (At(lastRow, column).openDown && lastRow < m_height - 1)
                ++lastRow;
            int lastColumn = column;
            while (At(row, lastColumn).openRight && lastColumn < m_width - 1)
                ++lastColumn;
            const auto record = [&](int r, int c) {
                const CGridCell* cell = At(r, c).record;
                return cell ? *cell
                            : CGridCell{topLeft->x + c - column, topLeft->y + r - row, topLeft->h0, topLeft->h1,
                                        topLeft->h2, topLeft->h3};
            };
            const CGridCell bottomLeft = record(lastRow, column);
            const CGridCell bottomRight = record(lastRow, lastColumn);
            const CGridCell topRight = record(row, lastColumn);
            AddSquare(Corner(*topLeft, -0.5f, topLeft->h0, -0.5f), Corner(bottomLeft, -0.5f, bottomLeft.h1, 0.5f),
                      Corner(bottomRight, 0.5f, bottomRight.h2, 0.5f), Corner(topRight, 0.5f, topRight.h3, -0.5f));
            for (int r = row; r <= lastRow; ++r)
            {
                for (int c = column; c <= lastColumn; ++c)
                    At(r, c).record = nullptr;
            }
        }
    }
}

// The corners come in order around the square, and its two triangles share the diagonal from a to
// c. With 8 vertices present the new indices are 8, 9, 10, 10, 11, 8.
void GridMesh::AddSquare(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
{
    const auto first = static_cast<std::int32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), {a, b, c, d});
    for (int corner : {0, 1, 2, 2, 3, 0})
        m_indices.push_back(first + corner);
}
