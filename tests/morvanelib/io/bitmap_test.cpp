/*
 * Checks reading and writing of BMP files by building them byte by byte and passing them through a
 * temporary file. Headers and the Le helpers make the input, LoadBytes gives a bitmap or null, and
 * WriteBytes returns what a bitmap stores on disc. In memory, rows are packed and the top one
 * comes first; in the file, they are padded to 4 bytes and normally start at the bottom. The
 * refused files and run-length data check that wrong sizes are caught.
 */
#include "morvanelib/io/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "morvanelib/io/discfile.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// Low byte first. Larger values are cut to their low 16 bits, which Le32 relies on.
std::string Le16(int value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8)};
}

std::string Le32(int value)
{
    // The right shift keeps the sign, so a height of -2 becomes FE FF FF FF.
    return Le16(value) + Le16(value >> 16);
}

// The two headers of a file whose pixels follow at offset 54.
std::string Headers(int width, int height, int bitCount, int compression, int fileSize)
{
    return "BM" + Le32(fileSize) + Le32(0) + Le32(54) + Le32(40) + Le32(width) + Le32(height) +
           Le16(1) + Le16(bitCount) + Le32(compression) + Le32(0) + Le32(2834) + Le32(2834) +
           Le32(0) + Le32(0);
}

class BitmapTest : public testing::Test
{
protected:
    std::unique_ptr<CBitmap> LoadBytes(const std::string& bytes)
    {
        WriteFileBytes(m_path, bytes);
        CDiscFile file(m_path.c_str(), 0, false);
        return CBitmap::Load(file);
    }

    std::string WriteBytes(const CBitmap& bitmap)
    {
        {
            // The file must be closed before it is read back, which the inner block does.
            CDiscFile file(m_path.c_str(), 0, true);
            bitmap.WriteToStream(file);
        }
        return ReadFileBytes(m_path);
    }

    // Declared before the path, which is built from it.
    CTempDirectory m_directory;
    std::string m_path = m_directory / "image.bmp";
};

TEST_F(BitmapTest, EightBitRowsDropTheirPaddingAndComeTopRowFirst)
{
    // 5 pixels wide: file rows of 8 bytes, the bottom row first.
    const std::string bottom = std::string("\x01\x02\x03\x04\x05", 5) + "\xEE\xEE\xEE";
    const std::string top = std::string("\x06\x07\x08\x09\x0A", 5) + "\xEE\xEE\xEE";
    // The 0xEE padding would show up in the rows if it were not dropped.
    auto bitmap = LoadBytes(Headers(5, 2, 8, 0, 54 + 16) + bottom + top);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetPitch(), 5);
    EXPECT_EQ(bitmap->GetBitDepth(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->GetRow(0)), 5), top.substr(0, 5));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->GetRowFromBottom(0)), 5),
              bottom.substr(0, 5));
}

TEST_F(BitmapTest, TwentyFourBitWriteReadsBackWithPaddedRows)
{
    // 5 pixels of 3 bytes make 15, padded to 16 in the file. The values run 0-14, 20-34 and 40-54,
    // so no two rows share a value and swapped rows would be noticed.
    CBitmap image(5, 3, 24);
    for (int row = 0; row < 3; ++row) {
        for (int byte = 0; byte < 15; ++byte)
            image.GetRow(row)[byte] = static_cast<std::uint8_t>(row * 20 + byte);
    }
    const std::string bytes = WriteBytes(image);
    ASSERT_EQ(bytes.size(), 54u + 16 * 3);
    EXPECT_EQ(bytes.substr(2, 4), Le32(54 + 16 * 3));
    // The bottom row is stored first, followed by one zero byte.
    EXPECT_EQ(bytes.substr(54, 15), std::string(reinterpret_cast<const char*>(image.GetRow(2)), 15));
    EXPECT_EQ(bytes[54 + 15], '\0');

    auto copy = LoadBytes(bytes);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetWidth(), 5);
    EXPECT_EQ(copy->GetHeight(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(std::memcmp(copy->GetRow(row), image.GetRow(row), 15), 0) << row;
}

TEST_F(BitmapTest, SixteenBitImagesRoundTrip)
{
    // 3 pixels of 2 bytes make 6, so the file pads each row to 8.
    CBitmap image(3, 2, 16);
    for (int byte = 0; byte < 6; ++byte) {
        image.GetRow(0)[byte] = static_cast<std::uint8_t>(byte);
        image.GetRow(1)[byte] = static_cast<std::uint8_t>(100 + byte);
    }
    auto copy = LoadBytes(WriteBytes(image));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetBytesPerPixel(), 2);
    EXPECT_EQ(std::memcmp(copy->GetRow(0), image.GetRow(0), 6), 0);
    EXPECT_EQ(std::memcmp(copy->GetRow(1), image.GetRow(1), 6), 0);
}

TEST_F(BitmapTest, ThirtyTwoBitsAreWrittenButNotRead)
{
    CBitmap image(2, 1, 32);
    // Checked first, so that the refusal below cannot come from an image without pixels.
    EXPECT_TRUE(image.HasPixels());
    EXPECT_FALSE(LoadBytes(WriteBytes(image)));
}

TEST_F(BitmapTest, IllegalDepthGivesAnImageWithoutPixels)
{
    CBitmap image(4, 4, 12);
    EXPECT_FALSE(image.HasPixels());
    // The width is kept although the depth is refused, so the size alone does not tell whether
    // rows may be read.
    EXPECT_EQ(image.GetPitch(), 0);
    EXPECT_EQ(image.GetWidth(), 4);
}

TEST_F(BitmapTest, RunLengthRowsFillRunsAndLiterals)
{
    // Bottom row: run 3 x 7, end of row; top row: literal 9 8 7 (padded), end.
    const std::string data = std::string("\x03\x07\x00\x00\x00\x03\x09\x08\x07\x00\x00\x01", 12);
    // The string's length is given as 12 because the data contains zero bytes. Only three pixels a
    // row are checked; the data does not set the fourth.
    auto bitmap = LoadBytes(Headers(4, 2, 8, 1, 54 + 12) + data);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->GetRowFromBottom(0)), 3), "\x07\x07\x07");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->GetRowFromBottom(1)), 3), "\x09\x08\x07");
}

TEST_F(BitmapTest, RunLengthDataNeverWritesOutsideTheImage)
{
    // A run of 200 in a row of 4, a jump far above the image, then more data.
    const std::string data = std::string("\xC8\x05\x00\x02\x00\x50\x10\x06\x00\x01", 10);
    // C8 05 is the run of 200, 00 02 00 50 moves up 80 rows in an image of 2, and 10 06 then tries
    // to draw 16 more pixels.
    auto bitmap = LoadBytes(Headers(4, 2, 8, 1, 54 + 10) + data);
    // Excess pixels are dropped and the file is still accepted.
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->GetRowFromBottom(0)), 4),
              "\x05\x05\x05\x05");
}

TEST_F(BitmapTest, RefusedFiles)
{
    // Each row breaks one rule. The two large sizes test the arithmetic: 2^20 x 2^20 x 3 bytes
    // does not fit 32 bits, and the next comes to about 1.07e19, above the 9.22e18 a signed 64-bit
    // number holds. The truncated file needs 8 bytes of rows and has 4. Run-length coding is
    // accepted with 8 bits but not with 24.
    const struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not a bitmap", "PK" + std::string(60, '\0')},
        {"short header", "BM" + std::string(20, '\0')},
        {"zero width", Headers(0, 2, 8, 0, 54)},
        {"huge size", Headers(1 << 20, 1 << 20, 24, 0, 54)},
        {"size beyond 64 bits", Headers(0x7CA72024, 0x656C6163, 24, 0, 54)},
        {"unknown compression", Headers(4, 1, 8, 3, 58) + "abcd"},
        {"truncated rows", Headers(4, 2, 8, 0, 62) + "abcd"},
        {"encoded 24 bits", Headers(4, 1, 24, 1, 58) + "abcd"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadBytes(c.bytes)) << c.name;
}

TEST_F(BitmapTest, TopDownFilesKeepTheirFirstRowOnTop)
{
    // A negative height marks a file stored from the top; the bitmap reports it as positive.
    auto bitmap = LoadBytes(Headers(4, -2, 8, 0, 62) + "abcdefgh");
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->GetRow(0)), 4), "abcd");
}

}  // namespace
