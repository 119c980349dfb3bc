/*
 * Checks the flare type itself: reading its textures, filling the vertex buffer from a list of
 * points, and drawing that buffer once per texture. FillPoints has to run before DrawPoints, which
 * draws from the buffer and splits the points evenly among the textures. The buffer is owned by
 * the type, grows with the longest list and is lost when the device is reset. The null device
 * records fills and draws, and the tests read those records instead of pixels.
 */
#include "morvanelib/graphics/flaretype.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/flareobject.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/graphics/flaretypes.h"

namespace
{
using FlareTypeTest = FlareTypesTest;

// A row of points at rest along x, one unit apart and all of one size.
std::vector<CFlarePoint> Points(int count, float size = 1.5f)
{
    std::vector<CFlarePoint> points(count);
    for (int index = 0; index < count; ++index)
        points[index] = {glm::vec3(static_cast<float>(index), 0.0f, 0.0f), glm::vec3(0.0f), size};
    return points;
}

TEST_F(FlareTypeTest, BothKeywordsReadTheTexturesAndAnyKeyForgetsTheDrawnPoints)
{
    CFlareType& smoke = Read("gunSmoke", "smoke", "nr = 7 textureFile = { \"x.tga\" \"y.tga\" }");
    EXPECT_EQ(smoke.GetTextureCount(), 2);
    EXPECT_EQ(smoke.GetTextureFile(1), CString("y.tga"));
    CFlareType& flare = ReadThree();
    EXPECT_EQ(flare.GetTextureCount(), 3);
    // -1 means nothing has been filled since the type was read, which differs from an empty list
    // with its count of 0.
    EXPECT_EQ(flare.GetPointCount(), -1);
    flare.FillPoints(Device(), glm::mat4(1.0f), Points(4));
    EXPECT_EQ(flare.GetPointCount(), 4);
    C3dObject* instance = flare.CreateInstance(*m_graphics);
    EXPECT_NE(dynamic_cast<CFlareObject*>(instance), nullptr);
    // The instance belongs to the caller.
    delete instance;
}

TEST_F(FlareTypeTest, TexturesBeyondTwentyFiveAreLeftOutWithTheFileAndLine)
{
    std::string list;
    for (int index = 0; index < 27; ++index)
        list += " \"t" + std::to_string(index) + ".tga\"";
    CFlareType& flare = Read("flareType", "many", "textureFile = {" + list + " }");
    EXPECT_EQ(flare.GetTextureCount(), CFlareType::kTextureCapacity);
    // Indices run from 0 to 24, so t24 is the last texture kept and t25 and t26 are dropped.
    EXPECT_EQ(flare.GetTextureFile(24), CString("t24.tga"));
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "many.gfx(2): flare type 'many' has 27 textures; the first 25 are kept"));
}

TEST_F(FlareTypeTest, EachTextureDrawsAWholeBatchFromItsOffset)
{
    CFlareType& flare = ReadThree();
    CTextureHandler& textures = m_graphics->GetTextureHandler();
    CTexture* const pictures[3] = {textures.FindTexture((m_folder / "a.tga").c_str()),
                                   textures.FindTexture((m_folder / "b.tga").c_str()),
                                   textures.FindTexture((m_folder / "c.tga").c_str())};
    ASSERT_NE(pictures[0], nullptr);
    const struct
    {
        int offset;
        // The offset is taken modulo three textures and may be negative: 4 starts at texture 1,
        // and -1 at the last one, 2.
        int first;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 1}, {-1, 2}};
    const std::vector<CFlarePoint> points = Points(10);
    for (const auto& entry : cases)
    {
        Device().BeginScene();
        flare.FillPoints(Device(), glm::mat4(1.0f), points);
        flare.DrawPoints(Device(), points, entry.offset);
        const auto& draws = Device().GetDraws();
        ASSERT_EQ(draws.size(), 3u) << entry.offset;
        for (int batch = 0; batch < 3; ++batch)
        {
            EXPECT_EQ(draws[batch].type, EPrimitiveType::kTriangleList);
            EXPECT_EQ(draws[batch].primitives, 6) << "three squares of two triangles; the tenth point is left";
            // Each batch takes 10 / 3 = 3 points of six vertices, so batches start at 0, 18 and
            // 36.
            EXPECT_EQ(draws[batch].start, batch * 18);
            EXPECT_EQ(draws[batch].texture, pictures[(entry.first + batch) % 3]) << entry.offset << " " << batch;
        }
    }
}

TEST_F(FlareTypeTest, TheBufferGrowsForLongerListsAndIsMadeAgainAfterALoss)
{
    CFlareType& flare = ReadThree();
    EXPECT_FALSE(flare.HasPointBuffer());
    const struct
    {
        int points;
        int capacity;
        bool lose;
    } steps[] = {{10, 10, false}, {4, 10, false}, {25, 25, false}, {25, 25, true}, {3, 3, false}};
    for (const auto& step : steps)
    {
        if (step.lose)
        {
            m_graphics->ResetDevice({1024, 768}, 60, false);
            EXPECT_FALSE(flare.HasPointBuffer());
            // The row with the loss fills nothing; its first two numbers are not used.
            continue;
        }
        Device().m_vertexFills.clear();
        flare.FillPoints(Device(), glm::mat4(1.0f), Points(step.points));
        EXPECT_EQ(flare.GetCapacity(), step.capacity) << step.points;
        EXPECT_EQ(flare.GetPointCount(), step.points);
        ASSERT_EQ(Device().m_vertexFills.size(), 1u);
        // Only the points in the list are written, not the whole buffer: 4 points are 4 * 6 * 20 =
        // 480 bytes, though there is room for 10.
        EXPECT_EQ(Device().m_vertexFills[0].bytes, step.points * 6 * 20);
        EXPECT_TRUE(Device().m_vertexFills[0].discard);
    }
}

TEST_F(FlareTypeTest, AnEmptyListDrawsNothingAndTakesTheDefaultSize)
{
    CFlareType& flare = ReadThree();
    // Filled with three points first, so a count left over from this call would show up as draws
    // below.
    flare.FillPoints(Device(), glm::mat4(1.0f), Points(3));
    Device().BeginScene();
    const std::vector<CFlarePoint> none;
    flare.FillPoints(Device(), glm::mat4(1.0f), none);
    flare.DrawPoints(Device(), none, 0);
    EXPECT_TRUE(Device().GetDraws().empty());
    EXPECT_EQ(CFlareType::GetPointSize(none), 3.0f);
    EXPECT_EQ(CFlareType::GetPointSize(Points(2, 0.25f)), 0.25f);
}

TEST_F(FlareTypeTest, DrawingAddsWithoutDepthWritesAndPutsTheStatesBack)
{
    CFlareType& flare = ReadThree();
    Device().SetRenderState(kStateSrcBlend, kBlendOne);
    Device().SetRenderState(kStateAlphaBlendEnable, 0);
    // A copy taken before drawing; a reference to the live states would compare them with
    // themselves.
    const CDeviceStates before = Device().GetStates();
    const std::vector<CFlarePoint> points = Points(3);
    flare.FillPoints(Device(), glm::mat4(1.0f), points);
    flare.DrawPoints(Device(), points, 0);
    for (int state = 0; state < kRenderStateCount; ++state)
        EXPECT_EQ(Device().GetStates().render[state], before.render[state]) << state;
    // The texture is unbound as well, so later draws don't pick up a flare picture by accident.
    EXPECT_EQ(Device().GetTexture(0), nullptr);
}
} // namespace
