/*
 * Checks the arithmetic that turns map mode colours, border data and fog into texture bytes.
 * Colours are given as ARGB words and written as blue, green, red, alpha, four bytes a texel,
 * while a fog texel is one byte. The functions are called with plain values, so no graphics device
 * or map is needed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/render/mapmodetexels.h"

TEST(MapModeTexels, SelectionAndTheMapModeWordShapeTheColour)
{
    // 0x00F28000 holds red 242, green 128 and blue 0. Selected with word 3, each gains 25: blue
    // 25, green 153, and red stops at 255 instead of wrapping at 267. With word 0 the green 128 is
    // dropped, and selection brings green to 25 alone.
    const struct
    {
        std::uint32_t argb;
        bool selected;
        int word;
        CTexelBytes bgra;
    } cases[] = {
        {0x00F28000, true, 3, {25, 153, 255, 255}},
        {0x80F28000, true, 0, {0, 25, 242, 255}},
        {0x80F28000, false, 0, {0, 0, 242, 255}},
        {0x80F28000, false, 3, {0, 128, 242, 128}},
        {0xFFFFFFFF, true, 3, {255, 255, 255, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessMapModeColor(c.argb, c.selected, c.word), c.bgra) << std::hex << c.argb << " " << c.word;
}

TEST(MapModeTexels, IdsAndEntriesFindTheirTexels)
{
    // Turns a byte offset back into column and row: offset 1024 is texel 256, which is column 0 of
    // row 1 in a texture 256 wide.
    const auto at = [](std::size_t offset, int width) {
        return std::make_pair(static_cast<int>(offset / 4 % width), static_cast<int>(offset / 4 / width));
    };
    EXPECT_EQ(at(GetColorTexelOffset(256), kColorTextureSize), std::make_pair(0, 1));
    EXPECT_EQ(at(GetColorTexelOffset(255), kColorTextureSize), std::make_pair(255, 0));
    for (int entry = 0; entry < 3; ++entry)
        EXPECT_EQ(at(GetBorderTexelOffset(40, entry), kBorderLookupSize), std::make_pair(48 + entry, 1)) << entry;
    // The two checks pin the last id from both sides: its last entry still fits into the texture,
    // and that of the next id would be written past the end.
    EXPECT_LT(GetBorderTexelOffset(kLastBorderLookupId, kBorderEntriesPerProvince - 1),
              static_cast<std::size_t>(kBorderLookupSize) * kBorderLookupSize * 4);
    EXPECT_GE(GetBorderTexelOffset(kLastBorderLookupId + 1, kBorderEntriesPerProvince - 1),
              static_cast<std::size_t>(kBorderLookupSize) * kBorderLookupSize * 4);
}

TEST(MapModeTexels, BorderEntriesCarryControllersAndBorderValues)
{
    EXPECT_EQ(GetNeighbourEntryColor(true), 0x000000FFu);
    EXPECT_EQ(GetNeighbourEntryColor(false), 0x400000FFu);
    // Each value is multiplied by 8 and gets its own byte: 1, 2, 3 become 0x08, 0x10, 0x18.
    EXPECT_EQ(GetBorderKeyEntryColor(1, 2, 3), 0x08101800u);
    const CTexelBytes bytes = ToTexelBytes(0x400000FF);
    EXPECT_EQ(bytes, (CTexelBytes{0xFF, 0, 0, 0x40}));
}

TEST(MapModeTexels, FogBlendsTheFourSamples)
{
    // The first two samples lie side by side along x, the last two form the next row. Half of 255
    // is cut to 127, and a quarter of the way from a seen to an unseen row gives 0.75 * 255 = 191.
    const struct
    {
        int samples[4];
        float fx;
        float fy;
        int expected;
    } cases[] = {
        {{1, 0, 1, 0}, 0.5f, 0.0f, 127},
        {{1, 1, 1, 1}, 0.3f, 0.7f, 255},
        {{0, 0, 0, 0}, 0.3f, 0.7f, 0},
        {{1, 1, 0, 0}, 0.0f, 0.25f, 191},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlendFogSamples(c.samples[0], c.samples[1], c.samples[2], c.samples[3], c.fx, c.fy), c.expected)
            << c.fx << " " << c.fy;
}

TEST(MapModeTexels, TheFogStretchesOverTheMapAndStaysInsideIt)
{
    std::vector<std::uint8_t> texels;
    int outside = 0;
    // The left half of a small map is seen.
    FillFogTexels(texels, 10, 4, [&outside](int x, int y) {
        // Counts reads off the map instead of failing at once. Blending needs a next column and
        // row, which do not exist at the right and lower edge.
        outside += x < 0 || y < 0 || x >= 10 || y >= 4;
        return x < 5 ? 1 : 0;
    });
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(kFogTextureWidth) * kFogTextureHeight);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(texels[0], 255);
    // The last texel of the first row stands for the unseen right half, however much wider the
    // texture is than the map.
    EXPECT_EQ(texels[kFogTextureWidth - 1], 0);
}
