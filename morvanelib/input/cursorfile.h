#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One cursor picture, top row first, each pixel 0xAARRGGBB.
struct CCursorImage
{
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> pixels;
};

// Reads a static cursor (.cur, or an icon) or the first frame of an
// animated one (.ani) from the bytes of the file. Uncompressed bitmaps of 1,
// 4, 8, 24 and 32 bits per pixel are read; every offset and size is checked
// against the bytes given, and anything that does not fit gives false.
bool ParseCursorFile(const std::uint8_t* data, std::size_t size, CCursorImage& image);
