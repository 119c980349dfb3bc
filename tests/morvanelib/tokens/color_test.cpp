/*
 * Tests reading, writing and packing of CColor, whose components are floats with 1 as full
 * strength. ReadValue parses a colour as the value of a pair and counts the reported errors, and
 * WrittenColor returns what a token writer produces in text or binary form. Whether a colour is
 * white is a stored flag, so it can differ from the components after FromARGB.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

using namespace std::string_literals;

namespace {

struct Components
{
    float r, g, b, a;
};

void ExpectComponents(const CColor& color, Components expected, const char* name)
{
    EXPECT_FLOAT_EQ(color.GetRed(), expected.r) << name;
    EXPECT_FLOAT_EQ(color.GetGreen(), expected.g) << name;
    EXPECT_FLOAT_EQ(color.GetBlue(), expected.b) << name;
    EXPECT_FLOAT_EQ(color.GetAlpha(), expected.a) << name;
}

// Reads the colour as the value of a pair and answers the errors recorded.
int ReadValue(const std::string& value, CColor& color)
{
    CTokenReader reader(new CTextLexer(MakeTextSource("color = " + value)), "UNNAMED_SESSION");
    // ReadObject starts at the value, so the key has to be consumed first.
    reader.NextKey();
    reader.ReadObject(&color);
    const std::string errors = reader.GetErrorText().GetString();
    return static_cast<int>(std::count(errors.begin(), errors.end(), '\n'));
}

std::string WrittenColor(bool binary, CColor color)
{
    return Written(binary, [&](CTokenWriter& w) { w.Write(color); });
}

} // namespace

TEST(ColorTest, ReadsFractionsAndTwoHundredFiftyFifths)
{
    struct Case {
        const char* text;
        Components components;
        bool white;
        int errors;
    };
    // Numbers above 1 are divided by 255 and others are taken as fractions, so 128 becomes about
    // 0.502 and 1 is full strength. Components that cannot be read keep the 1 of a new colour. In
    // "255 0 0 }" the 255 stands where the brace belongs and is lost, so red and green become 0
    // and blue stays 1.
    const Case cases[] = {
        {"{ 255 0 0 }", {1, 0, 0, 1}, false, 0},
        {"{ 1 1 1 }", {1, 1, 1, 1}, true, 0},
        {"{ 0.5 128 2 }", {0.5f, 128 / 255.0f, 2 / 255.0f, 1}, false, 0},
        {"{ 255 255 255 128 }", {1, 1, 1, 128 / 255.0f}, false, 0},
        {"255 0 0 }", {0, 0, 1, 1}, false, 2},
        {"{ 255 red 0 }", {1, 1, 0, 1}, false, 1},
        {"{ 255 0 0 0 0 }", {1, 0, 0, 0}, false, 1},
    };
    for (const Case& c : cases) {
        CColor color;
        const int errors = ReadValue(c.text, color);
        ExpectComponents(color, c.components, c.text);
        EXPECT_EQ(color.IsWhite(), c.white) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
}

TEST(ColorTest, WritesIntegersAndAlphaOnlyWhenNotOpaque)
{
    EXPECT_EQ(WrittenColor(false, CColor(1, 0, 0, 1)), " { 255 0 0  }\n");
    // 0.5 * 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(WrittenColor(false, CColor(1, 0, 0, 0.5f)), " { 255 0 0 127  }\n");
    EXPECT_EQ(WrittenColor(false, CColor(0.5f, 0.5f, 0.5f, 0.5f)), " { 127 127 127 127  }\n");
    EXPECT_EQ(WrittenColor(true, CColor(1, 0, 0, 1)),
              "\x03\x00\x0C\x00\xFF\x00\x00\x00\x0C\x00\x00\x00\x00\x00\x0C\x00\x00\x00\x00\x00\x04\x00"s);
}

TEST(ColorTest, EveryIntegerComponentSurvivesReadingAndWriting)
{
    // Starts at 2 because 1 is read as full strength and would be written as 255. Dividing by 255
    // and multiplying again must not end just below the number, or dropping the fraction would
    // lose one.
    for (int value = 2; value <= 255; ++value) {
        const std::string number = std::to_string(value);
        // An alpha of 255 is opaque and left out.
        const std::string alpha = value == 255 ? "" : number + " ";
        const std::string text = " { " + number + " 0 " + number + " " + alpha + " }\n";
        CColor color;
        ASSERT_EQ(ReadValue(text, color), 0);
        EXPECT_EQ(WrittenColor(false, color), text) << value;
    }
}

TEST(ColorTest, WhiteNeedsEveryComponentAbove0999)
{
    EXPECT_TRUE(CColor().IsWhite());
    EXPECT_TRUE(CColor(0.9995f, 0.9995f, 0.9995f, 0.9995f).IsWhite());
    // The limit itself does not count as white.
    EXPECT_FALSE(CColor(1, 1, 0.999f, 1).IsWhite());
    CColor color;
    color.Set(1, 1, 1, 0.5f);
    EXPECT_FALSE(color.IsWhite());
}

TEST(ColorTest, PackedFormats)
{
    EXPECT_EQ(CColor(1, 0.5f, 0, 1).ToARGB(), 0xFFFF7F00u);
    EXPECT_EQ(CColor(1, 0.5f, 0, 1).PackBits(8, 8, 8, 8), 0xFFFF7F00u);
    // Zero bits leave the alpha out, and 5 + 6 + 5 fill 16 bits.
    EXPECT_EQ(CColor(1, 1, 1, 1).PackBits(5, 6, 5, 0), 0xFFFFu);
    EXPECT_EQ(CColor(1, 0, 0, 0).PackBits(4, 4, 4, 4), 0x0F00u);
    // Out of range, the unmasked alpha loses its high bits.
    EXPECT_EQ(CColor(0, 0, 0, 2).ToARGB(), 0xFE000000u);

}

// Unpacking sets the components only; the white flag keeps its value.
TEST(ColorTest, FromARGBKeepsTheWhiteFlag)
{
    CColor white;
    white.FromARGB(0x80FF0000u);
    ExpectComponents(white, {1, 0, 0, 128 / 255.0f}, "from ARGB");
    EXPECT_TRUE(white.IsWhite());

    CColor grey(0.5f, 0.5f, 0.5f, 1);
    grey.FromARGB(0x80FF0000u);
    EXPECT_FALSE(grey.IsWhite());
    // All components become 1, yet the flag from the constructor still says not white.
    grey.FromARGB(0xFFFFFFFFu);
    ExpectComponents(grey, {1, 1, 1, 1}, "white from ARGB");
    EXPECT_FALSE(grey.IsWhite());
}
