#pragma once

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/morvanelib/io/tempdirectory.h"

// OpenAL Soft reads its configuration once per process, when the first device
// opens: every test of the process mixes through the file-writing back end,
// 16-bit stereo at 22050 Hz with nothing added to the samples, into the file
// answered here. Each device that opens starts the file anew; it is complete
// once the device has closed.
inline const std::string& UseWaveOutput()
{
    static CTempDirectory folder;
    static const std::string wavePath = [] {
        const std::string output = folder / "mixed.wav";
        const std::string configuration = folder / "alsoft.conf";
        WriteFileBytes(configuration, "[general]\n"
                                      "frequency = 22050\n"
                                      "channels = stereo\n"
                                      "sample-type = int16\n"
                                      "stereo-mode = speakers\n"
                                      "stereo-encoding = panpot\n"
                                      "hrtf = false\n"
                                      "dither = false\n"
                                      "output-limiter = false\n"
                                      "[wave]\n"
                                      "file = " + output + "\n");
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", configuration.c_str(), 1);
        return output;
    }();
    return wavePath;
}

// A mono 16-bit WAVE file of a sine tone at the rate, its peak the share of
// full scale.
inline std::string MakeToneWave(int rate, int frames, double peak, double hertz = 441.0)
{
    auto put32 = [](std::string& bytes, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    auto put16 = [](std::string& bytes, int value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    };
    std::string bytes = "RIFF";
    put32(bytes, 36 + frames * 2);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);
    put16(bytes, 1);
    put32(bytes, rate);
    put32(bytes, rate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, frames * 2);
    for (int frame = 0; frame < frames; ++frame)
        put16(bytes, static_cast<int>(std::lround(peak * 32767.0 * std::sin(2.0 * M_PI * hertz * frame / rate))));
    return bytes;
}
