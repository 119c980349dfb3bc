/*
 * Compresses and decompresses buffers with bzip2 and checks what reaches the destination. Success
 * appends to what is already there; failure must leave it untouched, so most tests start with a
 * buffer holding "head". The damaged inputs all derive from one valid stream, and a last test
 * finds the exact size limit of the result.
 */
#include "morvanelib/io/buffercompression.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "tests/morvanelib/io/bufferbytes.h"

namespace {

// The factor is odd, so each run of 256 indexes gives every byte value once, zero included.
std::string SampleBytes()
{
    std::string bytes;
    for (int index = 0; index < 5000; ++index)
        bytes += static_cast<char>((index * 7919) % 256);
    return bytes;
}

// The check sits in here, so a failed compression is reported even where the caller expects
// decompression to fail.
CByteBuffer Compressed(const std::string& bytes)
{
    CByteBuffer compressed;
    EXPECT_TRUE(CompressBuffer(MakeBuffer(bytes), compressed));
    return compressed;
}

TEST(BufferCompressionTest, RoundTripAppendsToTheDestination)
{
    // The empty string is a case of its own: it still compresses to a valid stream, unlike the
    // empty input refused below.
    for (const std::string& bytes : {SampleBytes(), std::string()}) {
        CByteBuffer restored = MakeBuffer("head");
        EXPECT_TRUE(DecompressBuffer(Compressed(bytes), restored));
        EXPECT_EQ(Bytes(restored), "head" + bytes);
    }
}

TEST(BufferCompressionTest, DamagedInputIsRefusedAndLeavesTheDestinationAlone)
{
    const std::string good = Bytes(Compressed(SampleBytes()));
    struct Case
    {
        const char* damage;
        std::function<std::string(std::string)> apply;
    };
    // Byte 3 of a bzip2 stream is the block size digit, '1' to '9', so "0" is invalid. The flipped
    // bit leaves the length as it was and must be found from the content. Input after the end of
    // the first stream is refused even if it is a valid stream itself.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"not bzip2", [](std::string) { return std::string("plain text, not compressed"); }},
        {"truncated", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        {"last byte missing", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }},
        {"bytes after the end", [](std::string bytes) { return bytes + "junk"; }},
        {"a second stream after the end", [](std::string bytes) { return bytes + bytes; }},
        {"wrong block size", [](std::string bytes) { return bytes.replace(3, 1, "0"); }},
        {"flipped content", [](std::string bytes) {
             bytes[bytes.size() / 2] ^= 0x10;
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        CByteBuffer restored = MakeBuffer("head");
        EXPECT_FALSE(DecompressBuffer(MakeBuffer(c.apply(good)), restored)) << c.damage;
        EXPECT_EQ(Bytes(restored), "head") << c.damage;
    }
}

TEST(BufferCompressionTest, ResultIsLimitedTo50000000Bytes)
{
    struct Case
    {
        int size;
        bool accepted;
    };
    // The limit is inclusive, and one byte more is refused. Equal bytes compress to very little,
    // so a small input can reach it.
    for (const Case& c : {Case{50000000, true}, Case{50000001, false}}) {
        CByteBuffer restored;
        EXPECT_EQ(DecompressBuffer(Compressed(std::string(c.size, 'z')), restored), c.accepted) << c.size;
        // A refused result leaves nothing behind, not even the part below the limit.
        EXPECT_EQ(restored.GetSize(), c.accepted ? c.size : 0);
    }
}

} // namespace
