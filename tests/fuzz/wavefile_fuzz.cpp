// Parses arbitrary bytes as a RIFF WAVE file: a file that parses must point
// its samples inside the bytes it was given, in whole frames.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "morvanelib/sound/wavefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CWaveData wave;
    if (!ParseWave(data, size, wave))
        return 0;
    if (wave.samples < data || wave.samples + wave.sampleBytes > data + size ||
        wave.sampleBytes % static_cast<std::size_t>(wave.blockAlign) != 0)
        std::abort();
    // Touches every sample byte, so that the sanitizer sees a bad range.
    unsigned int sum = 0;
    for (std::size_t index = 0; index < wave.sampleBytes; ++index)
        sum += wave.samples[index];
    return static_cast<int>(sum & 0);
}
