#pragma once

#include <cstdint>

struct CWorld;

struct CWorldSettings
{
    int width = 4096;
    int height = 2048;
    // Land, sea and lake provinces together; the result comes close.
    int provinces = 10000;
    std::uint32_t seed = 1;
};

// A large world for benchmarks: continents of fractal coasts cut into
// provinces of connected pixels, open seas, lakes, rivers running downhill,
// terrain and climate, regions of about ten provinces, straits and
// impassable links.
CWorld GenerateWorld(const CWorldSettings& settings);

// Settings for about the number of provinces on a map of the default
// world's pixels per province and shape: widths in steps of 64 pixels, half
// as high.
CWorldSettings ScaleWorldSettings(int provinces);
