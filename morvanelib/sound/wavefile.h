#pragma once

#include <cstddef>
#include <cstdint>

// The PCM samples of a RIFF WAVE file held in memory, pointing into it.
struct CWaveData
{
    int formatTag = 0;
    int channels = 0;
    int samplesPerSecond = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    const std::uint8_t* samples = nullptr;
    // Whole frames only: a trailing part frame is dropped.
    std::size_t sampleBytes = 0;
};

// Walks the chunks after "RIFF" size "WAVE" up to the end that the RIFF
// size gives, or the end of the file when that comes first, and takes the
// first "fmt " (at least 14 bytes) and the first "data" chunk. False for
// anything else, and for a chunk whose size runs past that end or a format
// without whole frames.
bool ParseWave(const std::uint8_t* file, std::size_t size, CWaveData& wave);
