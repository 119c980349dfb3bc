/*
 * Checks a bitmap font from reading its description, through measuring, wrapping and cutting text,
 * to drawing on a null device. The fixture reads one sample description, and most expected sizes
 * are sums of its few advances, its kerning pair and its line height. Drawing is judged by the
 * number of triangles the device recorded and by the hashes in the font's text cache, where 0
 * stands for an empty slot.
 */
#include "morvanelib/graphics/bitmapfont.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/text/colorcodetable.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

namespace
{
// A font of the sample description: A advances 10, B 12, the pair A B
// kerns by -2, a space 4, O 11, lines are 16 high.
class BitmapFontTest : public NullGraphicsTest
{
protected:
    BitmapFontTest()
    {
        Make();
        m_font = std::make_unique<CBitmapFont>(*m_graphics);
        m_font->ReadDescription(FixturePath("/fonts/sample.fnt").c_str());
    }

    int CountGlyphTriangles() const
    {
        int triangles = 0;
        for (const CNullGraphicsDevice::CDraw& draw : Device().GetDraws())
            triangles += draw.primitives;
        return triangles;
    }

    std::pair<int, int> Draw(const CString& text, int x)
    {
        CScreenTextRequest request;
        request.text = text;
        request.x = x;
        request.y = 20;
        request.width = 300;
        return m_font->DrawText(request);
    }

    // As a member of the derived fixture the font is destroyed before the base, and so before the
    // graphics object it was built on.
    std::unique_ptr<CBitmapFont> m_font;
};

TEST_F(BitmapFontTest, TheDescriptionIsReadByPositionAndItsFaultsAreLoggedWithTheLine)
{
    EXPECT_EQ(m_font->GetLineHeight(), 16);
    ASSERT_NE(m_font->GetGlyph('B'), nullptr);
    EXPECT_EQ(m_font->GetGlyph('B')->x, 10);
    EXPECT_EQ(m_font->GetGlyph('B')->xAdvance, 12);
    EXPECT_EQ(m_font->GetGlyph('A')->GetKerning('B'), -2);
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Character 300 is outside 0 to 255 in"));
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "sample.fnt line 7"));
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Kerning of 90 names a character without glyph"));
}

TEST_F(BitmapFontTest, AGlyphKeepsItsFirst256KerningPairsAndLogsTheNext)
{
    CTempDirectory folder;
    const std::string path = folder / "many.fnt";
    {
        std::ofstream file(path);
        file << "info face=\"Many\" size=16 bold=0 italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 "
                "padding=0,0,0,0 spacing=1,1\ncommon lineHeight=16 base=13 scaleW=64 scaleH=32 pages=1\n";
        file << "char id=65 x=0 y=0 width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0\n";
        for (int pair = 0; pair <= CBitmapGlyph::kMaxKerningPairs; ++pair)
            file << "kerning first=65 second=" << pair % 256 << " amount=" << (pair == 256 ? -9 : -1) << "\n";
    }
    CBitmapFont font(*m_graphics);
    ASSERT_TRUE(font.ReadDescription(path.c_str()));
    ASSERT_NE(font.GetGlyph('A'), nullptr);
    EXPECT_EQ(font.GetGlyph('A')->kerning.size(), 256u);
    EXPECT_EQ(font.GetGlyph('A')->kerning.back(), std::make_pair(255, -1));
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "Kerning of 65 is one pair too many in"));
    EXPECT_TRUE(Logged(LOG_MORVANE_ERROR, "many.fnt line 260"));
}

TEST_F(BitmapFontTest, TextWidthsCountCodesKerningAndTheWidestLine)
{
    // AB is 10 - 2 + 12 = 20, and a colour code before it adds nothing. With a line break the
    // wider line counts, 12 for B. BA has no kerning: 12 + 10 = 22. The icon code @SWE counts 24
    // as a whole.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0}, {"AB", 20}, {"\xA7RAB", 20}, {"A\nB", 12}, {"@SWE", 24}, {"{07", 8}, {"BA", 22}, {"A\xA4", 18},
    };
    for (const auto& [text, width] : cases)
        EXPECT_EQ(m_font->GetTextWidth(CString(text.c_str())), width) << text;
    EXPECT_EQ(m_font->GetCharWidth(), 11);
}

TEST_F(BitmapFontTest, ABoxMeasuresTheWrappedText)
{
    EXPECT_EQ(m_font->MeasureTextBox("AB", 0, 0, {0, 0}), (CPoint<short>{20, 16}));
    // The border counts on both sides: 20 + 2 x 3 = 26 wide and 16 + 2 x 2 = 20 high. Two lines
    // without a border are 2 x 16 = 32 high.
    EXPECT_EQ(m_font->MeasureTextBox("AB", 0, 0, {3, 2}), (CPoint<short>{26, 20}));
    EXPECT_EQ(m_font->MeasureTextBox("A\nB", 100, 0, {0, 0}), (CPoint<short>{12, 32}));
}

TEST_F(BitmapFontTest, FittingCutsTheTextWithAnEllipsis)
{
    EXPECT_EQ(m_font->FitText("AB AB", 100, 16, {0, 0}), CString("AB AB"));
    // A height of 20 holds one line of 16. The last four characters of ABABABAB give way to the
    // four of the ellipsis, a space and three dots.
    EXPECT_EQ(m_font->FitText("ABABABAB\nAB", 100, 20, {0, 0}), CString("ABAB ..."));
    // A cut too short for the ellipsis keeps the ellipsis alone.
    EXPECT_EQ(m_font->FitText("AB\nAB", 100, 20, {0, 0}), CString(" ..."));
    EXPECT_EQ(m_font->FitText("A\nB", 100, 8, {0, 0}), CString(" ..."));
}

TEST_F(BitmapFontTest, TheFirstFontToDefineACodeGivesItsColour)
{
    ASSERT_TRUE(m_graphics->ReadTypeFile(FixturePath("/fonts/codes.gfx").c_str()));
    const CColor* color = GetColorCodeTable().Find('q');
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->ToARGB(), 0xFFFF0000u);
}

TEST_F(BitmapFontTest, TheColourStackKeepsOneLevel)
{
    m_font->PushColor(CColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_font->PushColor(CColor(0.0f, 1.0f, 0.0f, 1.0f));
    // A push saves the colour in force and sets its own, so the second push saves red and the pop
    // brings it back.
    EXPECT_EQ(m_font->GetColor().ToARGB(), 0xFF00FF00u);
    m_font->PopColor();
    EXPECT_EQ(m_font->GetColor().ToARGB(), 0xFFFF0000u);
}

TEST_F(BitmapFontTest, ALayoutBreaksBeforeTheWordThatOverruns)
{
    // The first word and its space take 4 x 10 + 4 = 44; another 40 would make 84, over the limit
    // of 60. The space stays at the end of the first line and counts in its width.
    const CLaidOutText layout = m_font->LayOut("AAAA AAAA", 60, 0, CBitmapFont::kTextureRules, ELayoutRule::kTexture);
    EXPECT_EQ(layout.text, CString("AAAA \nAAAA"));
    EXPECT_EQ(layout.lineWidths, (std::vector<int>{44, 40}));
    EXPECT_EQ(layout.widest, 44);
}

TEST_F(BitmapFontTest, AScreenTextIsCachedByTextAndPlace)
{
    Draw("AB first", 10);
    Draw("AB second", 10);
    const std::uint32_t second = m_font->GetCacheHash(1);
    ASSERT_NE(second, 0u);
    Draw("AB second", 10);
    // Found again, the entry has moved from slot 1 to slot 0. The draw at x = 11 then makes a new
    // entry in slot 2, although the text is the same.
    EXPECT_EQ(m_font->GetCacheHash(0), second);
    Draw("AB second", 11);
    EXPECT_NE(m_font->GetCacheHash(2), 0u);
    EXPECT_NE(m_font->GetCacheHash(2), second);
}

TEST_F(BitmapFontTest, TheFortyFirstTextReplacesTheLastEntry)
{
    for (int index = 0; index < CBitmapFont::kCacheSize; ++index)
        Draw(CString("AB ") + CString::FromInt(index) + CString("A"), 0);
    const std::uint32_t last = m_font->GetCacheHash(CBitmapFont::kCacheSize - 1);
    const std::uint32_t before = m_font->GetCacheHash(CBitmapFont::kCacheSize - 2);
    Draw("AB forty-one", 0);
    EXPECT_NE(m_font->GetCacheHash(CBitmapFont::kCacheSize - 1), last);
    EXPECT_EQ(m_font->GetCacheHash(CBitmapFont::kCacheSize - 2), before);
}

// The first two characters give 61 x 66 + 126 = 61 x 67 + 65 = 4152, and the common ending AB
// keeps the hashes equal. The hash alone therefore cannot decide whether an entry belongs to a
// text.
TEST_F(BitmapFontTest, TextsOfOneHashDoNotShareACacheEntry)
{
    // 61 x 'B' + '~' equals 61 x 'C' + 'A'.
    Draw("B~AB", 0);
    Draw("CAAB", 0);
    EXPECT_EQ(m_font->GetCacheHash(0), m_font->GetCacheHash(1));
    m_graphics->BeginScene(false);
    Draw("CAAB", 0);
    EXPECT_EQ(CountGlyphTriangles(), 2 * 3);
}

TEST_F(BitmapFontTest, ATextWithAnIconIsNotCached)
{
    Draw("AB @SWE", 0);
    EXPECT_EQ(m_font->GetCacheHash(0), 0u);
}

TEST_F(BitmapFontTest, BlankShortTextsDrawNothing)
{
    m_graphics->BeginScene(false);
    Draw("  ", 0);
    EXPECT_TRUE(Device().GetDraws().empty());
    EXPECT_EQ(m_font->GetCacheHash(0), 0u);
}

TEST_F(BitmapFontTest, LosingTheDeviceEmptiesTheCache)
{
    Draw("AB cached", 0);
    m_font->OnDeviceLost();
    EXPECT_EQ(m_font->GetCacheHash(0), 0u);
}

TEST_F(BitmapFontTest, ASpatialTextDrawsItsFirstNinetyNineCharacters)
{
    m_graphics->BeginScene(false);
    m_font->DrawText3d(CString(std::string(120, 'A').c_str()), kTextAlignCentre, 0, {0, 0, 0}, {0, 1, 0}, {1, 0, 0},
                       1.0f, 1.0f);
    EXPECT_EQ(CountGlyphTriangles(), 2 * 99);
}

TEST_F(BitmapFontTest, SpatialVerticesComeSixPerVisibleGlyph)
{
    std::vector<float> vertices;
    EXPECT_EQ(m_font->BuildText3dVertices(vertices, "   ", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1.0f), 0);
    EXPECT_TRUE(vertices.empty());
    // Two visible glyphs at six vertices make 12, the space adding none; five floats per vertex
    // make 60.
    EXPECT_EQ(m_font->BuildText3dVertices(vertices, "A B", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1.0f), 12);
    EXPECT_EQ(vertices.size(), 12u * 5u);
}

TEST_F(BitmapFontTest, ATextureOfAOneLineTextTakesThePowerOfTwoAboveItsBox)
{
    CTextTextureRequest request;
    request.text = CString(std::string(30, 'A').c_str());
    request.border = {4, 4};
    CTextTextureResult result;
    std::unique_ptr<CTexture> texture = m_font->RenderTextToTexture(nullptr, request, result);
    ASSERT_NE(texture, nullptr);
    // 30 x 10 + 2 x 4 = 308 wide and 16 + 2 x 4 = 24 high, both raised to the next power of two.
    EXPECT_EQ(result.boxSize, (CPoint<int>{308, 24}));
    EXPECT_EQ(result.textureSize, (CPoint<int>{512, 32}));
    CTexture* kept = texture.get();
    // Ownership goes in with the move and comes back with the result, and the same texture is used
    // again for the same request. The raw pointer serves for comparison alone.
    EXPECT_EQ(m_font->RenderTextToTexture(std::move(texture), request, result).get(), kept);
    EXPECT_EQ(m_font->RenderTextToTexture(nullptr, CTextTextureRequest{}, result), nullptr);
}

TEST(NextPowerOfTwoTest, GivesTheSmallestPowerNotBelow)
{
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {308, 512}, {512, 512}};
    for (const auto& [value, power] : cases)
        EXPECT_EQ(NextPowerOfTwo(value), power) << value;
}
} // namespace
