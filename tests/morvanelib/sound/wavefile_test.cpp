/*
 * Checks ParseWave against RIFF files assembled in memory, so that a test can state a size that
 * disagrees with the bytes behind it. Format makes the format record, Chunk puts an id and a size
 * before it, Riff wraps the chunks, and Parse hands the result to ParseWave. The tests then
 * compare the parsed fields, or only whether parsing succeeded.
 */
#include "morvanelib/sound/wavefile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

std::string Uint32(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

std::string Chunk(const std::string& id, const std::string& data, std::uint32_t size)
{
    // The pad byte keeps the next chunk at an even offset and is not counted in the size: "odd" is
    // stored with size 3 but takes 4 bytes.
    return id + Uint32(size) + data + (data.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string Chunk(const std::string& id, const std::string& data)
{
    return Chunk(id, data, static_cast<std::uint32_t>(data.size()));
}

// Tag 1, mono, 22050 Hz, 2 bytes a frame; 16 bits when the record is long.
std::string Format(bool withBits)
{
    // The lengths are passed because the literals hold zero bytes, where a plain conversion to a
    // string would stop.
    std::string format = std::string("\x01\x00\x01\x00", 4) + Uint32(22050) + Uint32(44100) +
                         std::string("\x02\x00", 2);
    return withBits ? format + std::string("\x10\x00", 2) : format;
}

std::string Riff(const std::string& chunks, std::uint32_t extra = 0)
{
    // The size counts "WAVE" and the chunks but not the first 8 bytes.
    return "RIFF" + Uint32(static_cast<std::uint32_t>(chunks.size() + 4) + extra) + "WAVE" + chunks;
}

struct CResult
{
    bool parsed;
    CWaveData wave;
};

CResult Parse(const std::string& bytes)
{
    CResult result{};
    result.parsed = ParseWave(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), result.wave);
    return result;
}

TEST(WaveFileTest, FindsFormatAndSamplesPastOtherChunks)
{
    const std::string bytes =
        Riff(Chunk("LIST", "odd") + Chunk("fmt ", Format(true)) + Chunk("data", "abcdef"));
    const CResult result = Parse(bytes);
    ASSERT_TRUE(result.parsed);
    EXPECT_EQ(result.wave.channels, 1);
    EXPECT_EQ(result.wave.samplesPerSecond, 22050);
    EXPECT_EQ(result.wave.bitsPerSample, 16);
    EXPECT_EQ(result.wave.sampleBytes, 6u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.wave.samples), 6), "abcdef");
}

TEST(WaveFileTest, AShortFormatTakesItsSampleWidthFromTheFrame)
{
    // The data comes before the format here. One channel in a 2-byte frame gives 16 bits, and 5
    // data bytes hold two whole frames, so 4 are reported.
    const CResult result = Parse(Riff(Chunk("data", "abcde") + Chunk("fmt ", Format(false))));
    ASSERT_TRUE(result.parsed);
    EXPECT_EQ(result.wave.bitsPerSample, 16);
    EXPECT_EQ(result.wave.sampleBytes, 4u);
}

TEST(WaveFileTest, SizesMustFitTheFile)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool parsed;
    };
    const std::string format = Chunk("fmt ", Format(true));
    // Sizes near 0xFFFFFFFF would wrap if a header or pad byte were added in 32 bits: 0xFFFFFFF8 +
    // 8 is 0. A RIFF size of 36 covers "WAVE" (4), the format chunk (24) and the data header (8),
    // but not the 4 data bytes.
    const Case cases[] = {
        {"empty", "", false},
        {"header only", "RIFF", false},
        {"not RIFF", "RIFX" + Riff(format + Chunk("data", "ab")).substr(4), false},
        {"not WAVE", Riff(format + Chunk("data", "ab")).replace(8, 4, "AVI "), false},
        {"short format", Riff(Chunk("fmt ", Format(true).substr(0, 12)) + Chunk("data", "ab")), false},
        {"no data", Riff(format), false},
        {"no format", Riff(Chunk("data", "ab")), false},
        {"data past the end", Riff(format + Chunk("data", "ab", 0x7FFFFFF0)), false},
        {"data past the end by its highest size", Riff(format + Chunk("data", "ab", 0xFFFFFFFF)), false},
        {"format past the end", Riff(Chunk("fmt ", Format(true), 0xFFFFFFF8)), false},
        {"riff size beyond the file", Riff(format + Chunk("data", "ab"), 1000), true},
        {"data beyond the riff size", Riff(format + Chunk("data", "abcd")).replace(4, 4, Uint32(36)), false},
        {"cut in a chunk header", Riff(format + "dat"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.bytes).parsed, c.parsed) << c.name;
}

} // namespace
