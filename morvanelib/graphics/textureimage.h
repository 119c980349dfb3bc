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

// Level 0 of a texture kept for reading alpha: DXT3 as the file had it,
// every other format as RGBA.
struct CTexturePixels
{
    ETextureFormat format = ETextureFormat::kRGBA8;
    CTextureLevel level;
};

// The copy of the image's first level that CTexturePixels describes.
CTexturePixels CopyFirstLevel(const CTextureImage& image);
// The alpha of a texel: 0 to 15 for DXT3, 0 to 255 otherwise; 0 outside
// the level.
int GetTexelAlpha(const CTexturePixels& pixels, int x, int y);

// Bytes of one level of that size and format.
std::size_t GetLevelSize(ETextureFormat format, int width, int height, int depth);
// Turns every level into RGBA, for devices that cannot sample the blocks.
void DecodeToRGBA(CTextureImage& image);
