#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "source/map/map.h"
#include "source/map/terrain.h"
#include "source/render/graphicalmap.h"
#include "tests/source/render/rendermapfixture.h"

namespace
{
class ProvinceTreesTest : public RenderMapTest
{
protected:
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
                count += m_map->GetProvince(m_map->GetProvinceIdAt(x, y)) && entry && entry->GetTree() == tree &&
                         m_map->GetTreeDensityAt(x, y) > 0;
            }
        }
        return count;
    }
};

TEST_F(ProvinceTreesTest, EveryTreeTakesFourLayersOfTwoTriangles)
{
    ASSERT_GT(Manager().GetLargestTreeCount(), 1);
    const std::vector<std::uint16_t> indices = Indices();
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(Manager().GetLargestTreeCount()) * 24);
    const std::vector<std::uint16_t> second(indices.begin() + 24, indices.begin() + 48);
    const std::vector<std::uint16_t> expected = {16, 17, 18, 18, 19, 16, 20, 21, 22, 22, 23, 20,
                                                 24, 25, 26, 26, 27, 24, 28, 29, 30, 30, 31, 28};
    EXPECT_EQ(second, expected);
    EXPECT_EQ(Manager().GetTreeSlotBuffers().size(), 16u);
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
    ASSERT_EQ(templates.size(), 100u * 16 * 5);
    const float heights[] = {0.5f, 0.375f, 0.225f, 0.05f};
    for (int layer = 0; layer < 4; ++layer)
    {
        const float* vertex = &templates[static_cast<std::size_t>(layer) * 4 * 5];
        EXPECT_FLOAT_EQ(vertex[1], heights[layer]) << layer;
        EXPECT_NEAR(vertex[0] * vertex[0] + vertex[2] * vertex[2], 1.44f, 1e-4f) << layer;
        EXPECT_FLOAT_EQ(vertex[3], 0.5f - 0.125f * static_cast<float>(layer)) << layer;
        EXPECT_FLOAT_EQ(vertex[4 + 5 * 2], 0.25f) << layer;
    }
}

TEST_F(ProvinceTreesTest, TwoWorldsGrowTheSameForest)
{
    const std::vector<float> templates = Manager().GetTreeTemplates();
    std::vector<std::vector<std::vector<std::vector<glm::vec3>>>> positions;
    for (const CTerrainQuad& quad : Manager().GetQuads())
        positions.push_back(quad.treePositions);
    CreateWorldAgain();
    EXPECT_EQ(Manager().GetTreeTemplates(), templates);
    for (std::size_t quad = 0; quad < positions.size(); ++quad)
        EXPECT_EQ(Manager().GetQuads()[quad].treePositions, positions[quad]) << quad;
}

TEST_F(ProvinceTreesTest, AMapWithoutTreeTypesGetsNoTreeResources)
{
    std::ofstream("map/trees.txt", std::ios::trunc).flush();
    CreateWorldAgain();
    EXPECT_EQ(Manager().GetLargestTreeCount(), 0);
    EXPECT_TRUE(Manager().GetTreeSlotBuffers().empty());
    EXPECT_TRUE(Manager().GetTreeTemplates().empty());
    EXPECT_FALSE(Manager().GetTreeIndexBuffer().m_indexBuffer);
}
} // namespace
