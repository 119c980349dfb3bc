/*
 * Checks how trees are planted, packed into a pool of vertex buffers and faded out, on a small map
 * world with a null graphics device. The planted positions are held by terrain quad, tree kind and
 * province, and the pool lends its entries to the visible quads that have trees. Moving the camera
 * and updating visibility fills the pool. The tests then compare the bytes in the buffers with the
 * templates and positions they were made from. Resetting the trees, losing the device or building
 * the world again shows what is kept and what is filled anew.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/terrain.h"
#include "source/map/weather.h"
#include "source/render/graphicalmap.h"
#include "tests/source/render/rendermapfixture.h"

namespace
{
// The helpers read through Manager() at each call, so they stay valid after the world has been
// replaced. A slot is an index into both the tree pool and the slot buffers.
class ProvinceTreesTest : public RenderMapTest
{
protected:
    // The graphical map is built on a reference to the map, so it has to go before the map does
    // and can come back only once the new map exists.
    void CreateWorldAgain()
    {
        m_graphicalMap.reset();
        DestroyMap();
        m_map = CreateMap(nullptr);
        m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, *m_map);
    }

    std::vector<std::uint16_t> Indices()
    {
        const std::vector<std::uint8_t>& bytes = Manager().GetTreeIndexBuffer().m_indexBytes;
        std::vector<std::uint16_t> indices(bytes.size() / 2);
        std::memcpy(indices.data(), bytes.data(), bytes.size());
        return indices;
    }

    // Trees of the kind in every quad.
    int CountTrees(int kind)
    {
        int count = 0;
        for (const CTerrainQuad& quad : Manager().GetQuads())
        {
            // A quad's outer list can be shorter than the number of kinds, so a kind beyond its
            // end counts as no trees rather than being indexed.
            if (kind >= static_cast<int>(quad.treePositions.size()))
                continue;
            for (const std::vector<glm::vec3>& trees : quad.treePositions[kind])
                count += static_cast<int>(trees.size());
        }
        return count;
    }

    // Pixels whose terrain plants the named tree.
    int CountQualifyingPixels(const char* tree)
    {
        int count = 0;
        for (int y = 0; y < m_map->GetMapHeight(); ++y)
        {
            for (int x = 0; x < m_map->GetMapWidth(); ++x)
            {
                const CTerrainGraphical* entry = m_map->GetTerrainByColourIndex(m_map->GetTerrainIndexAt(x, y));
                // The sum adds 0 or 1 for a pixel. The null tests come first because a pixel may
                // have no province or no terrain entry, and the entry is read right after.
                count += m_map->GetProvince(m_map->GetProvinceIdAt(x, y)) && entry && entry->GetTree() == tree &&
                         m_map->GetTreeDensityAt(x, y) > 0;
            }
        }
        return count;
    }

    // The quad with the most trees, seen from near above its centre.
    int LookAtTheDensestQuad()
    {
        const std::vector<CTerrainQuad>& quads = Manager().GetQuads();
        int densest = 0;
        for (int index = 0; index < static_cast<int>(quads.size()); ++index)
        {
            // The strict comparison keeps the lowest index among quads with equally many trees, so
            // the choice is repeatable.
            if (quads[index].treeCount > quads[densest].treeCount)
                densest = index;
        }
        // Quads are numbered row by row: with 4 across, index 6 is column 2, row 1. The camera has
        // to be placed before UpdateVisibility, which picks the visible quads from it.
        m_camera.offsetX = static_cast<float>(densest % Manager().GetQuadsAcross() * Manager().GetQuadWidth() + 25);
        m_camera.offsetY = static_cast<float>(densest / Manager().GetQuadsAcross() * Manager().GetQuadHeight() + 25);
        SetHeight(60.0f);
        m_graphicalMap->UpdateVisibility(m_camera, *m_view);
        return densest;
    }

    // Keeps the order of the visible list, so that the result can be compared element by element
    // with HeldQuads.
    std::vector<int> VisibleQuadsWithTrees()
    {
        std::vector<int> quads;
        for (int index : Manager().GetVisibleQuads())
        {
            if (Manager().GetQuads()[index].treeCount > 0)
                quads.push_back(index);
        }
        return quads;
    }

    // The kind and local province of a quad's first tree: the first of the
    // first list that has one.
    static std::pair<std::size_t, std::size_t> FindFirstTree(const CTerrainQuad& quad)
    {
        // The quad must have at least one tree, or the search runs past the last kind. If kind 0
        // has three empty lists and kind 1 has an empty list and then a filled one, local goes to
        // 3, kind steps to 1 with local back at 0, and the result is {1, 1}.
        std::size_t kind = 0;
        std::size_t local = 0;
        while (local >= quad.treePositions[kind].size() || quad.treePositions[kind][local].empty())
        {
            if (local >= quad.treePositions[kind].size())
            {
                ++kind;
                local = 0;
            }
            else
                ++local;
        }
        return {kind, local};
    }

    // The entry that holds the quad, -1 for none.
    int FindSlotOf(int quadIndex)
    {
        const std::vector<TreePoolEntry>& pool = Manager().GetTreePool();
        for (int slot = 0; slot < static_cast<int>(pool.size()); ++slot)
        {
            if (pool[slot].quad == quadIndex)
                return slot;
        }
        return -1;
    }

    // x, y, z, u, v of a vertex as the slot's buffer was filled.
    std::array<float, 5> ReadSlotVertex(int slot, int vertex)
    {
        const std::vector<std::uint8_t>& bytes = Manager().GetTreeSlotBuffers()[slot].m_vertexBytes;
        std::array<float, 5> values{};
        const std::size_t at = static_cast<std::size_t>(vertex) * sizeof(values);
        // A vertex takes 20 bytes, so vertex 16 starts at byte 320. One beyond the buffer's end
        // gives five zeros instead of a read outside it.
        if (at + sizeof(values) <= bytes.size())
            std::memcpy(values.data(), bytes.data() + at, sizeof(values));
        return values;
    }

    // Lists the quads in slot order and passes over free entries, whose quad is negative.
    std::vector<int> HeldQuads()
    {
        std::vector<int> quads;
        for (const TreePoolEntry& entry : Manager().GetTreePool())
        {
            if (entry.quad >= 0)
                quads.push_back(entry.quad);
        }
        return quads;
    }
};

TEST_F(ProvinceTreesTest, EveryTreeTakesFourLayersOfTwoTriangles)
{
    // The slice below takes indices 24 to 47, the second tree's, so there must be room for two
    // trees.
    ASSERT_GT(Manager().GetLargestTreeCount(), 1);
    const std::vector<std::uint16_t> indices = Indices();
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(Manager().GetLargestTreeCount()) * 24);
    const std::vector<std::uint16_t> second(indices.begin() + 24, indices.begin() + 48);
    // The second tree starts at vertex 16, after the first one's four layers of four vertices.
    // Each layer follows the pattern 0, 1, 2, 2, 3, 0 from its own first vertex.
    const std::vector<std::uint16_t> expected = {16, 17, 18, 18, 19, 16, 20, 21, 22, 22, 23, 20,
                                                 24, 25, 26, 26, 27, 24, 28, 29, 30, 30, 31, 28};
    EXPECT_EQ(second, expected);
    EXPECT_EQ(Manager().GetTreeSlotBuffers().size(), 16u);
    // Each buffer has room for the fullest quad, so an entry can pass from one quad to another
    // without a change of size.
    EXPECT_EQ(Manager().GetTreeSlotBuffers()[0].m_vertexCount, Manager().GetLargestTreeCount() * 16);
}

TEST_F(ProvinceTreesTest, AFullDensityPlantsEveryQualifyingPixel)
{
    const int pines = CountQualifyingPixels("pine");
    ASSERT_GT(pines, 0);
    EXPECT_EQ(CountTrees(0), pines);
    EXPECT_LE(CountTrees(1), CountQualifyingPixels("birch"));
}

TEST_F(ProvinceTreesTest, TemplatesAreTurnedLayeredCards)
{
    const std::vector<float>& templates = Manager().GetTreeTemplates();
    // A hundred templates of 16 vertices with five floats each, 8000 floats in all.
    ASSERT_EQ(templates.size(), 100u * 16 * 5);
    const float heights[] = {0.5f, 0.375f, 0.225f, 0.05f};
    for (int layer = 0; layer < 4; ++layer)
    {
        const float* vertex = &templates[static_cast<std::size_t>(layer) * 4 * 5];
        EXPECT_FLOAT_EQ(vertex[1], heights[layer]) << layer;
        // The turn differs between templates, but it leaves the distance from the trunk's axis
        // alone: 1.2, whose square is 1.44.
        EXPECT_NEAR(vertex[0] * vertex[0] + vertex[2] * vertex[2], 1.44f, 1e-4f) << layer;
        EXPECT_FLOAT_EQ(vertex[3], 0.5f - 0.125f * static_cast<float>(layer)) << layer;
        EXPECT_FLOAT_EQ(vertex[4 + 5 * 2], 0.25f) << layer;
    }
}

TEST_F(ProvinceTreesTest, TwoWorldsGrowTheSameForest)
{
    // Taken as a copy, like the positions below, because the world they come from is gone by the
    // time they are compared.
    const std::vector<float> templates = Manager().GetTreeTemplates();
    std::vector<std::vector<std::vector<std::vector<glm::vec3>>>> positions;
    for (const CTerrainQuad& quad : Manager().GetQuads())
        positions.push_back(quad.treePositions);
    CreateWorldAgain();
    EXPECT_EQ(Manager().GetTreeTemplates(), templates);
    for (std::size_t quad = 0; quad < positions.size(); ++quad)
        EXPECT_EQ(Manager().GetQuads()[quad].treePositions, positions[quad]) << quad;
}

// Each visible quad with trees takes one entry, in the visible order; the
// entry's vertices are the templates moved onto the trees, a row of the
// atlas for each tree's level value.
TEST_F(ProvinceTreesTest, VisibleQuadsWithTreesTakeEntriesFilledFromTheTemplates)
{
    const int densest = LookAtTheDensestQuad();
    const std::vector<int> wanted = VisibleQuadsWithTrees();
    // With more quads than slots the later ones would go without an entry, and the comparison of
    // the two lists would not hold.
    ASSERT_LE(wanted.size(), static_cast<std::size_t>(CProvinceManager::kTreeSlots));
    EXPECT_EQ(HeldQuads(), wanted);

    const int slot = FindSlotOf(densest);
    ASSERT_GE(slot, 0);
    const TreePoolEntry& held = Manager().GetTreePool()[slot];
    const CTerrainQuad& quad = Manager().GetQuads()[densest];
    int first = 0;
    for (std::size_t kind = 0; kind < quad.treePositions.size(); ++kind)
    {
        int trees = 0;
        for (const std::vector<glm::vec3>& list : quad.treePositions[kind])
            trees += static_cast<int>(list.size());
        // Kinds lie one after another in the buffer: with three trees of kind 0, kind 1 starts at
        // vertex 48.
        EXPECT_EQ(held.firstVertex[kind], first) << kind;
        EXPECT_EQ(held.vertexCount[kind], 16 * trees) << kind;
        first += 16 * trees;
    }

    const auto [kind, local] = FindFirstTree(quad);
    const glm::vec3& tree = quad.treePositions[kind][local][0];
    const float row = 0.25f * static_cast<float>(quad.treeLevels[kind][local][0]);
    const std::vector<float>& templates = Manager().GetTreeTemplates();
    const std::array<float, 5> vertex = ReadSlotVertex(slot, held.firstVertex[kind]);
    // Templates are dealt out by a tree's place in the buffer and start over after 100 trees:
    // first vertex 1648 gives float 8240, which wraps to 240, the start of template 3.
    const std::size_t shape = static_cast<std::size_t>(held.firstVertex[kind]) * 5 % templates.size();
    EXPECT_FLOAT_EQ(vertex[0], templates[shape] + tree.x);
    EXPECT_FLOAT_EQ(vertex[1], templates[shape + 1] + tree.y);
    EXPECT_FLOAT_EQ(vertex[2], templates[shape + 2] + tree.z);
    EXPECT_FLOAT_EQ(vertex[3], templates[shape + 3]);
    EXPECT_FLOAT_EQ(vertex[4], templates[shape + 4] + row);
}

// In the weather map mode the trees of a freezing province take the atlas's
// snow column; out of it, and elsewhere, the summer one.
TEST_F(ProvinceTreesTest, TheWeatherModeGivesTheTreesOfFreezingProvincesTheirSnow)
{
    const int densest = LookAtTheDensestQuad();
    const CTerrainQuad& quad = Manager().GetQuads()[densest];
    const auto [kind, local] = FindFirstTree(quad);
    CProvince* province = m_map->GetProvince(quad.treeProvinces[local]);
    ASSERT_NE(province, nullptr);
    province->GetWeather().SetTemperature(CFixedPoint(-5));
    // The slot is looked up at each call, since a reset hands the entries out again. The kind is
    // captured by a copy of its own because C++17 lambdas can't capture a structured binding
    // directly.
    const auto firstU = [&, kind = kind] {
        const int slot = FindSlotOf(densest);
        return slot < 0 ? -1.0f : ReadSlotVertex(slot, Manager().GetTreePool()[slot].firstVertex[kind])[3];
    };
    const float summer = firstU();
    ASSERT_GE(summer, 0.0f);
    const int mode = m_map->GetMapMode();
    m_map->SetMapMode(11);
    // The texture coordinates are written when an entry is filled, so the reset has to come after
    // the change of mode or temperature.
    Manager().ResetTrees();
    EXPECT_FLOAT_EQ(firstU(), summer + 0.5f);
    province->GetWeather().SetTemperature(CFixedPoint(5));
    Manager().ResetTrees();
    EXPECT_FLOAT_EQ(firstU(), summer);
    m_map->SetMapMode(mode);
}

// A held quad keeps its entry as it is until the entries are reset; with
// fewer entries than quads, the later quads go without.
TEST_F(ProvinceTreesTest, AHeldQuadIsNotWrittenAgainAndAFullPoolLeavesLaterQuadsOut)
{
    LookAtTheDensestQuad();
    const std::vector<int> wanted = VisibleQuadsWithTrees();
    ASSERT_GE(wanted.size(), 2u);
    std::vector<TreePoolEntry>& pool = Manager().GetTreePool();
    // A pool of one entry is smaller than the number of wanted quads, so only the first in visible
    // order can get it.
    pool.assign(1, TreePoolEntry());
    Manager().RebuildTrees();
    EXPECT_EQ(HeldQuads(), std::vector<int>{wanted.front()});

    // A mark that no fill produces, as the first kind starts at vertex 0: it survives as long as
    // the entry isn't written.
    pool[0].firstVertex.assign(pool[0].firstVertex.size(), -7);
    Manager().RebuildTrees();
    EXPECT_EQ(pool[0].firstVertex.front(), -7);
    Manager().ResetTrees();
    EXPECT_EQ(pool[0].firstVertex.front(), 0);
    EXPECT_EQ(HeldQuads(), std::vector<int>{wanted.front()});
}

// An entry taken again is written into the buffer it has, through a lock
// that orphans what draws may still read, rather than into a new buffer.
TEST_F(ProvinceTreesTest, AnEntryIsRewrittenInItsOwnBufferThroughADiscardingLock)
{
    const int densest = LookAtTheDensestQuad();
    const int slot = FindSlotOf(densest);
    ASSERT_GE(slot, 0);
    const CVertexBuffer* buffer = Manager().GetTreeSlotBuffers()[slot].m_vertexBuffer.get();
    auto& device = static_cast<CNullGraphicsDevice&>(*m_graphics->GetDevice());
    // Forgets the fills made while the camera was placed, so that only those of the reset are
    // counted.
    device.m_vertexFills.clear();
    Manager().ResetTrees();
    EXPECT_EQ(FindSlotOf(densest), slot);
    EXPECT_EQ(Manager().GetTreeSlotBuffers()[slot].m_vertexBuffer.get(), buffer);
    ASSERT_EQ(device.m_vertexFills.size(), HeldQuads().size());
    for (const CNullGraphicsDevice::CVertexFill& fill : device.m_vertexFills)
    {
        EXPECT_TRUE(fill.discard);
        // The whole buffer is locked however few trees the quad has: 16 vertices of 20 bytes, or
        // 320 bytes, for each tree of the largest count.
        EXPECT_EQ(fill.bytes, Manager().GetLargestTreeCount() * 16 * 20);
    }
}

// The pool's buffers go with the device and come back empty at its reset;
// the next near update fills them again.
TEST_F(ProvinceTreesTest, TheTreeBuffersGoWithTheDeviceAndComeBackEmpty)
{
    LookAtTheDensestQuad();
    const std::vector<int> held = HeldQuads();
    ASSERT_FALSE(held.empty());
    Manager().OnDeviceLost();
    EXPECT_TRUE(HeldQuads().empty());
    for (const CVertexIndexBuffer& buffer : Manager().GetTreeSlotBuffers())
        EXPECT_FALSE(buffer.m_vertexBuffer);
    Manager().OnDeviceReset();
    EXPECT_TRUE(HeldQuads().empty());
    for (const CVertexIndexBuffer& buffer : Manager().GetTreeSlotBuffers())
    {
        EXPECT_TRUE(buffer.m_vertexBuffer);
        EXPECT_EQ(buffer.m_vertexCount, Manager().GetLargestTreeCount() * 16);
    }
    // The camera hasn't moved, so the same quads get entries in the same order.
    m_graphicalMap->UpdateVisibility(m_camera, *m_view);
    EXPECT_EQ(HeldQuads(), held);
}

TEST(TreeAlphaTest, TreesFadeOutAboveThreeTenthsOfTheFadeHeight)
{
    const struct
    {
        float height;
        int alpha;
    } cases[] = {{0.0f, 255}, {120.0f, 255}, {200.0f, 191}, {380.0f, 47}, {400.0f, 31}, {401.0f, 0}, {1000.0f, 0}};
    for (const auto& test : cases)
        EXPECT_EQ(CProvinceManager::GetTreeAlpha(test.height, 400), test.alpha) << test.height;
}

TEST_F(ProvinceTreesTest, AMapWithoutTreeTypesGetsNoTreeResources)
{
    // Opening with trunc empties the file, and the temporary stream closes it at the end of the
    // statement, before the new world is created.
    std::ofstream("map/trees.txt", std::ios::trunc).flush();
    CreateWorldAgain();
    EXPECT_EQ(Manager().GetLargestTreeCount(), 0);
    EXPECT_TRUE(Manager().GetTreeSlotBuffers().empty());
    EXPECT_TRUE(Manager().GetTreeTemplates().empty());
    EXPECT_FALSE(Manager().GetTreeIndexBuffer().m_indexBuffer);
}
} // namespace
