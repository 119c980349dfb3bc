/*
 * Checks the ground of the map: terrain sheets by camera height, water, the cached offset textures
 * of the quads, the drawing passes, and the welding of shore squares. Small rules are tested
 * through static functions with plain numbers. The rest runs on a loaded map with a null device,
 * which records draws and states instead of showing them. A frame there first updates the visible
 * quads, then sets the camera and draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "morvanelib/graphics/shadereffect.h"
#include "morvanelib/graphics/texturefile.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/graphics/textureimage.h"
#include "source/map/map.h"
#include "source/map/terrain.h"
#include "tests/source/render/mapgroundfixture.h"

namespace
{
// The device keeps this state as the bits of a float in an integer, so the bytes are copied;
// converting the integer by value would give another number.
float Bias(const CGraphicsDevice& device, int stage)
{
    float bias = 0.0f;
    std::memcpy(&bias, &device.GetStates().stages[stage][kStageMipLodBias], sizeof(bias));
    return bias;
}

class MapGroundPassTest : public MapGroundTest
{
protected:
    // The options changed by the tests are put back first, while the fixture they belong to still
    // stands.
    void TearDown() override
    {
        Options().SetTerrainStyle(0);
        Options().SetSimpleWater(false);
        MapGroundTest::TearDown();
    }

    // A frame's visible quads from the current height, and the device.
    CNullGraphicsDevice& Frame()
    {
        // Draw works on the quads found visible here, so this update has to come first.
        Manager().UpdateVisibleQuads(m_camera, *m_view, true);
        Manager().SetCamera(&m_camera);
        Manager().Draw(m_camera, *m_view);
        // The cast is unchecked and holds because the fixture's graphics run on the null device.
        return static_cast<CNullGraphicsDevice&>(*m_graphics->GetDevice());
    }

    int CreatedQuadTextures() const
    {
        return static_cast<int>(std::count_if(m_graphics->m_loadingLines.begin(), m_graphics->m_loadingLines.end(),
                                              [](const std::string& line) {
                                                  // A search from position 0 backwards can match only
                                                  // at the start, so this tests for a prefix.
                                                  return line.rfind("Creating texture for Quad ", 0) == 0;
                                              }));
    }

    // A new graphical map on the map loaded again, the loading lines cleared.
    void CreateWorldAgain()
    {
        // The graphical map was built on a reference to the map, so it goes before the map does.
        // The lines are cleared before the new one is built, so that later counts cover that build
        // alone.
        m_graphicalMap.reset();
        DestroyMap();
        m_graphics->m_loadingLines.clear();
        m_map = CreateMap(nullptr);
        m_graphicalMap = std::make_unique<CGraphicalMap>(*m_graphics, *m_map);
    }
};

TEST(MapGroundLevels, CameraHeightsBelowTheCameraCountStrictly)
{
    // The level is the number of heights strictly below the camera: 150 passes only 50 and gives
    // 1, and 151 passes both and gives 2. Level 0 has a sheet without a number, and level n has
    // the number n + 1. An empty list gives level 0.
    CArray<int> heights;
    heights.Add(50);
    heights.Add(150);
    const struct
    {
        float height;
        int level;
        const char* sheet;
    } cases[] = {{50.0f, 0, "/terrain/texturesheet.tga"},
                 {150.0f, 1, "/terrain/texturesheet2.tga"},
                 {151.0f, 2, "/terrain/texturesheet3.tga"}};
    for (const auto& test : cases)
    {
        const int level = CProvinceManager::GetHeightLevel(heights, test.height);
        EXPECT_EQ(level, test.level) << test.height;
        EXPECT_STREQ(CProvinceManager::GetLevelTextureName("texturesheet", level).GetCharPtr(), test.sheet);
    }
    EXPECT_EQ(CProvinceManager::GetHeightLevel(CArray<int>(), 1000.0f), 0);
}

TEST(MapGroundWater, AlphaFollowsTheCameraAndTimeRunsDown)
{
    const std::pair<float, float> alphas[] = {{0.0f, 0.6f}, {30.0f, 0.81f}, {36.0f, 0.892f}, {37.0f, 0.9f}};
    for (const auto& [height, alpha] : alphas)
        EXPECT_NEAR(CProvinceManager::GetWaterAlpha(height), alpha, 1e-5f) << height;
    // The time falls from 0 to -100 and starts again, so 140 seconds give -40 and 299.5 give
    // -99.5. At exactly 100 it is still -100, not 0.
    const std::pair<double, float> times[] = {{0.0, 0.0f}, {40.0, -40.0f}, {100.0, -100.0f}, {140.0, -40.0f},
                                              {299.5, -99.5f}};
    for (const auto& [seconds, time] : times)
        EXPECT_NEAR(CProvinceManager::GetWaterTime(seconds), time, 1e-3f) << seconds;
}

TEST(MapGroundOffsetTexture, RectangleGrowsByTwoPixelsOnEverySide)
{
    CTerrainQuad quad;
    // Two pixels on both sides move the corner back by 2 and add 4 to the size: 100 becomes 98 and
    // 30 becomes 34.
    quad.x = 100;
    quad.y = 40;
    quad.width = 30;
    quad.height = 61;
    CProvinceManager::GrowQuadTextureRect(quad);
    EXPECT_EQ(quad.texX, 98);
    EXPECT_EQ(quad.texY, 38);
    EXPECT_EQ(quad.texWidth, 34);
    EXPECT_EQ(quad.texHeight, 65);
}

// Only texels still 255 take the value, and column 0 and row 0 never do.
TEST(MapGroundOffsetTexture, SpreadingFillsUnwrittenNeighboursInsideTheEdge)
{
    constexpr int kSize = 4;
    std::vector<std::uint8_t> texels(kSize * kSize * 4, 0xFF);
    const auto at = [&](int x, int y, int channel) -> std::uint8_t& { return texels[(y * kSize + x) * 4 + channel]; };
    at(2, 2, 1) = 7;
    // Spreads 64 around texel (1, 1) in channel 1. The texels (2, 1) and (1, 2) take it, (2, 2)
    // keeps the 7 written before, and the centre and the other channels are left as they were.
    CProvinceManager::SpreadOffsetValue(texels.data(), 1, 1, kSize, kSize, 64, 1);
    for (int y = 0; y < kSize; ++y)
        EXPECT_EQ(at(0, y, 1), 0xFF) << y;
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(at(x, 0, 1), 0xFF) << x;
    EXPECT_EQ(at(2, 1, 1), 64);
    EXPECT_EQ(at(1, 2, 1), 64);
    EXPECT_EQ(at(2, 2, 1), 7);
    EXPECT_EQ(at(1, 1, 1), 0xFF);
    EXPECT_EQ(at(2, 1, 0), 0xFF);
}

TEST_F(MapGroundPassTest, TechniqueFollowsTheStyleAndTheSheetLevel)
{
    // Style 0 has one technique name even at sheet level 1, whereas style 1 adds a suffix from
    // level 1 on.
    EXPECT_STREQ(Manager().GetTerrainTechnique(1).GetCharPtr(), "TerrainShader_Graphical");
    Options().SetTerrainStyle(1);
    EXPECT_STREQ(Manager().GetTerrainTechnique(0).GetCharPtr(), "TerrainShader_General");
    EXPECT_STREQ(Manager().GetTerrainTechnique(1).GetCharPtr(), "TerrainShader_General_Low");
}

// Every quad's texture is made on the first start, none on the next; a
// file of the wrong size, or a stale map, makes them again.
TEST_F(MapGroundPassTest, QuadTexturesAreCachedUntilWrongOrStale)
{
    const int quads = static_cast<int>(Manager().GetQuads().size());
    ASSERT_GT(quads, 0);
    // The fixture has already built the map once, with no cached textures to use, so there is one
    // loading line for each quad.
    EXPECT_EQ(CreatedQuadTextures(), quads);
    for (int index = 0; index < quads; ++index)
        EXPECT_TRUE(std::filesystem::exists("map/cache/quad_textures/quad_texture_" + std::to_string(index) + ".dds"));

    CreateWorldAgain();
    EXPECT_EQ(CreatedQuadTextures(), 0);
    // No line was logged, yet the texture is there: it came from the cached file.
    EXPECT_NE(Manager().GetQuads()[0].texture, nullptr);

    const std::uint8_t texel[4] = {};
    // A readable image of 1 x 1 does not have the quad's size, so that one texture is made again
    // and the others are kept.
    ASSERT_TRUE(WriteDdsFile("map/cache/quad_textures/quad_texture_1.dds", 1, 1, texel));
    CreateWorldAgain();
    EXPECT_EQ(CreatedQuadTextures(), 1);

    // Without this time file the whole cache counts as stale, and every texture is made again.
    std::filesystem::remove("map/cache/time");
    CreateWorldAgain();
    EXPECT_EQ(CreatedQuadTextures(), quads);
}

// The file holds, per texel, the tile values of the pixel and of its
// neighbours towards x - 1 and y + 1, the texel (0, 0) two pixels left of
// and above the quad's corner.
TEST_F(MapGroundPassTest, OffsetTexelsHoldTheTileValuesOfThePixelAndItsNeighbours)
{
    const int tileCount = m_map->GetTerrainTextureCount();
    // Repeats the expected rule apart from the code under test: a negative texture index counts as
    // 2, and the division comes before the multiplication.
    const auto tileValue = [&](int x, int y) {
        const CTerrainGraphical* entry = m_map->GetTerrainByColourIndex(m_map->GetTerrainIndexAt(x, y));
        const int index = entry->GetTextureIndex() < 0 ? 2 : entry->GetTextureIndex();
        return 256 / tileCount * index;
    };
    // A land pixel of map column 1.
    std::vector<CPoint<int>> land;
    // The loop leaves out the first and last rows so that the rows above and below the pixel are
    // on the map, and column 1 has a neighbour on its left. Colour indices without a terrain are
    // passed over.
    for (int y = 1; y + 1 < m_map->GetMapHeight() && land.empty(); ++y)
    {
        const CTerrainGraphical* entry = m_map->GetTerrainByColourIndex(m_map->GetTerrainIndexAt(1, y));
        if (entry && !entry->GetTerrain()->IsWater())
            land.push_back({1, y});
    }
    ASSERT_FALSE(land.empty());
    CTerrainQuad quad;
    quad.x = 0;
    quad.y = land.front().y - 3;
    quad.width = 10;
    quad.height = 10;
    CProvinceManager::GrowQuadTextureRect(quad);
    // Just one pixel is handed in, so the value in the texel to its right can only have come from
    // spreading.
    const std::vector<std::uint8_t> texels = Manager().ComputeOffsetTexels(quad, {{land.front()}});
    const CPoint<int> pixel = land.front();
    // The texture starts two pixels before the quad, at x = -2 and five rows above the pixel. That
    // puts the pixel at texel (3, 5) of a texture 14 wide: (5 * 14 + 3) * 4 = 292.
    const std::size_t offset = ((pixel.y - quad.texY) * quad.texWidth + (pixel.x - quad.texX)) * 4;
    const int own = tileValue(pixel.x, pixel.y);
    EXPECT_EQ(texels[offset], own);
    EXPECT_EQ(texels[offset + 1], own);
    EXPECT_EQ(texels[offset + 2], own);
    EXPECT_EQ(texels[offset + 3], tileValue(pixel.x, pixel.y + 1));
    EXPECT_EQ(texels[offset + 4], own) << "spread to the right";
}

TEST(MapGroundOffsetTexture, TileValueSplitsTheByteByTheTileCount)
{
    EXPECT_EQ(CProvinceManager::GetTileValue(3, 4), 192);
    EXPECT_EQ(CProvinceManager::GetTileValue(-1, 4), 128);
    // The division is done first in whole numbers: 256 / 9 = 28, times 8 is 224, where multiplying
    // first would give 227. An index of -1 counts as 2, so 64 * 2 = 128.
    EXPECT_EQ(CProvinceManager::GetTileValue(8, 9), 224);
}

// The land pass draws each visible quad with content once, and the beach
// pass each visible quad's shore, both in the province layout; they leave
// the device blending by source alpha, without culling or mip bias.
TEST_F(MapGroundPassTest, TerrainPassDrawsVisibleQuadsAndRestoresTheStates)
{
    ASSERT_NE(Manager().GetTerrainEffect(), nullptr);
    Options().SetTerrainStyle(1);
    SetHeight(600.0f);
    CNullGraphicsDevice& device = Frame();
    int withContent = 0;
    for (int index : Manager().GetVisibleQuads())
    {
        const CTerrainQuad& quad = Manager().GetQuads()[index];
        // Each quad can add two draws, one for its land and one for its shore. The check for an
        // empty list comes first, because front() of an empty vector is undefined.
        withContent += !quad.terrainIndexLists.empty() && quad.terrainIndexLists.front().HasContent();
        withContent += !quad.shoreIndexLists.empty() && quad.shoreIndexLists.front().HasContent();
    }
    EXPECT_GT(withContent, 0);
    // Counts only draws in the province vertex layout, so draws in other layouts do not disturb
    // the sum.
    const int terrainDraws = static_cast<int>(std::count_if(device.GetDraws().begin(), device.GetDraws().end(),
                                                            [](const CNullGraphicsDevice::CDraw& draw) {
                                                                return draw.layout.stride == kProvinceVertexBytes &&
                                                                       draw.layout.format ==
                                                                           GetProvinceLayout().format;
                                                            }));
    EXPECT_EQ(terrainDraws, withContent);
    // The bias must be back at 0 on both texture stages, or whatever is drawn next would sample
    // other mip levels.
    EXPECT_EQ(Bias(device, 0), 0.0f);
    EXPECT_EQ(Bias(device, 1), 0.0f);
    EXPECT_EQ(device.GetStates().render[kStateCullMode], kCullNone);
    EXPECT_EQ(device.GetStates().render[kStateSrcBlend], kBlendSrcAlpha);
    EXPECT_EQ(device.GetStates().render[kStateDestBlend], kBlendInvSrcAlpha);
}

// The water's clock is the one set; "Time" counts down from it.
TEST_F(MapGroundPassTest, WaterTakesItsTimeFromTheClock)
{
    ASSERT_NE(Manager().GetWaterEffect(), nullptr);
    // A fixed clock makes the result exact: 130 seconds are 30 into the second run of 100, so the
    // effect receives -30.
    Manager().SetClock([] { return 130.0; });
    Frame();
    const CUniformValues& values = Manager().GetWaterEffect()->GetValues();
    ASSERT_EQ(values.count("Time"), 1u);
    EXPECT_FLOAT_EQ(values.at("Time").floats.front(), -30.0f);
    EXPECT_STREQ(Manager().GetWaterEffect()->GetTechnique().GetCharPtr(), "BrelWaterShader_2_0");
    // The option is read again on each draw, so the next frame changes the technique without the
    // effect being loaded anew.
    Options().SetSimpleWater(true);
    Frame();
    EXPECT_STREQ(Manager().GetWaterEffect()->GetTechnique().GetCharPtr(), "WaterShader_1_1");
}
} // namespace

namespace
{
TEST(MapGroundPti, HeightsBelowTheWaterAreRaised)
{
    // The bound is strict: 0.29 is raised to 0.35, while 0.3 itself stays and so ends up lower
    // than the raised heights.
    EXPECT_FLOAT_EQ(CProvinceManager::RaiseShoreHeight(0.29f), 0.35f);
    EXPECT_FLOAT_EQ(CProvinceManager::RaiseShoreHeight(0.0f), 0.35f);
    EXPECT_FLOAT_EQ(CProvinceManager::RaiseShoreHeight(0.3f), 0.3f);
}

// Two squares side by side share an edge; corners nearer than the weld
// distance become one vertex.
TEST(MapGroundPti, SquaresWeldAtSharedCorners)
{
    // Corner 4 repeats corner 3 exactly, and corner 5 lies 0.04 from corner 2, so eight corners
    // become six vertices.
    const std::vector<glm::vec3> corners = {{0, 0.35f, 0}, {0, 0.35f, 1},    {1, 0.35f, 1}, {1, 0.35f, 0},
                                            {1, 0.35f, 0}, {1.04f, 0.35f, 1}, {2, 0.35f, 1}, {2, 0.35f, 0}};
    const std::vector<std::int32_t> squares = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    std::vector<glm::vec3> vertices;
    std::vector<std::uint16_t> indices;
    CProvinceManager::WeldVertices(corners, squares, vertices, indices);
    EXPECT_EQ(vertices.size(), 6u);
    ASSERT_EQ(indices.size(), 12u);
    // Welding changes what the indices point to but not their number or order: entries 6 and 7,
    // the second square's first two corners, now name the vertices of the first square's corners 3
    // and 2.
    EXPECT_EQ(indices[6], indices[4]);
    EXPECT_EQ(indices[7], indices[2]);
}
} // namespace
