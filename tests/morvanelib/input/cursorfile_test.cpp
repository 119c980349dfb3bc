/*
 * Runs ParseCursorFile on two fixture files and on damaged copies of them. The intact files pin
 * down the size, hot spot and pixel layout, with rows stored top first as 32-bit values whose high
 * byte is alpha. The damaged copies are made in memory by cutting the file short or by overwriting
 * one field with Put32, and each must make the parser return false.
 */
#include "morvanelib/input/cursorfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include "tests/support/fixturepath.h"

namespace {

std::vector<std::uint8_t> ReadFixture(const std::string& name)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector,
    // not an error.
    std::ifstream file(std::string(FixturesDir()) + "/cursors/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool Parse(const std::vector<std::uint8_t>& bytes, CCursorImage& image)
{
    return ParseCursorFile(bytes.data(), bytes.size(), image);
}

// Writes the value low byte first over four existing bytes, so offset + 4 must not exceed the
// size. A 16-bit field can be changed only together with its neighbour.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(CursorFileTest, ReadsAPaletteCursorTopRowFirstWithItsMaskAndHotSpot)
{
    CCursorImage image;
    ASSERT_TRUE(Parse(ReadFixture("small4.cur"), image));

    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.hotX, 3);
    EXPECT_EQ(image.hotY, 1);
    // Four pixels a row: the fifth value, 0x00000000, is the first pixel of the lower row and is
    // transparent through the mask.
    const std::vector<std::uint32_t> expected = {0xFFFF0000u, 0xFF00FF00u, 0xFF000000u, 0xFFFF0000u,
                                                 0x00000000u, 0xFF00FF00u, 0xFF00FF00u, 0xFF00FF00u};
    EXPECT_EQ(image.pixels, expected);
}

TEST(CursorFileTest, AnAnimatedCursorGivesItsFirstFrameWithItsAlpha)
{
    CCursorImage image;
    ASSERT_TRUE(Parse(ReadFixture("hourglass.ani"), image));

    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(image.hotX, 16);
    EXPECT_EQ(image.hotY, 16);
    // The corner is clear; the top of the glass holds sand in the first
    // frame only.
    EXPECT_EQ(image.pixels[0] >> 24, 0u);
    // Row 10, column 16 of a 32-pixel row.
    EXPECT_EQ(image.pixels[10 * 32 + 16], 0xFFF0C828u);
}

TEST(CursorFileTest, EveryCutShortFileIsRefused)
{
    for (const char* name : {"small4.cur", "hourglass.ani"}) {
        const std::vector<std::uint8_t> bytes = ReadFixture(name);
        // Stops one byte before the full length, since the whole file is valid. Size 0 is tried
        // too.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            CCursorImage image;
            const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(size));
            EXPECT_FALSE(Parse(prefix, image)) << name << " cut at " << size;
        }
    }
}

struct CDamageCase
{
    const char* what;
    std::size_t offset;
    std::uint32_t value;
};

// gtest would otherwise print the case's bytes, padding included.
void PrintTo(const CDamageCase& damage, std::ostream* out)
{
    *out << damage.what;
}

class CursorFileDamageTest : public testing::TestWithParam<CDamageCase>
{
};

// Offsets into small4.cur: directory 0, entry 6, bitmap header 22.
TEST_P(CursorFileDamageTest, ASizeThatDoesNotFitTheFileIsRefused)
{
    std::vector<std::uint8_t> bytes = ReadFixture("small4.cur");
    Put32(bytes, GetParam().offset, GetParam().value);
    CCursorImage image;
    EXPECT_FALSE(Parse(bytes, image));
}

// Two cases write a pair of 16-bit fields. 0x00030001 at 34 keeps one plane and sets 3 bits per
// pixel; 0x00010004 at 10 sets the hot spot to (4, 1), where x may be at most 3 in a picture 4
// wide.
INSTANTIATE_TEST_SUITE_P(
    Fields, CursorFileDamageTest,
    testing::Values(CDamageCase{"picture longer than the file", 14, 0x7FFFFFFF},
                    CDamageCase{"picture beyond the file", 18, 0xFFFFFFF0},
                    CDamageCase{"header size beyond the picture", 22, 0x1000},
                    CDamageCase{"width zero", 26, 0}, CDamageCase{"width too large", 26, 300},
                    CDamageCase{"width negative", 26, 0xFFFFFFFC}, CDamageCase{"height too large", 30, 0x10000},
                    CDamageCase{"bits per pixel unknown", 34, 0x00030001}, CDamageCase{"compressed", 38, 1},
                    CDamageCase{"hot spot outside", 10, 0x00010004}),
    [](const testing::TestParamInfo<CDamageCase>& info) {
        // gtest accepts only letters, digits and underscores in a test name, so a case text may
        // hold letters, digits and spaces.
        std::string name = info.param.what;
        for (char& c : name)
            c = c == ' ' ? '_' : c;
        return name;
    });

TEST(CursorFileTest, AnAnimatedCursorWhoseChunkRunsPastItsListIsRefused)
{
    std::vector<std::uint8_t> bytes = ReadFixture("hourglass.ani");
    // The RIFF size, then the first chunk's size.
    std::vector<std::uint8_t> wholeTooLong = bytes;
    // A RIFF size leaves out its own 8-byte header, so the full file length is 8 too many.
    Put32(wholeTooLong, 4, static_cast<std::uint32_t>(bytes.size()));
    std::vector<std::uint8_t> chunkTooLong = bytes;
    // Adding the 8 bytes of a chunk header to this size wraps to 0 in 32 bits.
    Put32(chunkTooLong, 16, 0xFFFFFFF8u);

    CCursorImage image;
    EXPECT_FALSE(Parse(wholeTooLong, image));
    EXPECT_FALSE(Parse(chunkTooLong, image));
}

} // namespace
