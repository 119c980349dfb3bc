/*
 * Checks the byte operations of CByteBuffer: base64 in both directions, clipped copies, appending,
 * resizing and what a copy carries over. Content is compared as a string through Bytes, so zero
 * bytes and bytes above 0x7f count too.
 */
#include "morvanelib/io/bytebuffer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/morvanelib/io/bufferbytes.h"

namespace {

TEST(ByteBufferTest, Base64EncodesAndDecodesEveryGroupLength)
{
    struct Case
    {
        std::string bytes;
        const char* text;
    };
    // One leftover byte gives two characters and "==", two give three and "=". The last two rows
    // reach '+' and '/' and hold bytes above 0x7f.
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {std::string("\0\xff\xfe\x80", 4), "AP/+gA=="},
        {"\xfb\xff", "+/8="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeBuffer(c.bytes).EncodeBase64(), c.text) << c.text;
        // Starting with "x" shows that decoding appends and does not replace.
        CByteBuffer decoded = MakeBuffer("x");
        decoded.AppendBase64(c.text);
        EXPECT_EQ(Bytes(decoded), "x" + c.bytes) << c.text;
    }
}

TEST(ByteBufferTest, Base64OfWrongLengthThrowsAndAppendsNothing)
{
    CByteBuffer buffer = MakeBuffer("x");
    try {
        buffer.AppendBase64("Zm9vYmE");
        FAIL() << "decoded 7 characters";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid source, size is not a multiple of 4");
    }
    EXPECT_EQ(Bytes(buffer), "x");
}

TEST(ByteBufferTest, Base64CharactersOutsideTheAlphabetDecodeAs255)
{
    CByteBuffer buffer;
    // The length, 4, is valid, so nothing is thrown and the group still gives three bytes.
    buffer.AppendBase64("!!!!");
    EXPECT_EQ(Bytes(buffer), "\xff\xff\xff");
}

TEST(ByteBufferTest, CopyRangeIsClippedToTheData)
{
    const CByteBuffer buffer = MakeBuffer("abcde");
    struct Case
    {
        int from;
        int to;
        std::string bytes;
    };
    // The end is exclusive: 1 to 3 gives "bc". A start below 0 counts as 0, and a reversed range
    // is empty.
    const Case cases[] = {{2, 100, "cde"}, {0, 0, ""}, {1, 3, "bc"}, {4, 2, ""}, {7, 9, ""}, {-3, 2, "ab"}};
    for (const Case& c : cases)
        EXPECT_EQ(Bytes(buffer.CopyRange(c.from, c.to)), c.bytes) << c.from << ".." << c.to;
}

TEST(ByteBufferTest, AppendsAndResizes)
{
    CByteBuffer buffer(64);
    EXPECT_EQ(buffer.GetSize(), 0);
    buffer.AppendInt32(0x01020304);
    buffer.AppendByte(0xff);
    buffer.AppendBuffer(MakeBuffer("ab"));
    buffer.AppendBuffer(CByteBuffer());
    // Lowest byte first. The literal is split because "a" and "b" would otherwise continue the hex
    // escape.
    EXPECT_EQ(Bytes(buffer), "\x04\x03\x02\x01\xff" "ab");
    buffer.Resize(2);
    EXPECT_EQ(Bytes(buffer), "\x04\x03");
    // Growing fills with zeros; the old bytes 02 and 01 do not come back.
    buffer.Resize(4);
    EXPECT_EQ(Bytes(buffer), std::string("\x04\x03\0\0", 4));
}

TEST(ByteBufferTest, CopiesTakeTheBytesButNotTheName)
{
    CByteBuffer original = MakeBuffer("abc");
    original.SetName("save");
    const CByteBuffer copy(original);
    CByteBuffer assigned = MakeBuffer("zz");
    assigned.SetName("kept");
    assigned = original;
    EXPECT_EQ(Bytes(copy), "abc");
    EXPECT_TRUE(copy.GetName().IsEmpty());
    EXPECT_EQ(Bytes(assigned), "abc");
    EXPECT_EQ(assigned.GetName(), "kept");
}

} // namespace
