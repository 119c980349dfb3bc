/*
 * Checks the small sprite types: progress bars on the screen and in the world, the pie chart type,
 * the tile sprite and the text sprite. A test writes a type entry as text, has it read and loaded
 * through Type, and then usually creates an instance and sets its progress or draws it. Drawing
 * leaves its results in the type, so the tests read the last state, technique and quad from there
 * and not from the instance. The pictures are written in the fixture's constructor, before a type
 * that names them is loaded.
 */
#include "morvanelib/graphics/progressbartype.h"

#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "morvanelib/graphics/piechart.h"
#include "morvanelib/graphics/piecharttype.h"
#include "morvanelib/graphics/textspritetype.h"
#include "morvanelib/graphics/tilespritetype.h"
#include "tests/morvanelib/graphics/spritetypestest.h"
#include "tests/support/fixturepath.h"

namespace
{
// Bars, a pie chart and a tile sprite over pictures of the test's own.
class SmallTypesTest : public SpriteTypesTest
{
protected:
    SmallTypesTest()
    {
        // 100 x 30 is chosen so that neither side is a power of two, which makes the texture
        // scales differ from 1.
        WritePicture("fill.tga", 100, 30);
        WritePicture("back.tga", 100, 30);
        WritePicture("tile.tga", 32, 32);
    }
};

TEST_F(SmallTypesTest, ABackgroundPictureScalesTheBarsCoordinates)
{
    auto& type = Type<CProgressbarType>("progressbartype = { name = \"bar\" size = { x = 100 y = 30 } textureFile1 = " +
                                            File("fill.tga") + " textureFile2 = " + File("back.tga") + " }",
                                        "bar");
    // The scales are the picture's size over the next power of two: 100 / 128 and 30 / 32.
    EXPECT_FLOAT_EQ(type.GetUScale(), 0.78125f);
    EXPECT_FLOAT_EQ(type.GetVScale(), 0.9375f);
    std::unique_ptr<C2dObject> bar(type.CreateInstance(*m_graphics, {1024, 768}));
    bar->SetFrame(100);
    bar->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    // A full bar of 100 hundredths times the u scale gives 0.78125, so the fill ends where the
    // picture does and not at the texture's edge.
    EXPECT_FLOAT_EQ(type.GetLastState(), 0.78125f);
    EXPECT_EQ(type.GetLastTechnique(), "ColorProgress");
    // Along x: vertex 2 is (W, 0) with u at the scale.
    EXPECT_FLOAT_EQ(type.GetQuad()[2].u, 0.78125f);
    EXPECT_FLOAT_EQ(type.GetQuad()[1].v, 0.9375f);
}

TEST_F(SmallTypesTest, ABarWithoutBothTexturesUsesTheColoursAndAVerticalBarTurnsU)
{
    // With just one of the two textures named, the bar falls back to the technique that draws with
    // colours.
    auto& type = Type<CProgressbarType>("progressbartype = { name = \"bar\" size = { x = 20 y = 80 } horizontal = no "
                                        "textureFile1 = " + File("fill.tga") + " }",
                                        "bar");
    std::unique_ptr<C2dObject> bar(type.CreateInstance(*m_graphics, {1024, 768}));
    bar->SetFrame(40);
    bar->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    EXPECT_EQ(type.GetLastTechnique(), "tec0");
    // Progress 40 becomes 40 / 100, with no texture scale applied.
    EXPECT_FLOAT_EQ(type.GetLastState(), 0.4f);
    // Vertex 1 is (0, H): u runs along the bar's y.
    EXPECT_FLOAT_EQ(type.GetQuad()[1].u, 1.0f);
    EXPECT_FLOAT_EQ(type.GetQuad()[2].u, 0.0f);
}

TEST_F(SmallTypesTest, ProgressKeepsSixteenBitsUpToAHundred)
{
    auto& type = Type<CProgressbarType>("progressbartype = { name = \"bar\" size = { x = 100 y = 30 } }", "bar");
    std::unique_ptr<C2dObject> bar(type.CreateInstance(*m_graphics, {1024, 768}));
    // A value above 100 is held at 100. 65537 is 0x10001, whose low 16 bits are 1, so it arrives
    // as 1 and is not held at 100.
    const std::pair<int, short> cases[] = {{250, 100}, {65537, 1}, {37, 37}, {0, 0}};
    for (const auto& [frame, progress] : cases)
    {
        bar->SetFrame(static_cast<short>(frame));
        EXPECT_EQ(bar->GetFrame(), progress) << frame;
        // The layer reads back the same progress as the frame.
        EXPECT_EQ(bar->GetLayer(), progress) << frame;
    }
}

TEST_F(SmallTypesTest, TheBarsEdgesAreOutsideAndATransparentBarIsNeverHit)
{
    auto& type = Type<CProgressbarType>("progressbartype = { name = \"bar\" size = { x = 100 y = 30 } }", "bar");
    // A point has to be strictly within the edges: for this 100 x 30 bar x = 0, x = 100 and y = 30
    // are already outside.
    EXPECT_TRUE(type.IsInside({1, 1}, {0, 0}, 1.0f));
    EXPECT_FALSE(type.IsInside({0, 10}, {0, 0}, 1.0f));
    EXPECT_FALSE(type.IsInside({100, 10}, {0, 0}, 1.0f));
    EXPECT_FALSE(type.IsInside({50, 30}, {0, 0}, 1.0f));
    std::unique_ptr<C2dObject> bar(type.CreateInstance(*m_graphics, {1024, 768}));
    bar->SetScreenPosition({200, 100});
    // HitTest counts from the middle of the 1024 x 768 screen, hence the 512 and 384. Screen point
    // (250, 115) is (50, 15) within the bar.
    EXPECT_EQ(bar->HitTest(250 - 512, 115 - 384), 1.0f);
    EXPECT_EQ(bar->HitTest(200 - 512, 115 - 384), 0.0f);
    // The switch is set on the type and takes effect on an instance that already exists.
    type.SetAlwaysTransparent();
    EXPECT_EQ(bar->HitTest(250 - 512, 115 - 384), 0.0f);
}

TEST_F(SmallTypesTest, AWorldBarStandsOverItsBlackFrameAndKeepsItsProgressAsABarOnTheScreen)
{
    auto& type = Type<CProgressbar3dType>("progressbar3dType = { name = \"bar3d\" size = { x = 100 y = 50 } "
                                          "effectFile = \"" + FixturePath("/../../game/gfx/FX/progressbar.fx") +
                                              "\" }",
                                          "bar3d");
    const std::array<CTexturedVertex, 4>& bar = type.GetBarQuad();
    // Corners are half the size divided by 50: 50 / 50 = 1 across and 25 / 50 = 0.5 up.
    EXPECT_FLOAT_EQ(bar[0].x, -1.0f);
    EXPECT_FLOAT_EQ(bar[0].y, -0.5f);
    EXPECT_FLOAT_EQ(bar[3].x, 1.0f);
    EXPECT_FLOAT_EQ(bar[3].v, 1.0f);
    const std::array<CTexturedVertex, 4>& frame = type.GetFrameQuad();
    // The frame reaches 3 units past the bar on its sides before the division: 50 + 3 = 53 and 25
    // + 3 = 28.
    EXPECT_FLOAT_EQ(frame[0].x, -53.0f / 50.0f);
    EXPECT_FLOAT_EQ(frame[3].y, 28.0f / 50.0f);
    EXPECT_FLOAT_EQ(frame[0].z, 0.01f);

    std::unique_ptr<C3dObject> object(type.CreateInstance(*m_graphics));
    // The world bar takes its progress through SetLayer and gives it back through GetFrame. The 40
    // must stay last, because the draw below expects a state of 0.4.
    const std::pair<int, short> cases[] = {{250, 100}, {65537, 1}, {40, 40}};
    for (const auto& [value, progress] : cases)
    {
        object->SetLayer(static_cast<short>(value));
        EXPECT_EQ(object->GetFrame(), progress) << value;
    }
    Device().BeginScene();
    object->Draw(*m_graphics, Device(), glm::mat4(1.0f), 0.0f, 0, 0);
    EXPECT_FLOAT_EQ(type.GetLastState(), 0.4f);
    EXPECT_EQ(Device().GetDraws().size(), 2u) << "the bar, then its frame";
    Device().EndScene();
}

TEST_F(SmallTypesTest, APieChartTakesItsSizeBothWays)
{
    auto& type = Type<CPieChartType>("PieChartType = { name = \"pie\" size = 120 }", "pie");
    std::unique_ptr<C2dObject> chart(type.CreateInstance(*m_graphics, {1024, 768}));
    ASSERT_NE(dynamic_cast<CPieChart*>(chart.get()), nullptr);
    // The type's single size number serves as both width and height.
    EXPECT_EQ(chart->GetOwnSize(), (CPoint<short>{120, 120}));
}

TEST_F(SmallTypesTest, ATileSpriteRepeatsWholeTextures)
{
    auto& type = Type<CTileSpriteType>("tileSpriteType = { name = \"tile\" size = { x = 100 y = 64 } textureFile = " +
                                           File("tile.tga") + " }",
                                       "tile");
    std::unique_ptr<C2dObject> tile(type.CreateInstance(*m_graphics, {1024, 768}));
    tile->Show();
    type.RebuildQuad();
    const auto& quad = type.GetQuad();
    // Written A, B, D, C.
    EXPECT_FLOAT_EQ(quad[0].v, 2.0f);
    // 100 / 32 is 3.125, but whole repeats are wanted, so u ends at 3 and the three tiles are
    // stretched over the full 100.
    EXPECT_FLOAT_EQ(quad[3].u, 3.0f);
    EXPECT_FLOAT_EQ(quad[3].x, 100.0f);
    EXPECT_FLOAT_EQ(quad[1].y, 64.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 32.0f);
    tile->Hide();
}

TEST_F(SmallTypesTest, ATextSpriteTypeLoadsOnlyWhatItsKeysAskFor)
{
    auto& plain = Type<CTextSpriteType>("textSpriteType = { name = \"plain\" textureFile = " + File("tile.tga") + " }",
                                        "plain");
    EXPECT_EQ(plain.GetFrameCount(), 1);
    EXPECT_FLOAT_EQ(plain.GetDefaultAnimationTime(), 1.0f);
    EXPECT_EQ(plain.GetButtonEffect(), 0);
    // Without norefcount, Load takes no texture, so the slot stays at -1.
    EXPECT_EQ(plain.GetTextureSlot(), -1);
    auto& kept = Type<CTextSpriteType>("textSpriteType = { name = \"kept\" norefcount = yes noOfFrames = 2 "
                                       "clicksound = \"click\" textureFile = " + File("tile.tga") + " }",
                                       "kept");
    EXPECT_EQ(kept.GetFrameCount(), 2);
    EXPECT_EQ(kept.GetClickSound(), "click");
    // The slot is kept in a local because the type forgets it on Unload, and the handler's count
    // is looked up by it afterwards.
    const int slot = kept.GetTextureSlot();
    ASSERT_GE(slot, 0);
    kept.Unload(*m_graphics);
    EXPECT_EQ(kept.GetTextureSlot(), -1);
    EXPECT_EQ(m_graphics->GetTextureHandler().GetReferenceCount(slot), 0);
}
} // namespace
