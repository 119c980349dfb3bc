#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "source/map/cornergrid.h"
#include "source/map/kovmapcache.h"
#include "source/map/map.h"
#include "source/render/beachmanager.h"
#include "source/render/bordermanager.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/render/rendermapfixture.h"
#include "tests/support/fixturepath.h"

namespace
{
// Provinces of the shore's world (tests/fixtures/render/shore).
constexpr int kWestmark = 1;
constexpr int kComb = 4;
constexpr int kMapHeight = 30;

// The shore's world, its one quad built with its graphical map. The
// description draws rows from the top; the map counts them from the bottom.
class QuadMeshesTest : public RenderMapTest
{
protected:
    QuadMeshesTest() : RenderMapTest(std::string(FixturesDir()) + "/render/shore") {}

    void SetUp() override
    {
        m_recorder = std::make_unique<CLogRecorder>();
        RenderMapTest::SetUp();
    }
    void TearDown() override
    {
        RenderMapTest::TearDown();
        m_recorder.reset();
    }

    static CPoint<int> FromDescription(int column, int row) { return {column, kMapHeight - 1 - row}; }

    std::vector<int> CoastKinds(CPoint<int> pixel)
    {
        CoastalPixelList list;
        Manager().AddCoastalPixels(list, pixel, 0, {0, 0});
        std::vector<int> kinds;
        for (const CoastalPixelRecord& record : list.records)
            kinds.push_back(record.coastKind);
        return kinds;
    }

    int CountLandPixelHalves() const
    {
        const CKovMapCache& cache = *GetKovMapCache();
        int halves = 0;
        for (int y = 0; y < m_map->GetMapHeight(); ++y)
        {
            for (int x = 0; x < m_map->GetMapWidth(); ++x)
            {
                const int id = m_map->GetProvinceIdAt(x, y);
                if (id == 0 || m_map->IsSeaProvinceId(id))
                    continue;
                const bool cut = cache.GetCornerGrid()[y * cache.GetGridWidth() + x] & kCornerMask;
                halves += cut ? 2 : 1;
            }
        }
        return halves;
    }

    std::unique_ptr<CLogRecorder> m_recorder;
};

// The four inlets, the straight coast and the staircase of the world, read
// from its terrain bitmap.
TEST_F(QuadMeshesTest, CoastsOfTheWorldTakeTheirKinds)
{
    EXPECT_EQ(CoastKinds(FromDescription(6, 11)), std::vector<int>{4});
    EXPECT_EQ(CoastKinds(FromDescription(9, 3)), std::vector<int>{14});
    EXPECT_EQ(CoastKinds(FromDescription(8, 10)), std::vector<int>{15});
    EXPECT_EQ(CoastKinds(FromDescription(4, 7)), std::vector<int>{13});
    EXPECT_EQ(CoastKinds(FromDescription(13, 10)), std::vector<int>{12});
    const std::vector<int> staircase = CoastKinds(FromDescription(22, 4));
    EXPECT_TRUE(std::any_of(staircase.begin(), staircase.end(), [](int kind) { return kind >= 5 && kind <= 11; }));
    EXPECT_TRUE(CoastKinds(FromDescription(6, 6)).empty());
}

// The land pixels' squares, cut ones two triangles, are welded and thinned; the coast its
// shore mesh and waves; the comb under the nine small provinces its eight
// corners, and the three provinces' corner its place.
TEST_F(QuadMeshesTest, CoastQuadGetsItsMeshesCornersAndWaves)
{
    const CTerrainQuad& quad = Manager().GetQuads()[0];
    EXPECT_GT(quad.provinceMesh.m_vertexCount, 0);
    EXPECT_LT(quad.provinceMesh.m_vertexCount, 4 * CountLandPixelHalves()) << "welded and thinned";
    ASSERT_FALSE(quad.terrainIndexLists.empty());
    EXPECT_EQ(quad.terrainIndexLists[0].m_indexBytes.size() % 6, 0u);
    EXPECT_LT(quad.terrainIndexLists[0].m_indexBytes.size(), 2u * 6 * CountLandPixelHalves());
    EXPECT_GT(quad.shoreMesh.m_vertexCount, 0);
    ASSERT_FALSE(quad.shoreIndexLists.empty());
    EXPECT_EQ(quad.shoreIndexLists[0].m_indexBytes.size() % 6, 0u);
    EXPECT_GT(quad.borderMesh.m_vertexCount, 0);
    EXPECT_FALSE(Manager().GetBeachManager()->GetWavePixels(0).empty());
    std::size_t lists = 0;
    for (const CVertexIndexBuffer& list : quad.provinceIndexLists)
        lists += list.HasContent();
    EXPECT_EQ(lists, 14u);

    const CCornerCache& corners = Manager().GetCornerCache();
    ASSERT_GT(corners.size(), static_cast<std::size_t>(kComb));
    EXPECT_EQ(corners[kComb].size(), 8u);
    const std::vector<CPoint<int>>& westmark = corners[kWestmark];
    EXPECT_NE(std::find(westmark.begin(), westmark.end(), FromDescription(13, 5)), westmark.end());
    const std::vector<std::string> errors = m_recorder->GetLines(LOG_ERROR);
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& line) {
                               return line.find("To many corners in province 4") != std::string::npos;
                           }),
              errors.end());
}

// The noise has its own generator: a quad built again is the same, byte
// for byte, the border bitmap's codes going into the border colours.
TEST_F(QuadMeshesTest, QuadBuiltAgainIsTheSame)
{
    CTerrainQuad& quad = Manager().GetQuads()[0];
    const std::vector<std::uint8_t> province = quad.provinceMesh.m_vertexBytes;
    const std::vector<std::uint8_t> shore = quad.shoreMesh.m_vertexBytes;
    const std::vector<std::uint8_t> shoreIndices = quad.shoreIndexLists[0].m_indexBytes;
    const std::vector<std::uint8_t> border = quad.borderMesh.m_vertexBytes;
    auto borders = std::make_unique<CBorderManager>();
    CBorderCells cells{41, 31, {}};
    for (int cell = 0; cell < 41 * 31; ++cell)
        cells.bytes.insert(cells.bytes.end(), {2, 0, 0, 1});
    borders->SetCells(std::move(cells));
    Manager().SetBorderManager(std::move(borders));
    Manager().BuildQuadMeshes(0);
    EXPECT_EQ(quad.provinceMesh.m_vertexBytes, province);
    EXPECT_EQ(quad.shoreMesh.m_vertexBytes, shore);
    EXPECT_EQ(quad.shoreIndexLists[0].m_indexBytes, shoreIndices);
    ASSERT_EQ(quad.borderMesh.m_vertexBytes.size(), border.size());
    const auto* vertex = reinterpret_cast<const CBorderVertex*>(quad.borderMesh.m_vertexBytes.data());
    EXPECT_EQ(vertex->colour >> 24, 8u);
    EXPECT_EQ(vertex->colour & 0xFF, 16u);
}
} // namespace
