/*
 * Checks which vertices the mesh simplifier removes, into which neighbour each one goes, and what
 * that does to the faces. The constructor searches all collapses and leaves the working mesh as it
 * was handed in; ApplyNextCollapse then replays the records one at a time, in order. The tests
 * therefore read the records first and look at the working mesh before or after the replay. Grid
 * vertices are numbered row by row, so a vertex is z * size + x.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "source/render/meshsimplifier.h"
#include "tests/source/render/simplifygrid.h"

namespace
{
// Without a group function all vertices share group 0, so there is no seam inside the grid.
SimplifyMesh MakeGrid(int size, const std::function<int(int, int)>& group = [](int, int) { return 0; })
{
    return MakeSimplifyGrid(size, group);
}

// Takes the index apart again: in a grid of 9, vertex 40 is x 4, z 4 and lies inside, while vertex
// 36 is x 0, z 4 and lies on the ring.
bool OnRing(int vertex, int size)
{
    const int x = vertex % size;
    const int z = vertex / size;
    return x == 0 || z == 0 || x == size - 1 || z == size - 1;
}

TEST(MeshSimplifierTest, AFlatGridLosesOnlyInnerVertices)
{
    const SimplifyMesh grid = MakeGrid(9);
    CMeshSimplifier simplifier(grid, {});
    std::set<int> removed;
    for (const CollapseRecord& record : simplifier.GetCollapses())
    {
        EXPECT_FALSE(OnRing(record.removed, 9)) << record.removed;
        // The set refuses a second insert, so this also shows that no vertex is removed twice. The
        // set is used again below for the corners of the faces.
        EXPECT_TRUE(removed.insert(record.removed).second) << record.removed;
    }
    EXPECT_FALSE(removed.empty());

    // Applying every record keeps the count of active faces in step.
    int applied = 0;
    while (simplifier.ApplyNextCollapse())
        ++applied;
    EXPECT_EQ(applied, static_cast<int>(simplifier.GetCollapses().size()));
    int active = 0;
    // Counts the active faces by hand to compare with the simplifier's own count. A face that was
    // switched off may still name a removed vertex; an active one may not.
    for (const SimplifyFace& face : simplifier.GetWorkingMesh().faces)
    {
        active += face.active;
        for (int corner : face.corners)
            EXPECT_TRUE(!face.active || !removed.count(corner)) << corner;
    }
    EXPECT_EQ(simplifier.GetActiveFaceCount(), active);
    EXPECT_GT(active, 0);
}

TEST(MeshSimplifierTest, TheSeamBetweenTwoGroupsStays)
{
    // Columns 0 to 3 are one group and 4 to 8 the other. The faces between columns 3 and 4 join
    // both groups, so both of these columns must stay or the seam would move.
    const SimplifyMesh grid = MakeGrid(9, [](int x, int) { return x < 4 ? 0 : 1; });
    CMeshSimplifier simplifier(grid, {});
    ASSERT_FALSE(simplifier.GetCollapses().empty());
    for (const CollapseRecord& record : simplifier.GetCollapses())
    {
        const int column = record.removed % 9;
        EXPECT_TRUE(column != 3 && column != 4) << record.removed;
        EXPECT_EQ(grid.vertices[record.removed].group, grid.vertices[record.kept].group) << record.removed;
    }
}

TEST(MeshSimplifierTest, AProtectedVertexIsNeverRemoved)
{
    const SimplifyMesh grid = MakeGrid(9);
    // Vertices 40 and 30 lie inside the flat grid at (4, 4) and (3, 3), where they could otherwise
    // be removed.
    CMeshSimplifier simplifier(grid, {40, 30});
    bool keptOnce = false;
    for (const CollapseRecord& record : simplifier.GetCollapses())
    {
        EXPECT_NE(record.removed, 40);
        EXPECT_NE(record.removed, 30);
        // Protection covers removal only: another vertex may still collapse into a protected one,
        // and at least one does.
        keptOnce = keptOnce || record.kept == 40 || record.kept == 30;
    }
    EXPECT_TRUE(keptOnce);
}

// The centre of a 3 x 3 grid is its only free vertex: it goes first, into
// the nearest neighbour at another place, the lower index on a tie.
TEST(MeshSimplifierTest, TheCentreGoesToItsNearestNeighbourTheLowerOnATie)
{
    // A moved index of -1 leaves the grid as built; otherwise that vertex is put at the given
    // place before the search.
    struct Case
    {
        const char* name;
        int moved;
        glm::vec3 to;
        int kept;
    };
    // The centre is vertex 4 at (1, 0, 1), with 1, 3, 5 and 7 at distance one. Vertex 1 moved to
    // 0.0005 from it counts as the same place and is passed over, so 3 is next. Vertex 5 moved to
    // distance 0.5 wins over lower indices.
    const Case cases[] = {
        {"four at one", -1, {}, 1},
        {"the first on the centre", 1, {1.0f, 0.0f, 1.0005f}, 3},
        {"the third nearer", 5, {1.5f, 0.0f, 1.0f}, 5},
    };
    for (const Case& c : cases)
    {
        SimplifyMesh grid = MakeGrid(3);
        if (c.moved >= 0)
            grid.vertices[c.moved].position = c.to;
        CMeshSimplifier simplifier(grid, {});
        ASSERT_FALSE(simplifier.GetCollapses().empty()) << c.name;
        const CollapseRecord& first = simplifier.GetCollapses().front();
        EXPECT_EQ(first.removed, 4) << c.name;
        EXPECT_EQ(first.kept, c.kept) << c.name;
    }
}

TEST(MeshSimplifierTest, TheCollapseOfTheCentreTakesOutTheFacesOnItsEdge)
{
    const SimplifyMesh grid = MakeGrid(3);
    CMeshSimplifier simplifier(grid, {});
    ASSERT_EQ(simplifier.GetCollapses().size(), 1u);
    const CollapseRecord& record = simplifier.GetCollapses().front();
    // The edge 4-1 borders faces 1 (1, 3, 4) and 2 (1, 4, 2).
    EXPECT_EQ(record.removedFaces, (std::set<int>{1, 2}));
    // These faces touch the centre but not the edge 4-1, so they survive with vertex 1 in place of
    // 4.
    EXPECT_EQ(record.changedFaces, (std::set<int>{3, 4, 5, 6}));
    // The record exists, but nothing has been applied yet: face 5 still has its first corners.
    EXPECT_EQ(simplifier.GetWorkingMesh().faces[5].corners, grid.faces[5].corners);
    EXPECT_TRUE(simplifier.ApplyNextCollapse());
    // A 3 x 3 grid has four squares of two triangles, and 8 - 2 leaves 6.
    EXPECT_EQ(simplifier.GetActiveFaceCount(), 6);
    EXPECT_FALSE(simplifier.GetWorkingMesh().faces[1].active);
    for (int face : record.changedFaces)
        EXPECT_TRUE(simplifier.GetWorkingMesh().faces[face].HasCorner(1)) << face;
    EXPECT_FALSE(simplifier.ApplyNextCollapse());
}

// A mesh handed over is moved back in after the search: the records and the
// restored mesh are those of a copied one.
TEST(MeshSimplifierTest, AHandedOverMeshGivesTheCollapsesAndMeshOfACopiedOne)
{
    const SimplifyMesh grid = MakeSimplifyGrid(
        9, [](int x, int) { return x < 4 ? 0 : 1; }, [](int x, int z) { return static_cast<float>((x + 2 * z) % 3); });
    const CMeshSimplifier copied(grid, {40});
    // The second simplifier gets its own copy to take over, so grid stays whole for the
    // comparisons below.
    SimplifyMesh handed = grid;
    const CMeshSimplifier moved(std::move(handed), {40});
    // The sizes have to match before the loop uses one index for both lists, so a difference stops
    // the test here.
    ASSERT_EQ(moved.GetCollapses().size(), copied.GetCollapses().size());
    for (std::size_t collapse = 0; collapse < copied.GetCollapses().size(); ++collapse)
    {
        const CollapseRecord& expected = copied.GetCollapses()[collapse];
        const CollapseRecord& actual = moved.GetCollapses()[collapse];
        EXPECT_EQ(std::make_pair(actual.removed, actual.kept), std::make_pair(expected.removed, expected.kept))
            << collapse;
        EXPECT_EQ(actual.removedFaces, expected.removedFaces) << collapse;
        EXPECT_EQ(actual.changedFaces, expected.changedFaces) << collapse;
    }
    // No collapse was applied to this simplifier, so its mesh must equal the input in corners and
    // positions, with all faces active.
    const SimplifyMesh& restored = moved.GetWorkingMesh();
    ASSERT_EQ(restored.faces.size(), grid.faces.size());
    ASSERT_EQ(restored.vertices.size(), grid.vertices.size());
    for (std::size_t face = 0; face < grid.faces.size(); ++face)
        EXPECT_EQ(restored.faces[face].corners, grid.faces[face].corners) << face;
    for (std::size_t vertex = 0; vertex < grid.vertices.size(); ++vertex)
        EXPECT_EQ(restored.vertices[vertex].position, grid.vertices[vertex].position) << vertex;
    EXPECT_EQ(moved.GetActiveFaceCount(), static_cast<int>(grid.faces.size()));
}

TEST(MeshSimplifierTest, AnEmptyMeshHasNoCollapse)
{
    // With no vertices and no faces the search ends without a record, and there is nothing to
    // apply.
    const SimplifyMesh empty;
    CMeshSimplifier simplifier(empty, {});
    EXPECT_TRUE(simplifier.GetCollapses().empty());
    EXPECT_FALSE(simplifier.ApplyNextCollapse());
}
} // namespace
