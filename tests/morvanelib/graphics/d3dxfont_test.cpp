/*
 * Checks a font read from a type file: its colour stack, its text measuring, line breaking and
 * shortening, and the textures it renders text into. The fixture brings up the null graphics,
 * writes a one-font file, reads it and keeps the font it finds. Expected sizes are built from the
 * font's own measurements rather than fixed pixel counts, so the tests don't hang on the metrics
 * of the face in use. The last test needs no font and calls the character set and code page
 * functions directly.
 */
#include "morvanelib/graphics/d3dxfont.h"

#include <fstream>

#include <gtest/gtest.h>

#include "morvanelib/graphics/codepage.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// A 16-pixel font whose face is not in the game: DejaVu Sans stands in.
class D3DXFontTest : public NullGraphicsTest
{
protected:
    D3DXFontTest()
    {
        Make();
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before ReadTypeFile opens it.
        std::ofstream(m_folder / "fonts.gfx") << "fonts = { font = { name = \"serif_16\" fontName = \"no such face\" "
                                                 "height = 16 charSet = \"ANSI\" color = 4286578943 } }\n";
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and can't be
        // used in a constructor. The tests therefore check m_font themselves before using it.
        EXPECT_TRUE(m_graphics->ReadTypeFile((m_folder / "fonts.gfx").c_str()));
        m_font = dynamic_cast<CD3DXFont*>(m_graphics->GetFont("serif_16"));
    }

    CTempDirectory m_folder;
    CD3DXFont* m_font = nullptr;
};

TEST_F(D3DXFontTest, TheFileColourUnpacksAndPushPopRestoresIt)
{
    ASSERT_NE(m_font, nullptr);
    EXPECT_EQ(m_font->GetHeight(), 16);
    // The number in the file is 0xFF8000FF, read from the top byte down as alpha 255, red 128,
    // green 0 and blue 255.
    const CColor read = m_font->GetColor();
    EXPECT_FLOAT_EQ(read.GetRed(), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(read.GetGreen(), 0.0f);
    EXPECT_FLOAT_EQ(read.GetBlue(), 1.0f);
    EXPECT_FLOAT_EQ(read.GetAlpha(), 1.0f);
    m_font->PushColor(CColor(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_FLOAT_EQ(m_font->GetColor().GetGreen(), 1.0f);
    // Colours are kept as whole bytes: 0.5 * 255 = 127.5 is cut to 127, so a pushed colour doesn't
    // come back exactly.
    EXPECT_FLOAT_EQ(m_font->GetColor().GetAlpha(), 127.0f / 255.0f);
    m_font->PopColor();
    EXPECT_FLOAT_EQ(m_font->GetColor().GetRed(), 128.0f / 255.0f);
}

TEST_F(D3DXFontTest, MeasuringCountsTrailingSpacesAndEmptyTextsAreNothing)
{
    ASSERT_NE(m_font, nullptr);
    EXPECT_GT(m_font->GetTextWidth("Army"), 0);
    EXPECT_GT(m_font->GetTextWidth("Army  "), m_font->GetTextWidth("Army"));
    EXPECT_EQ(m_font->GetTextWidth(""), 0);
    EXPECT_EQ(m_font->GetTextHeight(""), 0);
    EXPECT_EQ(m_font->GetTextHeight("A\nB"), 2 * m_font->GetTextHeight("A"));
    // An empty text gives a zero box; the border of 2 is not added to it.
    EXPECT_EQ(m_font->MeasureTextBox("", 100, 100, {2, 2}), (CPoint<short>{}));
    EXPECT_EQ(m_font->GetCharWidth(), m_font->GetTextWidth("O"));
}

TEST_F(D3DXFontTest, LinesBreakBetweenWordsAtTheWidth)
{
    ASSERT_NE(m_font, nullptr);
    const int word = m_font->GetTextWidth("Division");
    // Two and a half words of room take two words and the space between them, but not a third. The
    // space at the break belongs to neither line, as the expected texts show.
    const CD3DXFont::CLines lines = m_font->BreakLines("Division Division Division", 2 * word + word / 2);
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(lines.lines[0], "Division Division");
    EXPECT_EQ(lines.lines[1], "Division");
    EXPECT_EQ(lines.height, 2 * m_font->GetLineHeight());
    // A word wider than the width keeps a line of its own.
    EXPECT_EQ(m_font->BreakLines("Division", 4).lines.size(), 1u);
}

TEST_F(D3DXFontTest, FitTextCutsWithDotsOnlyWhatDoesNotFit)
{
    ASSERT_NE(m_font, nullptr);
    const CString shortText("Rome");
    EXPECT_EQ(m_font->FitText(shortText, 200, 30, {2, 2}), shortText);
    const CString longText("The Royal Italian Army marches on the capital of Albania");
    const CString fitted = m_font->FitText(longText, 200, 30, {2, 2});
    ASSERT_LT(fitted.GetLength(), longText.GetLength());
    EXPECT_EQ(CString(fitted.GetCharPtr() + fitted.GetLength() - 3), "...");
    // The border of 2 is taken off above and below, which leaves 30 - 2 * 2 = 26 pixels of height
    // for the text.
    EXPECT_LE(m_font->MeasureTextBox(fitted, 200, 30, {2, 2}).y, 26);
}

TEST_F(D3DXFontTest, ATextTextureFitsTheTextOrTheFixedBox)
{
    ASSERT_NE(m_font, nullptr);
    CTextTextureRequest request;
    request.text = "Tirana";
    request.border = {4, 3};
    CTextTextureResult result;
    std::unique_ptr<CTexture> texture = m_font->RenderTextToTexture(nullptr, request, result);
    ASSERT_NE(texture, nullptr);
    // A box fitted to its text adds the border on both sides: 2 * 4 across and 2 * 3 down. The
    // texture then rounds each side up to a power of two.
    const CPoint<int> content{m_font->GetTextWidth("Tirana") + 8, m_font->GetLineHeight() + 6};
    EXPECT_EQ(result.boxSize, content);
    EXPECT_EQ(result.textureSize, (CPoint<int>{NextPowerOfTwo(content.x), NextPowerOfTwo(content.y)}));
    EXPECT_EQ(texture->GetWidth(), result.textureSize.x);

    // With a fixed box the border comes off once per axis: 100 - 4 = 96 and 40 - 3 = 37, rounded
    // up to 128 x 64. The old texture is moved into the call, so the returned pointer is the one
    // to keep.
    request.maxWidth = 100;
    request.boxHeight = 40;
    CTexture* reused = texture.get();
    texture = m_font->RenderTextToTexture(std::move(texture), request, result);
    EXPECT_EQ(result.boxSize, (CPoint<int>{96, 37}));
    EXPECT_EQ(result.textureSize, (CPoint<int>{128, 64}));
    EXPECT_NE(texture.get(), reused);
    // The same size again keeps the texture.
    reused = texture.get();
    texture = m_font->RenderTextToTexture(std::move(texture), request, result);
    EXPECT_EQ(texture.get(), reused);
}

// Each font keeps its own glyph page: one gone leaves the others drawing.
TEST_F(D3DXFontTest, AFontStillDrawsAfterAnotherIsGone)
{
    ASSERT_NE(m_font, nullptr);
    CTextTextureRequest request;
    request.text = "Tirana";
    CTextTextureResult before;
    ASSERT_NE(m_font->RenderTextToTexture(nullptr, request, before), nullptr);
    {
        CD3DXFont other(m_graphics.get());
        // Called by hand, since this font is built directly and no type file is read for it.
        other.AfterRead();
        CTextTextureResult ignored;
        other.RenderTextToTexture(nullptr, request, ignored);
        CScreenTextRequest line;
        line.text = "Vlore";
        // The second font has now drawn both into a texture and to the screen, and is destroyed at
        // the end of this block, before the first one draws again.
        other.DrawText(line);
    }
    CScreenTextRequest line;
    line.text = "Tirana";
    m_font->DrawText(line);
    CTextTextureResult after;
    EXPECT_NE(m_font->RenderTextToTexture(nullptr, request, after), nullptr);
    EXPECT_EQ(after.boxSize, before.boxSize);
}

TEST(D3DXFontCharacters, PolishTakesTheCentralEuropeanSetAndBytesFollowTheirPage)
{
    EXPECT_EQ(CD3DXFont::GetCharSetFor(CD3DXFont::kPolish), 238);
    EXPECT_EQ(CD3DXFont::GetCharSetFor(0), 204);
    EXPECT_EQ(CD3DXFont::GetCharSetFor(1), 204);
    // The same byte means different letters by page: 0xA3 stays the pound sign on the western page
    // but becomes U+0141 on the central one. 0x81 has no letter on the western page and passes
    // through unchanged.
    const struct
    {
        unsigned char byte;
        bool central;
        std::uint32_t character;
    } cases[] = {{'A', false, 'A'}, {0x80, false, 0x20AC}, {0xA3, false, 0xA3}, {0xA3, true, 0x141},
                 {0xA4, false, 0xA4}, {0xB3, true, 0x142},  {0x81, false, 0x81}};
    for (const auto& check : cases)
        EXPECT_EQ(MapCodePageByte(check.byte, check.central), check.character) << int(check.byte);
}
} // namespace
