#include <gtest/gtest.h>

#include <algorithm>

#include "morvanelib/graphics/texturehandler.h"
#include "source/render/beachmanager.h"
#include "tests/source/render/mapgroundfixture.h"

namespace
{
struct CWaveVertex
{
    float x, y, z;
    float u1, v1;
    float u2, v2;
};

std::array<CWaveVertex, 4> Vertices(const WavePixel& pixel, int t)
{
    std::array<CWaveVertex, 4> vertices{};
    CBeachManager::MakeWaveVertices(pixel, t, 0.0f, 0.0f, &vertices[0].x);
    return vertices;
}

// Every fourth pixel of a quad takes the enlarged first coordinates.
TEST(BeachManagerWaves, EveryFourthPixelTakesTheEnlargedCoordinates)
{
    const WavePixel pixel{10, 20, 0, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int t : {0, 4, 8})
    {
        const std::array<CWaveVertex, 4> vertices = Vertices(pixel, t);
        EXPECT_FLOAT_EQ(vertices[2].u1, 1.1f) << t;
        EXPECT_FLOAT_EQ(vertices[2].v1, 1.1f) << t;
        EXPECT_FLOAT_EQ(vertices[2].u2, 1.0f) << t;
    }
    for (int t : {1, 5, 7})
    {
        const std::array<CWaveVertex, 4> vertices = Vertices(pixel, t);
        EXPECT_FLOAT_EQ(vertices[2].u1, 1.0f) << t;
        EXPECT_FLOAT_EQ(vertices[2].u2, 1.0f) << t;
    }
    const std::array<CWaveVertex, 4> diagonal = Vertices({0, 0, 29, 0.0f, 0.0f, 0.0f, 0.0f}, 0);
    EXPECT_FLOAT_EQ(diagonal[2].u1, 0.6f);
    EXPECT_FLOAT_EQ(diagonal[2].v1, 0.825f);
}

// Kind 5 is of shape 2: corners 0 and 1 move by (a, b), c and d are unused;
// kind 0 moves corner 3 by (c, d).
TEST(BeachManagerWaves, ShapesMoveTheirCornersByTheOffsets)
{
    const WavePixel pixel{10, 20, 5, 0.25f, -0.5f, 3.0f, 4.0f};
    const std::array<CWaveVertex, 4> vertices = Vertices(pixel, 1);
    EXPECT_FLOAT_EQ(vertices[0].x, 10.75f);
    EXPECT_FLOAT_EQ(vertices[0].z, 19.5f);
    EXPECT_FLOAT_EQ(vertices[1].x, 10.75f);
    EXPECT_FLOAT_EQ(vertices[1].z, 19.5f);
    EXPECT_FLOAT_EQ(vertices[2].x, 9.5f);
    EXPECT_FLOAT_EQ(vertices[3].z, 21.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, 0.31f);

    const std::array<CWaveVertex, 4> shape0 = Vertices({0, 0, 0, 1.0f, 2.0f, 3.0f, 4.0f}, 1);
    EXPECT_FLOAT_EQ(shape0[0].x, 0.5f);
    EXPECT_FLOAT_EQ(shape0[1].x, -0.5f);
    EXPECT_FLOAT_EQ(shape0[3].x, 3.5f);
    EXPECT_FLOAT_EQ(shape0[3].z, 4.0f);
}

class BeachManagerTest : public MapGroundTest
{
protected:
    // The beach manager's draws from the camera's view of the quads.
    std::vector<CNullGraphicsDevice::CDraw> DrawWaves(CBeachManager& beaches, const std::deque<int>& quads)
    {
        Device().BeginScene();
        beaches.Draw(Manager(), m_camera, *m_view, quads);
        return Device().GetDraws();
    }
};

// A quad without pixels draws nothing; one of more than 5,000 draws its
// first 5,000, keeping the rest.
TEST_F(BeachManagerTest, QuadsDrawTheirWavesUpToTheSharedIndices)
{
    CBeachManager beaches(*m_graphics, 50, 50, 3, 2);
    for (int index = 0; index < 5003; ++index)
        beaches.AddWavePixel(4, {160, 60, index % 52, 0.0f, 0.0f, 0.0f, 0.0f});
    beaches.AddWavePixel(1, {60, 10, 3, 0.0f, 0.0f, 0.0f, 0.0f});
    beaches.AddWavePixel(6, {0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f});
    beaches.BuildWaveGeometry();
    EXPECT_EQ(beaches.GetWavePixels(4).size(), 5003u);
    EXPECT_FALSE(beaches.GetQuadBuffer(0).HasContent());

    const std::vector<CNullGraphicsDevice::CDraw> draws = DrawWaves(beaches, {0, 1, 4});
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].primitives, 2);
    EXPECT_EQ(draws[1].primitives, 10000);
    EXPECT_EQ(draws[0].layout.stride, CBeachManager::kVertexStride);
}

// Without a mod the gradient is the plain shore alpha.
TEST_F(BeachManagerTest, WithoutAModTheGradientIsTheShoreAlpha)
{
    CBeachManager beaches(*m_graphics, 50, 50, 1, 1);
    const CString name = m_graphics->GetTextureHandler().GetTextureName(beaches.GetShoreGradientTexture());
    EXPECT_GE(name.Find("terrain/shore_alpha.tga", 0), 0) << name.GetCharPtr();
}
} // namespace
