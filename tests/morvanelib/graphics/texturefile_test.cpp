/*
 * Feeds DDS and TGA files built in memory to the texture reader and checks the levels, formats and
 * pixels it gives, and that it refuses headers the bytes don't bear out. Good files come from the
 * shared byte builders or from the mask-based builder here, and the bad ones are damaged copies of
 * good ones. Block-compressed images keep their blocks until DecodeToRGBA turns them into RGBA in
 * place, while uncompressed files come out of the read as RGBA.
 */
#include "morvanelib/graphics/texturefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "morvanelib/graphics/textureimage.h"
#include "tests/morvanelib/graphics/texturebytes.h"

namespace
{
bool Read(const std::string& bytes, CTextureImage& image, CString& error)
{
    // The length goes along with the pointer, so zero bytes inside the file don't end it early.
    return ReadTextureImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image, error);
}

TEST(TextureFileTest, ADdsKeepsItsBlocksAndEveryLevel)
{
    // In 5:6:5, 0xF800 has all five red bits set and nothing else, so it decodes to 255, 0, 0.
    const std::string file = MakeDds(16, 8, "DXT5", 5, MakeSolidDxt5Block(0xF800));
    CTextureImage image;
    CString error;
    ASSERT_TRUE(Read(file, image, error)) << error;
    EXPECT_EQ(image.format, ETextureFormat::kDXT5);
    ASSERT_EQ(image.levels.size(), 5u);
    // Each side halves until it reaches 1 and stays there, which is why the height is 1 on the
    // last two levels while the width still goes from 2 to 1.
    const int sizes[5][2] = {{16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}};
    for (int level = 0; level < 5; ++level)
    {
        EXPECT_EQ(image.levels[level].width, sizes[level][0]);
        EXPECT_EQ(image.levels[level].height, sizes[level][1]);
    }
    // 16 x 8 pixels make 4 x 2 blocks of 16 bytes, 128 bytes in all; decoded, the same level takes
    // 16 * 8 * 4 = 512.
    EXPECT_EQ(image.levels[0].bytes.size(), 8u * 16u);
    DecodeToRGBA(image);
    const std::vector<std::uint8_t>& pixels = image.levels[0].bytes;
    ASSERT_EQ(pixels.size(), 16u * 8u * 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
}

TEST(TextureFileTest, BlocksDecodeWithTheirOwnAlpha)
{
    // DXT1 with the first end point not above the second: index 3 is
    // transparent black. DXT3 keeps four bits of alpha a pixel.
    std::string dxt1(8, '\0');
    // Bytes 2 and 3 are the second end point, 0xFFFF, above the first, which stays 0. Byte 4 holds
    // the indices of the first row, lowest bits first, so 0x03 gives index 3 to the first pixel
    // alone.
    dxt1[2] = static_cast<char>(0xFF);
    dxt1[3] = static_cast<char>(0xFF);
    dxt1[4] = static_cast<char>(0x03);
    std::string dxt3(16, '\0');
    // The low four bits belong to the first pixel: 15 scales to 15 * 17 = 255.
    dxt3[0] = static_cast<char>(0x0F);
    struct CCase
    {
        const char* fourCC;
        std::string block;
        std::uint8_t firstAlpha;
    };
    for (const CCase& entry : {CCase{"DXT1", dxt1, 0}, CCase{"DXT3", dxt3, 255}})
    {
        CTextureImage image;
        CString error;
        ASSERT_TRUE(Read(MakeDds(4, 4, entry.fourCC, 1, entry.block), image, error)) << entry.fourCC;
        DecodeToRGBA(image);
        EXPECT_EQ(image.levels[0].bytes[3], entry.firstAlpha) << entry.fourCC;
        EXPECT_EQ(image.format, ETextureFormat::kRGBA8);
    }
}

// A one-texel DDS of uncompressed pixels laid out by the masks (red,
// green, blue, alpha; no alpha mask for none).
std::string MakeMaskedDds(int bits, const std::uint32_t (&masks)[4], std::uint32_t pixel)
{
    std::string bytes(128, '\0');
    std::memcpy(bytes.data(), "DDS ", 4);
    PutWord(bytes, 4, 124);
    PutWord(bytes, 8, 0x1 | 0x2 | 0x4 | 0x1000);
    PutWord(bytes, 12, 1);
    PutWord(bytes, 16, 1);
    PutWord(bytes, 76, 32);
    // 0x40 marks uncompressed colour masks and 0x1 says that alpha is present. Without an alpha
    // mask the flag stays off and the reader has to fill in 255.
    PutWord(bytes, 80, 0x40 | (masks[3] ? 0x1 : 0));
    PutWord(bytes, 88, static_cast<std::uint32_t>(bits));
    for (int channel = 0; channel < 4; ++channel)
        PutWord(bytes, 92 + 4 * channel, masks[channel]);
    // The pixel goes in lowest byte first and takes only as many bytes as it has bits for, three
    // for a 24-bit one.
    for (int index = 0; index < bits / 8; ++index)
        bytes += static_cast<char>(pixel >> (8 * index) & 0xFF);
    return bytes;
}

TEST(TextureFileTest, UncompressedDdsChannelsAreScaledFromTheirMasksToBytes)
{
    struct CCase
    {
        const char* name;
        int bits;
        std::uint32_t masks[4];
        std::uint32_t pixel;
        std::vector<std::uint8_t> rgba;
    };
    // In the last case red is 1023 of 1023, so 255; green is 511 of 1023, so 127 after rounding
    // down; the two alpha bits hold 1 of 3, so 85.
    const CCase cases[] = {
        {"bgra", 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0xC80A141E, {10, 20, 30, 200}},
        {"bgr without alpha", 24, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, 0x0A141E, {10, 20, 30, 255}},
        {"ten bits and two", 32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, 0x7FF7FC00, {255, 127, 0, 85}},
    };
    for (const CCase& entry : cases)
    {
        CTextureImage image;
        CString error;
        ASSERT_TRUE(Read(MakeMaskedDds(entry.bits, entry.masks, entry.pixel), image, error)) << entry.name;
        EXPECT_EQ(image.format, ETextureFormat::kRGBA8) << entry.name;
        EXPECT_EQ(image.levels[0].bytes, entry.rgba) << entry.name;
    }
}

TEST(TextureFileTest, ATgaBecomesOneRgbaLevel)
{
    // Four different values show up a swapped channel, as a TGA stores blue before green and red.
    const std::uint8_t color[4] = {10, 20, 30, 200};
    CTextureImage image;
    CString error;
    ASSERT_TRUE(Read(MakeTga(3, 2, color), image, error)) << error;
    ASSERT_EQ(image.levels.size(), 1u);
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(std::vector<std::uint8_t>(image.levels[0].bytes.begin(), image.levels[0].bytes.begin() + 4),
              (std::vector<std::uint8_t>{10, 20, 30, 200}));
}

// Headers that promise more than the file holds are refused before a byte
// past the end is read.
TEST(TextureFileTest, HeadersAreCheckedAgainstTheFilesLength)
{
    const std::uint8_t color[4] = {1, 2, 3, 4};
    const std::string dds = MakeDds(8, 8, "DXT5", 4, MakeSolidDxt5Block(1));
    std::string tooManyLevels = dds;
    // Word 28 is the level count: nine are promised, but the file has bytes for four.
    PutWord(tooManyLevels, 28, 9);
    std::string hugeDds = dds;
    PutWord(hugeDds, 12, 100000);
    std::string unknownCompression = dds;
    std::memcpy(unknownCompression.data() + 84, "ATI2", 4);
    std::string tga = MakeTga(4, 4, color);
    std::string longColorMap = tga;
    // These fields announce a colour map of 65535 entries of 32 bits, 262140 bytes to skip before
    // the pixels, in a file of 18 + 64 = 82 bytes.
    longColorMap[1] = 1;
    longColorMap[5] = static_cast<char>(0xFF);
    longColorMap[6] = static_cast<char>(0xFF);
    longColorMap[7] = 32;
    // The shortened copies lose either their last pixel byte or part of the header: 100 of the 128
    // bytes of a DDS, 10 of the 18 of a TGA.
    const std::string cases[] = {dds.substr(0, dds.size() - 1), dds.substr(0, 100), tooManyLevels, hugeDds,
                                 unknownCompression, tga.substr(0, tga.size() - 1), tga.substr(0, 10),
                                 longColorMap, std::string()};
    for (const std::string& bytes : cases)
    {
        CTextureImage image;
        CString error;
        EXPECT_FALSE(Read(bytes, image, error)) << bytes.size();
        EXPECT_NE(error.Find("D3DXERR_INVALIDDATA", 0), -1);
    }
}
} // namespace
