#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

// One pixel of the grid mesher's input: its place relative to the quad
// centre and the heights at its corners (x - 0.5, y - 0.5),
// (x - 0.5, y + 0.5), (x + 0.5, y + 0.5) and (x + 0.5, y - 0.5).
struct CGridCell
{
    std::int32_t x;
    std::int32_t y;
    float h0;
    float h1;
    float h2;
    float h3;

    bool IsFlat() const { return h0 == h1 && h0 == h2 && h0 == h3; }
};

// Turns cells into a triangle list: cells whose corners are level merge,
// aligned to the cells' bounding box, into squares and halves of up to
// 32 x 32 pixels (two triangles a rectangle, whatever their heights); the
// others stay one square each and come first.
class GridMesh
{
public:
    explicit GridMesh(std::vector<CGridCell> cells) : m_cells(std::move(cells)) {}

    // The cells must not be empty.
    void Build();
    // x, height, y.
    const std::vector<glm::vec3>& GetVertices() const { return m_vertices; }
    const std::vector<std::int32_t>& GetIndices() const { return m_indices; }

private:
    struct CMergeCell
    {
        const CGridCell* record = nullptr;
        int horizontalLevel = 0;
        int verticalLevel = 0;
        bool openRight = false;
        bool openDown = false;
    };

    CMergeCell& At(int row, int column) { return m_grid[static_cast<std::size_t>(row) * m_width + column]; }
    void PlaceCells(std::vector<const CGridCell*>& steep);
    void MergeBlock(int row, int column, int level);
    void EmitRectangles();
    void AddSquare(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);

    std::vector<CGridCell> m_cells;
    std::vector<glm::vec3> m_vertices;
    std::vector<std::int32_t> m_indices;
    std::vector<CMergeCell> m_grid;
    int m_minX = 0;
    int m_minY = 0;
    int m_width = 0;
    int m_height = 0;
};
