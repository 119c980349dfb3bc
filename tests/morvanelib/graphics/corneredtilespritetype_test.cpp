/*
 * Checks how a bordered picture is cut into quads, which frame of it a state shows, and how
 * objects sharing one type keep their own size and place. Each test reads a type from script text,
 * sets a size, calls Build and splits the resulting vertices back into quads. Build works on the
 * size last set, so SetSize has to come first. The vertices and the drawn size live in the type,
 * not the object, so they describe whichever object was drawn last.
 */
#include "morvanelib/graphics/corneredtilespritetype.h"

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/spritetypestest.h"

namespace
{
// A 64 x 64 frame with borders of 16, or four such frames side by side.
class CorneredTileTest : public SpriteTypesTest
{
protected:
    CorneredTileTest()
    {
        WritePicture("frame.tga", 64, 64);
        WritePicture("states.tga", 256, 64);
    }

    CCorneredTileSpriteType& Frame(const char* picture = "frame.tga", int frames = 1)
    {
        return Type<CCorneredTileSpriteType>("corneredTileSpriteType = { name = \"frame\" textureFile = " +
                                                 File(picture) + " noOfFrames = " + std::to_string(frames) +
                                                 " size = { x = 100 y = 64 } borderSize = { x = 16 y = 16 } }",
                                             "frame");
    }

    // The quads of the top edge between the corners, in order.
    static std::vector<CTexturedQuad> TopEdge(const CCorneredTileSpriteType& type)
    {
        std::vector<CTexturedQuad> edge;
        for (const CTexturedQuad& quad : SplitQuads(type.GetVertices()))
        {
            // Y runs downwards as negative numbers, so the top border spans 0 to -16. The x limits
            // drop the two corner quads, which share that band: at width 200 only quads between 16
            // and 184 stay.
            if (quad.ya == 0.0f && quad.yb == -16.0f && quad.x0 >= 16.0f && quad.x1 <= type.GetDrawnSize().x - 16)
                edge.push_back(quad);
        }
        return edge;
    }
};

TEST_F(CorneredTileTest, TheTopEdgeRepeatsTheMiddleStripAndCutsTheLastRepeat)
{
    CCorneredTileSpriteType& type = Frame();
    // Between the corners lie 200 - 2 * 16 = 168 pixels, which is five repeats of 32 and a rest of
    // 8. Whole repeats start one texel inside the middle strip, at 17, while the cut one starts at
    // 16 and ends at 16 + 8 = 24.
    type.SetSize(200, 64);
    type.Build(0);
    const std::vector<CTexturedQuad> edge = TopEdge(type);
    ASSERT_EQ(edge.size(), 6u);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_FLOAT_EQ(edge[k].x0, 16.0f + 32.0f * k);
        EXPECT_FLOAT_EQ(edge[k].x1, 48.0f + 32.0f * k);
        EXPECT_FLOAT_EQ(edge[k].u0, 17.0f / 64.0f);
        EXPECT_FLOAT_EQ(edge[k].u1, 48.0f / 64.0f);
    }
    EXPECT_FLOAT_EQ(edge[5].x0, 176.0f);
    EXPECT_FLOAT_EQ(edge[5].x1, 184.0f);
    EXPECT_FLOAT_EQ(edge[5].u0, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(edge[5].u1, 24.0f / 64.0f);
}

TEST_F(CorneredTileTest, EdgeRepeatsFollowTheWidth)
{
    struct Case
    {
        int width;
        std::size_t topQuads;
    };
    // 2 * 16 + 3 * 32 gives three whole repeats; narrower than the texture none.
    const Case cases[] = {{128, 3}, {130, 4}, {64, 1}, {63, 0}, {50, 0}};
    CCorneredTileSpriteType& type = Frame();
    for (const Case& each : cases)
    {
        // At 130 the inner 98 pixels are 3 * 32 + 2, so a fourth, cut quad appears. At 63 there
        // are still 31 pixels between the corners, yet no edge quad is built: the limit is the
        // full texture width of 64, not the space left over.
        type.SetSize(each.width, 64);
        type.Build(0);
        EXPECT_EQ(TopEdge(type).size(), each.topQuads) << each.width;
    }
}

TEST_F(CorneredTileTest, ANarrowFrameKeepsCornersSidesAndCentre)
{
    CCorneredTileSpriteType& type = Frame();
    // Width 50 is below the texture's 64, so top and bottom edges drop out while the height of 100
    // still gives side quads; 13 quads remain.
    type.SetSize(50, 100);
    type.Build(0);
    // Four corners; sides and centre of two whole rows and a cut one (100 - 32 = 2 * 32 + 4);
    // the centre one cut column of 18 pixels per row.
    EXPECT_EQ(SplitQuads(type.GetVertices()).size(), 4u + 3u + 3u + 3u);
}

TEST_F(CorneredTileTest, StatesPickFramesAndPastTheLastTheFirst)
{
    CCorneredTileSpriteType& type = Frame("states.tga", 4);
    // States count from 1 and frames from 0, with state 0 also giving the first frame. State 4
    // gives frame 3, whose u starts at 3 * 0.25 = 0.75; state 5 is past the four frames and falls
    // back to 0.
    const int expected[][2] = {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 0}, {6, 0}};
    for (const auto& [state, frame] : expected)
    {
        EXPECT_EQ(type.GetFrameForState(state), frame) << state;
        type.Build(state);
        // The top left corner starts at the frame's u.
        EXPECT_FLOAT_EQ(SplitQuads(type.GetVertices()).front().u0, 0.25f * frame) << state;
    }
}

TEST_F(CorneredTileTest, BothEdgesOfTheFrameAreInside)
{
    CCorneredTileSpriteType& type = Frame();
    type.SetSize(100, 40);
    const CPoint<int> origin{10, 20};
    EXPECT_TRUE(type.IsInside({10, 20}, origin, 1.0f));
    // Size 100 x 40 from (10, 20) ends at (110, 60), and that far corner still counts, so the hit
    // area is one pixel wider and higher than the size.
    EXPECT_TRUE(type.IsInside({110, 60}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({111, 30}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({50, 61}, origin, 1.0f));
    EXPECT_FALSE(type.IsInside({9, 30}, origin, 1.0f));
}

TEST_F(CorneredTileTest, OnlyANewSizeOrStateBuildsAgain)
{
    CCorneredTileSpriteType& type = Frame();
    std::unique_ptr<C2dObject> object(type.CreateInstance(*m_graphics, {1024, 768}));
    object->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    const int builds = type.GetBuildCount();
    object->Draw(*m_graphics, Device(), glm::mat4(1.0f), 5.0f, 0, 0);
    EXPECT_EQ(type.GetBuildCount(), builds);
    // The fifth argument is the state. This picture has a single frame, so state 3 shows nothing
    // new, but the build is keyed on the state number and runs again all the same.
    object->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 3, 0);
    EXPECT_EQ(type.GetBuildCount(), builds + 1);
    // Negative sizes are clamped to zero instead of reaching the build as they are.
    type.SetSize(-5, -1);
    EXPECT_EQ(type.GetDrawnSize(), (CPoint<int>{0, 0}));
}

TEST_F(CorneredTileTest, EachObjectDrawsAtItsOwnSize)
{
    CCorneredTileSpriteType& type = Frame();
    std::unique_ptr<C2dObject> wide(type.CreateInstance(*m_graphics, {1024, 768}));
    std::unique_ptr<C2dObject> tall(type.CreateInstance(*m_graphics, {1024, 768}));
    EXPECT_EQ(wide->GetSize(), (CPoint<short>{100, 64}));
    // Width sits in the low 16 bits and height in the high ones; the shift binds tighter than the
    // or, so no brackets are needed.
    wide->SetParameter(200 | 50 << 16);
    tall->SetParameter(80 | 300 << 16);
    EXPECT_EQ(wide->GetSize(), (CPoint<short>{200, 50}));
    wide->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    EXPECT_EQ(type.GetDrawnSize(), (CPoint<int>{200, 50}));
    tall->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    EXPECT_EQ(type.GetDrawnSize(), (CPoint<int>{80, 300}));
    float lowest = 0.0f;
    for (const CTexturedVertex& vertex : type.GetVertices())
        lowest = std::min(lowest, vertex.y);
    // The type's vertices now belong to the tall object, drawn last, so the lowest one lies at its
    // height of 300 and not at 50.
    EXPECT_FLOAT_EQ(lowest, -300.0f);
}

TEST_F(CorneredTileTest, AnObjectIsPlacedAndHitByItsTopLeftCorner)
{
    CCorneredTileSpriteType& type = Frame();
    std::unique_ptr<C2dObject> object(type.CreateInstance(*m_graphics, {1024, 768}));
    object->SetParameter(100 | 40 << 16);
    object->SetLocalPosition({200, 100});
    // Screen position and hit test are checked after the world matrix is set; here it is simply
    // the local one, as the object stands alone.
    object->SetWorldMatrix(object->GetLocalMatrix());
    EXPECT_EQ(object->GetScreenPosition(), (CPoint<float>{200.0f, 100.0f}));
    // The hit test counts from the screen's centre.
    EXPECT_NE(object->HitTest(200 - 512, 100 - 384), 0.0f);
    // The far corner is (200 + 100, 100 + 40) = (300, 140), again inclusive, so x = 301 is the
    // first miss.
    EXPECT_NE(object->HitTest(300 - 512, 140 - 384), 0.0f);
    EXPECT_EQ(object->HitTest(301 - 512, 140 - 384), 0.0f);
}

TEST_F(CorneredTileTest, AFrameTooLargeForTheBufferIsCutAndLoggedOnce)
{
    CCorneredTileSpriteType& type = Frame();
    // The centre alone would need (4000 - 32) / 32 = 124 repeats each way, or 15376 quads. The
    // second build uses another state, so it meets the same limit again without adding a second
    // log line.
    type.SetSize(4000, 4000);
    type.Build(0);
    type.Build(1);
    EXPECT_LE(type.GetVertices().size(), static_cast<std::size_t>(CCorneredTileSpriteType::kMaxBuiltVertices));
    EXPECT_EQ(m_log.GetLines(LOG_MORVANE_ERROR).size(), 1u);
}

TEST_F(CorneredTileTest, BordersAsWideAsTheTextureLeaveNoMiddle)
{
    auto& type = Type<CCorneredTileSpriteType>("corneredTileSpriteType = { name = \"thick\" textureFile = " +
                                                   File("frame.tga") + " borderSize = { x = 32 y = 40 } }",
                                               "thick");
    // The borders leave 64 - 2 * 32 = 0 texels across and 64 - 2 * 40 = -16 down. With no strip to
    // repeat, no number of steps could fill the 300 x 200 frame, so just the corners are built.
    type.SetSize(300, 200);
    type.Build(0);
    EXPECT_EQ(SplitQuads(type.GetVertices()).size(), 4u);
}
} // namespace
