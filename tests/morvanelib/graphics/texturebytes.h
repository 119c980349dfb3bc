#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Texture files as bytes, for tests and benchmarks that write their own.

inline void PutWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        bytes[at + index] = static_cast<char>(value >> (8 * index) & 0xFF);
}

// An uncompressed 32-bit TGA whose texel (x, y) takes the colour (RGBA, an
// array of four bytes) the function gives, top row first.
template <class TColour>
inline std::string MakeTgaOf(int width, int height, TColour&& colour)
{
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = static_cast<char>(width & 0xFF);
    bytes[13] = static_cast<char>(width >> 8);
    bytes[14] = static_cast<char>(height & 0xFF);
    bytes[15] = static_cast<char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto rgba = colour(x, y);
            bytes += std::string{static_cast<char>(rgba[2]), static_cast<char>(rgba[1]), static_cast<char>(rgba[0]),
                                 static_cast<char>(rgba[3])};
        }
    }
    return bytes;
}

// An uncompressed 32-bit TGA of one colour (RGBA), top row first.
inline std::string MakeTga(int width, int height, const std::uint8_t rgba[4])
{
    return MakeTgaOf(width, height, [rgba](int, int) { return rgba; });
}

// A DDS of the four letters' compression ("DXT1", "DXT3", "DXT5") with the
// given number of levels, each block the same bytes.
inline std::string MakeDds(int width, int height, const char* fourCC, int levels, const std::string& block)
{
    std::string bytes(128, '\0');
    std::memcpy(bytes.data(), "DDS ", 4);
    PutWord(bytes, 4, 124);
    PutWord(bytes, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000);
    PutWord(bytes, 12, static_cast<std::uint32_t>(height));
    PutWord(bytes, 16, static_cast<std::uint32_t>(width));
    PutWord(bytes, 28, static_cast<std::uint32_t>(levels));
    PutWord(bytes, 76, 32);
    PutWord(bytes, 80, 0x4);
    std::memcpy(bytes.data() + 84, fourCC, 4);
    for (int level = 0; level < levels; ++level)
    {
        const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
        for (int index = 0; index < blocks; ++index)
            bytes += block;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    return bytes;
}

// A DXT5 block: opaque, every pixel the first end point's colour (5:6:5).
inline std::string MakeSolidDxt5Block(std::uint16_t color)
{
    std::string block(16, '\0');
    block[0] = static_cast<char>(0xFF);
    block[1] = static_cast<char>(0xFF);
    block[8] = static_cast<char>(color & 0xFF);
    block[9] = static_cast<char>(color >> 8);
    return block;
}
