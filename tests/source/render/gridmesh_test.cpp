/*
 * Checks how cells of a height grid are merged into rectangles of four vertices and six indices.
 * Flat cells merge in square blocks aligned to the bounding box of all the cells, so one distant
 * cell can change how the others merge. Rectangles share no vertices, and the tests rely on the
 * order in which they come out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/render/gridmesh.h"

namespace
{
// The same height at all four corners makes the cell flat and so open to merging.
CGridCell Flat(int x, int y, float height)
{
    return {x, y, height, height, height, height};
}

GridMesh Build(std::vector<CGridCell> cells)
{
    GridMesh mesh(std::move(cells));
    mesh.Build();
    return mesh;
}

int Rectangles(const GridMesh& mesh)
{
    return static_cast<int>(mesh.GetVertices().size()) / 4;
}

TEST(GridMesh, OneFlatCellIsOneSquareAroundItsPixel)
{
    const GridMesh mesh = Build({Flat(3, 4, 0.35f)});
    const std::vector<glm::vec3> expected = {
        {2.5f, 0.35f, 3.5f}, {2.5f, 0.35f, 4.5f}, {3.5f, 0.35f, 4.5f}, {3.5f, 0.35f, 3.5f}};
    // A cell is centred on its pixel, so pixel (3, 4) runs from 2.5 to 3.5 in x and from 3.5 to
    // 4.5 in z, with the height in y.
    EXPECT_EQ(mesh.GetVertices(), expected);
    EXPECT_EQ(mesh.GetIndices(), (std::vector<std::int32_t>{0, 1, 2, 2, 3, 0}));
}

TEST(GridMesh, FlatAreasMergeIntoAlignedBlocksOfAtMostThirtyTwo)
{
    const auto area = [](int columns, int rows) {
        std::vector<CGridCell> cells;
        for (int y = 0; y < rows; ++y)
        {
            for (int x = 0; x < columns; ++x)
                cells.push_back(Flat(x, y, 0.35f));
        }
        return cells;
    };
    EXPECT_EQ(Build(area(64, 64)).GetVertices().size(), 16u);
    EXPECT_EQ(Rectangles(Build(area(32, 32))), 1);
    // One 2 x 2 block fits into the box of three; the five cells left along its edges stay single,
    // which makes 6.
    EXPECT_EQ(Rectangles(Build(area(3, 3))), 6);
    EXPECT_EQ(Rectangles(Build(area(2, 2))), 1);
}

TEST(GridMesh, ARectangleTakesEachCornerFromItsOwnCell)
{
    // A cell need only be level in itself: these four differ in height and still merge, and the
    // rectangle slopes between them.
    const GridMesh mesh = Build({Flat(0, 0, 1.0f), Flat(1, 0, 2.0f), Flat(0, 1, 3.0f), Flat(1, 1, 4.0f)});
    const std::vector<glm::vec3> expected = {
        {-0.5f, 1.0f, -0.5f}, {-0.5f, 3.0f, 1.5f}, {1.5f, 4.0f, 1.5f}, {1.5f, 2.0f, -0.5f}};
    EXPECT_EQ(mesh.GetVertices(), expected);
}

TEST(GridMesh, AlignmentFollowsTheBoundingBoxOfAllCells)
{
    // Alone, a column of two has no 2 x 2 block to merge in.
    EXPECT_EQ(Rectangles(Build({Flat(0, 0, 0.5f), Flat(0, 1, 0.5f)})), 2);
    // A steep cell widens the box: it comes first, then one 1 x 2 column.
    const CGridCell steep{1, 1, 0.1f, 0.2f, 0.3f, 0.4f};
    const GridMesh mesh = Build({Flat(0, 0, 0.5f), Flat(0, 1, 0.5f), steep});
    ASSERT_EQ(mesh.GetVertices().size(), 8u);
    EXPECT_EQ(mesh.GetVertices()[0], glm::vec3(0.5f, 0.1f, 0.5f));
    EXPECT_EQ(mesh.GetVertices()[4], glm::vec3(-0.5f, 0.5f, -0.5f));
    EXPECT_EQ(mesh.GetVertices()[5], glm::vec3(-0.5f, 0.5f, 1.5f));
    EXPECT_EQ(mesh.GetVertices()[6], glm::vec3(0.5f, 0.5f, 1.5f));
}

TEST(GridMesh, ABlockMissingItsTopRightGivesTheTopLeftAloneAndTheBottomRow)
{
    // Column 1 of row 0 is missing; a cell at (2, 2) widens the box.
    const GridMesh mesh = Build({Flat(0, 0, 0.5f), Flat(0, 1, 0.5f), Flat(1, 1, 0.5f), Flat(2, 2, 0.5f)});
    // The first rectangle is cell (0, 0) alone, the second spans columns 0 and 1 of row 1, and the
    // third is the cell at (2, 2).
    ASSERT_EQ(Rectangles(mesh), 3);
    EXPECT_EQ(mesh.GetVertices()[4], glm::vec3(-0.5f, 0.5f, 0.5f));
    EXPECT_EQ(mesh.GetVertices()[6], glm::vec3(1.5f, 0.5f, 1.5f));
}

TEST(GridMesh, FourCellsOffTheBoxAlignmentMakeTwoColumns)
{
    // Columns 0 and 3 hold only cells of another row.
    const GridMesh mesh = Build({Flat(1, 0, 0.5f), Flat(2, 0, 0.5f), Flat(1, 1, 0.5f), Flat(2, 1, 0.5f),
                                 Flat(0, 3, 0.5f), Flat(3, 3, 0.5f)});
    ASSERT_EQ(Rectangles(mesh), 4);
    EXPECT_EQ(mesh.GetVertices()[0], glm::vec3(0.5f, 0.5f, -0.5f));
    EXPECT_EQ(mesh.GetVertices()[2], glm::vec3(1.5f, 0.5f, 1.5f));
}
} // namespace
