#pragma once

#include <cstdint>
#include <vector>

// A frame read back from a device: RGBA bytes, the top row first.
struct CFrameImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    const std::uint8_t* GetPixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};
