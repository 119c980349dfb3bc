/*
 * Checks the sprite type that fills a rectangle with copies of a 32 x 32 tile. The tests build the
 * tiles for a state and a time, split the resulting vertices into quads with SplitQuads and
 * compare positions and texture coordinates. Others look at the frame choice, at the edges used
 * for hits and at how a large sprite is spread over several draw calls.
 */
#include "morvanelib/graphics/resizeablespritetype.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/morvanelib/graphics/spritetypestest.h"

namespace
{
// A 32 x 32 tile, or four such frames side by side.
class ResizeableSpriteTest : public SpriteTypesTest
{
protected:
    ResizeableSpriteTest()
    {
        WritePicture("tile.tga", 32, 32);
        WritePicture("frames.tga", 128, 32);
    }

    // The extra key goes into the entry as it stands, so a caller can ask for frames, while the 64
    // x 64 size is two tiles each way.
    CResizeableSpriteType& Tiles(const char* picture = "tile.tga", const char* frameKey = "")
    {
        return Type<CResizeableSpriteType>("resizeableSpriteType = { name = \"tiles\" textureFile = " + File(picture) +
                                               " " + frameKey + " size = { x = 64 y = 64 } }",
                                           "tiles");
    }
};

TEST_F(ResizeableSpriteTest, TheStateOrTheTimePicksTheFrame)
{
    CResizeableSpriteType& type = Tiles("frames.tga", "noOfFrames = 4");
    struct Case
    {
        int state;
        float time;
        int frame;
    };
    // State 0 leaves the choice to the time, whose fraction is multiplied by the four frames and
    // rounded down: 1.25 gives 0.25 * 4 = 1 and 0.99 gives 3.96, so 3. State 5 is beyond the four
    // frames and gives 0, although its time alone would give 2.
    const Case cases[] = {{0, 0.5f, 2}, {0, 1.25f, 1}, {0, 0.99f, 3}, {0, 0.0f, 0}, {3, 0.5f, 2}, {5, 0.5f, 0}};
    for (const Case& each : cases)
    {
        EXPECT_EQ(type.GetFrameForState(each.state, each.time), each.frame) << each.state << " " << each.time;
        type.BuildTiles(each.state, each.time);
        // Frames lie side by side, so frame 2 starts at u = 0.5.
        EXPECT_FLOAT_EQ(SplitQuads(type.GetVertices()).front().u0, 0.25f * each.frame);
    }
}

TEST_F(ResizeableSpriteTest, AnimationTimeAloneSetsTheFrameCount)
{
    // noOfFrames is left out here, and the 4 given as animation time becomes the frame count.
    EXPECT_EQ(Tiles("frames.tga", "defaultAnimationTime = 4").GetFrameCount(), 4);
}

TEST_F(ResizeableSpriteTest, AMultipleOfTheTileDrawsWholeTilesOnly)
{
    CResizeableSpriteType& type = Tiles();
    type.BuildTiles(0, 0.0f);
    const std::vector<CTexturedQuad> quads = SplitQuads(type.GetVertices());
    // 64 / 32 leaves no remainder, so there must be no extra column or row of zero width.
    ASSERT_EQ(quads.size(), 4u);
    for (const CTexturedQuad& quad : quads)
    {
        EXPECT_FLOAT_EQ(quad.x1 - quad.x0, 32.0f);
        EXPECT_FLOAT_EQ(quad.ya - quad.yb, 32.0f);
        EXPECT_FLOAT_EQ(quad.u1, 1.0f);
        EXPECT_FLOAT_EQ(quad.vb, 1.0f);
    }
}

TEST_F(ResizeableSpriteTest, TheLastColumnAndRowAreCutToTheSize)
{
    CResizeableSpriteType& type = Tiles();
    // 100 = 3 * 32 + 4 and 70 = 2 * 32 + 6, which makes four columns and three rows.
    type.SetSize(100, 70);
    type.BuildTiles(0, 0.0f);
    const std::vector<CTexturedQuad> quads = SplitQuads(type.GetVertices());
    // Four columns of two whole rows and a cut one, from the top down.
    ASSERT_EQ(quads.size(), 12u);
    for (std::size_t column = 0; column < 4; ++column)
    {
        const CTexturedQuad& first = quads[column * 3];
        const CTexturedQuad& cut = quads[column * 3 + 2];
        EXPECT_FLOAT_EQ(first.x0, 32.0f * column);
        EXPECT_FLOAT_EQ(first.ya, 70.0f);
        EXPECT_FLOAT_EQ(cut.ya, 6.0f);
        EXPECT_FLOAT_EQ(cut.yb, 0.0f);
        // The cut tile shows the matching part of the picture, 6 / 32 of its height, and is not
        // squeezed.
        EXPECT_FLOAT_EQ(cut.vb, 6.0f / 32.0f);
    }
    // Quads are stored column by column, so index 9 is the first row of the fourth column.
    const CTexturedQuad& narrow = quads[9];
    EXPECT_FLOAT_EQ(narrow.x1 - narrow.x0, 4.0f);
    EXPECT_FLOAT_EQ(narrow.u1, 4.0f / 32.0f);
}

TEST_F(ResizeableSpriteTest, BothEdgesAreOutside)
{
    CResizeableSpriteType& type = Tiles();
    const CPoint<int> origin{10, 20};
    EXPECT_FALSE(type.IsInside({10, 40}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({40, 20}, origin, 1.0f));
    // The right edge is at 10 + 64 = 74; x = 73 below is the last pixel inside.
    EXPECT_FALSE(type.IsInside({74, 40}, origin, 1.0f));
    EXPECT_TRUE(type.IsInside({11, 21}, origin, 1.0f));
    EXPECT_TRUE(type.IsInside({73, 83}, origin, 1.0f));
}

TEST_F(ResizeableSpriteTest, ManyTilesAreDrawnInBatches)
{
    CResizeableSpriteType& type = Tiles();
    std::unique_ptr<C2dObject> object(type.CreateInstance(*m_graphics, {1024, 768}));
    EXPECT_EQ(object->GetText(), "animated");
    // The parameter packs the two sides into one int, 16 bits each.
    object->SetParameter(4000 | 4000 << 16);
    EXPECT_EQ(object->GetSize(), (CPoint<short>{4000, 4000}));
    Device().BeginScene();
    object->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    // 125 x 125 tiles of six vertices, at most 10,000 vertices a call.
    int triangles = 0;
    for (const CNullGraphicsDevice::CDraw& draw : Device().GetDraws())
    {
        EXPECT_LE(draw.primitives * 3, CResizeableSpriteType::kBatchVertices);
        triangles += draw.primitives;
    }
    // 125 * 125 * 6 is 93,750 vertices, which needs nine nearly full batches and a smaller tenth.
    // The triangle total then shows that no tile is lost between batches.
    EXPECT_EQ(Device().GetDraws().size(), 10u);
    EXPECT_EQ(triangles, 125 * 125 * 2);
}
} // namespace
