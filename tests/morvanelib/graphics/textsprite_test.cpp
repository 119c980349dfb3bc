/*
 * Creates text sprites on a null device and checks when they hold a rendered texture and how their
 * size and position follow the text. The fixture writes a font definition to a temporary folder
 * and has the graphics object read it, after which the tests make sprites that name that font.
 * Hiding a sprite or losing the device drops its texture; showing it or resetting the device
 * renders it again.
 */
#include "morvanelib/graphics/textsprite.h"

#include <fstream>

#include <gtest/gtest.h>

#include "morvanelib/graphics/d3dxfont.h"
#include "morvanelib/graphics/deviceresources.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// Text sprites in a 16-pixel TrueType font on the null device.
class TextSpriteTest : public NullGraphicsTest
{
protected:
    TextSpriteTest()
    {
        Make();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before ReadTypeFile opens it.
        std::ofstream(m_folder / "fonts.gfx") << "fonts = { font = { name = \"serif_16\" fontName = \"no such face\" "
                                                 "height = 16 } }\n";
        // ASSERT macros can't be used in a constructor, so a failed read is only recorded here and
        // the tests that measure with m_font check it first.
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "fonts.gfx").c_str()));
        m_font = dynamic_cast<CD3DXFont*>(m_graphics->GetFont("serif_16"));
    }

    // Border 4 x 3, left aligned, no maximum size.
    CTextSprite* MakeText(const char* text, const char* font = "serif_16")
    {
        const int values[6] = {0, 0, 4, 3, 0, 0};
        return dynamic_cast<CTextSprite*>(m_graphics->CreateTextObject("tip_text", text, font, "left", values, nullptr));
    }

    CTempDirectory m_folder;
    CD3DXFont* m_font = nullptr;
};

TEST_F(TextSpriteTest, TheTextIsRenderedAtItsMeasureAndAgainAfterHiding)
{
    ASSERT_NE(m_font, nullptr);
    CTextSprite* text = MakeText("Tirana");
    ASSERT_NE(text, nullptr);
    // The border counts on both sides: 2 * 4 = 8 in width and 2 * 3 = 6 in height.
    const CPoint<short> measure{static_cast<short>(m_font->GetTextWidth("Tirana") + 8),
                                static_cast<short>(m_font->GetLineHeight() + 6)};
    ASSERT_NE(text->GetRenderedTexture(), nullptr);
    EXPECT_EQ(text->GetSize(), measure);
    // The texture may be wider than the sprite: a measure of 50 would need 64 texels.
    EXPECT_EQ(text->GetRenderedTexture()->GetWidth(), NextPowerOfTwo(measure.x));
    text->Hide();
    EXPECT_EQ(text->GetRenderedTexture(), nullptr);
    text->Show();
    ASSERT_NE(text->GetRenderedTexture(), nullptr);
    EXPECT_EQ(text->GetSize(), measure);
    text->OnDeviceLost();
    EXPECT_EQ(text->GetRenderedTexture(), nullptr);
    // No Show is needed here, since the sprite was still shown when the device was lost.
    text->OnDeviceReset();
    EXPECT_NE(text->GetRenderedTexture(), nullptr);
}

// The object's origin is its bottom left corner: a text that grows a line
// keeps its top where it was placed.
TEST_F(TextSpriteTest, ANewHeightKeepsTheTopInPlace)
{
    ASSERT_NE(m_font, nullptr);
    CTextSprite* text = MakeText("One line");
    ASSERT_NE(text, nullptr);
    text->SetLocalPosition({10, 20});
    EXPECT_EQ(text->GetPosition(), (CPoint<int>{10, 20}));
    const short oneLine = text->GetSize().y;
    text->SetText("Two\nlines");
    EXPECT_GT(text->GetSize().y, oneLine);
    EXPECT_EQ(text->GetPosition(), (CPoint<int>{10, 20}));
}

TEST_F(TextSpriteTest, AnUnknownFontRendersNothingAndTheGivenSizeStands)
{
    CTextSprite* text = MakeText("Tirana", "no_such_font");
    ASSERT_NE(text, nullptr);
    // Without a font there is no measure to replace this size, so it survives the Show below.
    text->SetOwnSize({50, 12});
    text->Show();
    EXPECT_EQ(text->GetRenderedTexture(), nullptr);
    EXPECT_EQ(text->GetSize(), (CPoint<short>{50, 12}));
}
} // namespace
