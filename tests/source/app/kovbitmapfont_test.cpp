/*
 * Checks the pictures that the game's font puts into running text: unit counters, tooltip icons
 * and flags. One case draws through the real game graphics on a device that only records, then
 * counts the draws and looks at the device's state. The others need no device and check corner
 * positions and texture coordinates computed from plain numbers.
 */
#include "source/app/kovbitmapfont.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "source/app/kovgraphics.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/support/fixturepath.h"

namespace
{
// The game graphics on the null device over the sample's types, in the
// sample game's folder.
class KovBitmapFontTest : public NullGraphicsTest
{
protected:
    // The old folder is saved before anything else, and the switch to the game folder must precede
    // ReadTypeFile, whose path is relative. The font refers to the graphics, so it is made last.
    KovBitmapFontTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        m_graphics = std::make_unique<CKovGraphics>(std::move(m_ownedSystem), m_settings);
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        m_font = std::make_unique<CKovBitmapFont>(static_cast<CKovGraphics&>(*m_graphics));
    }
    // The font goes before the graphics it refers to. The folder is put back last, because the
    // working directory is shared by all tests of the process.
    ~KovBitmapFontTest() override
    {
        m_font.reset();
        m_graphics.reset();
        std::filesystem::current_path(m_previous);
    }

    std::filesystem::path m_previous;
    std::unique_ptr<CKovBitmapFont> m_font;
};

TEST_F(KovBitmapFontTest, ACounterOfAKnownTypeDrawsAndAnUnknownOneLeavesEverythingAlone)
{
    CGraphicsDevice& device = *m_graphics->GetDevice();
    // Point filtering serves as a marker: it must still be set after the unknown name and again
    // after a real draw.
    device.SetTextureStageState(0, kStageMinFilter, kFilterPoint);
    device.BeginScene();
    m_font->DrawNamedIcon("no_such_unit", 10.0f, 20.0f);
    EXPECT_TRUE(Device().GetDraws().empty());
    EXPECT_EQ(device.GetStates().stages[0][kStageMinFilter], static_cast<std::uint32_t>(kFilterPoint));
    m_font->DrawNamedIcon("infantry_brigade", 10.0f, 20.0f);
    ASSERT_EQ(Device().GetDraws().size(), 1u);
    EXPECT_NE(Device().GetDraws()[0].texture, nullptr);
    EXPECT_EQ(device.GetStates().stages[0][kStageMinFilter], static_cast<std::uint32_t>(kFilterPoint));
    // The tooltip icons came with the first inline picture.
    ASSERT_NE(m_font->GetIcons(), nullptr);
    EXPECT_EQ(m_font->GetIcons()[0].frames, 4);
    EXPECT_EQ(m_font->GetIcons()[0].frameWidth, 16);
    m_font->DrawIcon(0, 30.0f, 20.0f, 2);
    EXPECT_EQ(Device().GetDraws().size(), 2u);
    device.EndScene();
}

TEST(KovBitmapFontIcons, FramesCutTheIconAndTheLastEdgeStopsAtThePicture)
{
    // A 64-pixel picture of four frames in a 64-wide texture.
    const CKovBitmapFont::CIcon icon{-1, 4, 1.0f, 1.0f, 16, 16};
    // Four frames take 0.25 of the width each, so frame 3 runs from 3 * 0.25 = 0.75 to 1.0. Frames
    // count from 0, which makes 3 the last one.
    const CKovBitmapFont::CQuad third = CKovBitmapFont::MakeIconQuad(icon, 100.0f, 50.0f, 3);
    EXPECT_FLOAT_EQ(third[0].u, 0.75f);
    EXPECT_FLOAT_EQ(third[2].u, 1.0f);
    // Frame 4 is past the end: it starts at 1.0, and its right edge, by the same sum 1.25, is held
    // at 1.0.
    const CKovBitmapFont::CQuad fourth = CKovBitmapFont::MakeIconQuad(icon, 100.0f, 50.0f, 4);
    EXPECT_FLOAT_EQ(fourth[0].u, 1.0f);
    EXPECT_FLOAT_EQ(fourth[2].u, 1.0f);
    // Corners: the pen, then down the height and across one frame.
    EXPECT_FLOAT_EQ(third[0].x, 100.0f);
    EXPECT_FLOAT_EQ(third[1].y, 34.0f);
    EXPECT_FLOAT_EQ(third[2].x, 116.0f);
    EXPECT_FLOAT_EQ(third[1].v, 1.0f);
}

TEST(KovBitmapFontIcons, AFlagShowsOneCellOfTheAtlas)
{
    // With 4 columns and 8 rows a cell is 0.25 wide and 0.125 high, so it ends at 0.25 + 0.25 =
    // 0.5 and 0.5 + 0.125 = 0.625. On the screen the flag starts 3 above the pen, at 40 - 3 = 37,
    // and is 11 high and 23 wide.
    const CKovBitmapFont::CQuad flag = CKovBitmapFont::MakeFlagQuad(10.0f, 40.0f, {0.25f, 0.5f}, {4, 8});
    EXPECT_FLOAT_EQ(flag[0].u, 0.25f);
    EXPECT_FLOAT_EQ(flag[0].v, 0.5f);
    EXPECT_FLOAT_EQ(flag[2].u, 0.5f);
    EXPECT_FLOAT_EQ(flag[2].v, 0.625f);
    EXPECT_FLOAT_EQ(flag[0].y, 37.0f);
    EXPECT_FLOAT_EQ(flag[1].y, 26.0f);
    EXPECT_FLOAT_EQ(flag[2].x, 33.0f);
}
} // namespace
