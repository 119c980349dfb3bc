#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "source/render/quadmeshsimplify.h"

namespace
{
// Pixels as the province mesh builder makes them: four vertices each, two
// triangles A B C', C' D A, and one list per pixel besides the whole one.
CQuadMeshData MakePixels(int width, int height, const std::function<std::uint32_t(int, int)>& colour)
{
    CQuadMeshData mesh;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const float px = static_cast<float>(x);
            const float py = static_cast<float>(y);
            const std::uint32_t c = colour(x, y);
            const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
            mesh.vertices.push_back({px - 0.5f, py - 0.5f, c});
            mesh.vertices.push_back({px - 0.5f, py + 0.5f, c});
            mesh.vertices.push_back({px + 0.5f, py + 0.5f, c});
            mesh.vertices.push_back({px + 0.5f, py - 0.5f, c});
            std::vector<std::uint16_t>& list = mesh.provinceIndices.emplace_back();
            for (int offset : {0, 1, 2, 2, 3, 0})
            {
                mesh.terrainIndices.push_back(static_cast<std::uint16_t>(base + offset));
                list.push_back(static_cast<std::uint16_t>(base + offset));
            }
        }
    }
    return mesh;
}

// Signed, so that a collapse folding a triangle over would show.
double SignedArea(const CQuadMeshData& mesh, const std::vector<std::uint16_t>& indices)
{
    double area = 0.0;
    for (std::size_t at = 0; at + 2 < indices.size(); at += 3)
    {
        const CProvinceVertex& a = mesh.vertices[indices[at]];
        const CProvinceVertex& b = mesh.vertices[indices[at + 1]];
        const CProvinceVertex& c = mesh.vertices[indices[at + 2]];
        area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    }
    return area;
}

std::map<std::pair<float, float>, int> CountVerticesByPoint(const CQuadMeshData& mesh)
{
    std::map<std::pair<float, float>, int> count;
    for (const CProvinceVertex& vertex : mesh.vertices)
        ++count[{vertex.x, vertex.y}];
    return count;
}

TEST(QuadMeshSimplifyTest, AnEmptyMeshStaysEmpty)
{
    const CQuadMeshData result = SimplifyQuadMesh({});
    EXPECT_TRUE(result.vertices.empty());
    EXPECT_TRUE(result.terrainIndices.empty());
}

// Far fewer triangles, none folded, every vertex of the one colour, and
// the lists of pixels whose triangles went come back empty.
TEST(QuadMeshSimplifyTest, AOneProvinceQuadKeepsItsColourAndAreaWithFewTriangles)
{
    const CQuadMeshData built = MakePixels(50, 50, [](int, int) { return 0x0107u; });
    const CQuadMeshData result = SimplifyQuadMesh(built);
    const std::size_t before = built.terrainIndices.size() / 3;
    const std::size_t after = result.terrainIndices.size() / 3;
    EXPECT_GT(after, 0u);
    EXPECT_LT(after * 20, before) << after << " of " << before;
    EXPECT_NEAR(SignedArea(result, result.terrainIndices), SignedArea(built, built.terrainIndices), 1e-3);
    for (const CProvinceVertex& vertex : result.vertices)
        EXPECT_EQ(vertex.colour, 0x0107u);
    for (std::uint16_t index : result.terrainIndices)
        EXPECT_LT(index, result.vertices.size());
    ASSERT_EQ(result.provinceIndices.size(), built.provinceIndices.size());
    std::size_t emptied = 0;
    for (const std::vector<std::uint16_t>& list : result.provinceIndices)
    {
        emptied += list.empty();
        for (std::uint16_t index : list)
            EXPECT_LT(index, result.vertices.size());
    }
    EXPECT_GT(emptied, 0u);
}

// The weld joins the corners of neighbouring pixels of one colour only:
// along the seam of two provinces every point keeps a vertex of each.
TEST(QuadMeshSimplifyTest, VerticesAtOnePointWithDifferentColoursAreNeverWelded)
{
    const CQuadMeshData built = MakePixels(6, 4, [](int x, int) { return x < 3 ? 1u : 2u; });
    const CQuadMeshData result = SimplifyQuadMesh(built);
    const std::map<std::pair<float, float>, int> byPoint = CountVerticesByPoint(result);
    for (int y = 0; y <= 4; ++y)
    {
        const auto found = byPoint.find({2.5f, static_cast<float>(y) - 0.5f});
        ASSERT_NE(found, byPoint.end()) << y;
        EXPECT_EQ(found->second, 2) << y;
    }
    double first = 0.0;
    for (std::size_t at = 0; at + 2 < result.terrainIndices.size(); at += 3)
    {
        const std::vector<std::uint16_t> triangle(result.terrainIndices.begin() + static_cast<std::ptrdiff_t>(at),
                                                  result.terrainIndices.begin() + static_cast<std::ptrdiff_t>(at) + 3);
        if (result.vertices[triangle[0]].colour == 1u)
            first += SignedArea(result, triangle);
    }
    EXPECT_NEAR(first, -12.0, 1e-3);
}
} // namespace
