#pragma once

#include <cstdint>
#include <vector>

// How the bytes of a texture level are laid out: RGBA, 8 bits a channel, or
// one of the three block-compressed forms of 4 x 4 pixels.
enum class ETextureFormat
{
    kRGBA8,
    kDXT1,
    kDXT3,
    kDXT5,
};

struct CTextureLevel
{
    int width = 0;
    int height = 0;
    int depth = 1;
    std::vector<std::uint8_t> bytes;
};

// A texture as read from a file: its levels, largest first, all in one
// format. A volume texture has levels of more than one slice.
struct CTextureImage
{
    ETextureFormat format = ETextureFormat::kRGBA8;
    bool volume = false;
    std::vector<CTextureLevel> levels;

    int GetWidth() const { return levels.empty() ? 0 : levels.front().width; }
    int GetHeight() const { return levels.empty() ? 0 : levels.front().height; }
};

// Bytes of one level of that size and format.
std::size_t GetLevelSize(ETextureFormat format, int width, int height, int depth);
// Turns every level into RGBA, for devices that cannot sample the blocks.
void DecodeToRGBA(CTextureImage& image);
