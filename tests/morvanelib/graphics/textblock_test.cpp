/*
 * Reads text block descriptions from strings and checks the position, size, format, font, text and
 * colour they leave. Each string is read into a fresh block, so the outcome depends on the order
 * of the entries within that string.
 */
#include "morvanelib/graphics/textblock.h"

#include <gtest/gtest.h>

#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
CTextBlock Read(const std::string& text)
{
    CTextBlock block;
    block.Read(*MakeTextReader(text));
    return block;
}

TEST(TextBlock, APositionAfterTheSizeKeepsTheFarEdge)
{
    // A position read after the size is taken off it: 100 - 10 = 90 and 20 - 5 = 15, which leaves
    // the far edge at (100, 20).
    const CTextBlock sizeFirst = Read("size = { x = 100 y = 20 } position = { x = 10 y = 5 }");
    EXPECT_EQ(sizeFirst.GetPosition(), (CPoint<int>{10, 5}));
    EXPECT_EQ(sizeFirst.GetSize(), (CPoint<int>{90, 15}));
    const CTextBlock positionFirst = Read("position = { x = 10 y = 5 } size = { x = 100 y = 20 }");
    EXPECT_EQ(positionFirst.GetSize(), (CPoint<int>{100, 20}));
}

TEST(TextBlock, FormatWordsAndTexts)
{
    const std::pair<const char*, int> formats[] = {{"left", 0}, {"right", 1}, {"centre", 2}, {"middle", 1}};
    for (const auto& [word, format] : formats)
    {
        // The leading "right" sets 1 first, so "left" has to write its 0 and can't pass on a
        // default.
        const CTextBlock block = Read(std::string("format = right format = ") + word);
        EXPECT_EQ(block.GetFormat(), format) << word;
    }
    const CTextBlock block = Read("font = \"serif_16\" text = \"Tirana\" color = { 255 0 0 255 }");
    EXPECT_EQ(block.GetFont(), "serif_16");
    EXPECT_EQ(block.GetText(), "Tirana");
    EXPECT_FLOAT_EQ(block.GetColor().GetGreen(), 0.0f);
}
} // namespace
