/*
 * Finds the format and the samples of a WAVE image in memory without copying them. ParseWave
 * checks the outer header, then steps from chunk to chunk until it has both. The samples point
 * into the caller's memory, which must outlive the result; after a false answer the result may be
 * partly filled.
 */
#include "morvanelib/sound/wavefile.h"

#include <cstring>

namespace
{

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kShortFormatSize = 14;
constexpr std::size_t kFormatWithBitsSize = 16;

std::uint32_t ReadUint32(const std::uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

int ReadUint16(const std::uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

bool IsChunk(const std::uint8_t* bytes, const char* id)
{
    return std::memcmp(bytes, id, 4) == 0;
}

// A format with only the 14-byte record gives no sample width: it follows
// from the size of a frame.
void ReadFormat(const std::uint8_t* chunk, std::size_t size, CWaveData& wave)
{
    wave.formatTag = ReadUint16(chunk);
    wave.channels = ReadUint16(chunk + 2);
    // The mask keeps the rate from turning negative as an int.
    wave.samplesPerSecond = static_cast<int>(ReadUint32(chunk + 4) & 0x7FFFFFFF);
    wave.blockAlign = ReadUint16(chunk + 12);
    // For a short record, 4 bytes a frame and 2 channels give 4 * 8 / 2 = 16 bits.
    if (size >= kFormatWithBitsSize)
        wave.bitsPerSample = ReadUint16(chunk + 14);
    else if (wave.channels > 0)
        wave.bitsPerSample = wave.blockAlign * 8 / wave.channels;
}

} // namespace

bool ParseWave(const std::uint8_t* file, std::size_t size, CWaveData& wave)
{
    if (size < kRiffHeaderSize || !IsChunk(file, "RIFF") || !IsChunk(file + 8, "WAVE"))
        return false;
    // The RIFF size leaves out its own first 8 bytes: a stored 36 means an end at 44.
    const std::size_t riffEnd = static_cast<std::size_t>(ReadUint32(file + 4)) + kChunkHeaderSize;
    const std::size_t end = riffEnd < size ? riffEnd : size;
    bool hasFormat = false;
    bool hasData = false;
    std::size_t position = kRiffHeaderSize;
    while (!(hasFormat && hasData) && position < end && end - position >= kChunkHeaderSize) {
        const std::uint8_t* header = file + position;
        const std::size_t chunkSize = ReadUint32(header + 4);
        const std::size_t dataStart = position + kChunkHeaderSize;
        // Comparing with the bytes left avoids a sum that could overflow.
        if (chunkSize > end - dataStart)
            return false;
        if (!hasFormat && IsChunk(header, "fmt ")) {
            if (chunkSize < kShortFormatSize)
                return false;
            ReadFormat(file + dataStart, chunkSize, wave);
            hasFormat = true;
        } else if (!hasData && IsChunk(header, "data")) {
            wave.samples = file + dataStart;
            wave.sampleBytes = chunkSize;
            hasData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte. That can put the
        // position one past the end, which the loop tests before it subtracts.
        position = dataStart + chunkSize + (chunkSize & 1);
    }
    if (!hasFormat || !hasData || wave.blockAlign <= 0)
        return false;
    // With 4-byte frames, 1003 bytes become 1000.
    wave.sampleBytes -= wave.sampleBytes % static_cast<std::size_t>(wave.blockAlign);
    return true;
}
