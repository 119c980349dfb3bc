/*
 * Computes the byte size of texture levels, unpacks block-compressed ones to RGBA and reads single
 * alpha values. DecodeToRGBA sends each level through DecodeLevel, which walks slices and blocks
 * and has DecodeBlock combine colours and alpha. CopyFirstLevel uses the same path to make the
 * copy that GetTexelAlpha reads, with DXT3 left packed. A compressed level must hold at least the
 * bytes GetLevelSize gives, since the walk goes by its dimensions alone.
 */
#include "morvanelib/graphics/textureimage.h"

#include <algorithm>
#include <cstring>

namespace
{
// Meant for compressed formats only. DXT1 has 8 bytes of colour; the other two put 8 bytes of
// alpha before them.
int GetBlockBytes(ETextureFormat format)
{
    return format == ETextureFormat::kDXT1 ? 8 : 16;
}

// The four colours of a block's two 5:6:5 end points; with the first end
// point not above the second (DXT1 only) the fourth is transparent black.
void DecodeColors(const std::uint8_t* block, bool allowTransparent, std::uint8_t colors[4][4])
{
    const int first = block[0] | block[1] << 8;
    const int second = block[2] | block[3] << 8;
    const auto expand = [](int value, std::uint8_t* out) {
        // Scales 5 or 6 bits to the full 0 to 255, rounding down: a 5-bit 31 gives 255 and 16
        // gives 131.
        out[0] = static_cast<std::uint8_t>((value >> 11 & 31) * 255 / 31);
        out[1] = static_cast<std::uint8_t>((value >> 5 & 63) * 255 / 63);
        out[2] = static_cast<std::uint8_t>((value & 31) * 255 / 31);
        out[3] = 255;
    };
    expand(first, colors[0]);
    expand(second, colors[1]);
    // The packed 16-bit values are compared, not the expanded colours. For channels 255 and 0,
    // four colours add 170 and 85; otherwise the third is 127 and the fourth is transparent.
    const bool fourColors = !allowTransparent || first > second;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int a = colors[0][channel];
        const int b = colors[1][channel];
        colors[2][channel] = static_cast<std::uint8_t>(fourColors ? (2 * a + b) / 3 : (a + b) / 2);
        colors[3][channel] = static_cast<std::uint8_t>(fourColors ? (a + 2 * b) / 3 : 0);
    }
    colors[2][3] = 255;
    colors[3][3] = fourColors ? 255 : 0;
}

// Interpolated alpha of a DXT5 block: eight values from two end points.
void DecodeInterpolatedAlpha(const std::uint8_t* block, std::uint8_t alphas[16])
{
    int values[8] = {block[0], block[1]};
    for (int index = 2; index < 8; ++index)
    {
        // The order of the end points picks the mode. 255 then 0 gives six steps between them,
        // from 218 down to 36; 0 then 255 gives four steps, 51 to 204, followed by fixed 0 and
        // 255.
        if (values[0] > values[1])
            values[index] = ((8 - index) * values[0] + (index - 1) * values[1]) / 7;
        else
            values[index] = index < 6 ? ((6 - index) * values[0] + (index - 1) * values[1]) / 5 : (index == 6 ? 0 : 255);
    }
    // Sixteen 3-bit indices fill 48 bits, lowest byte first, so pixel 15 reads bits 45 to 47 and a
    // 32-bit value would be too small.
    std::uint64_t bits = 0;
    for (int index = 0; index < 6; ++index)
        bits |= static_cast<std::uint64_t>(block[2 + index]) << (8 * index);
    for (int pixel = 0; pixel < 16; ++pixel)
        alphas[pixel] = static_cast<std::uint8_t>(values[bits >> (3 * pixel) & 7]);
}

void DecodeBlock(ETextureFormat format, const std::uint8_t* block, std::uint8_t pixels[16][4])
{
    std::uint8_t alphas[16];
    const std::uint8_t* colorBlock = format == ETextureFormat::kDXT1 ? block : block + 8;
    if (format == ETextureFormat::kDXT3)
    {
        // Two pixels share a byte, the even one in the low half. Times 17 spreads 0 to 15 over 0
        // to 255: 8 gives 136.
        for (int pixel = 0; pixel < 16; ++pixel)
            alphas[pixel] = static_cast<std::uint8_t>((block[pixel / 2] >> (4 * (pixel % 2)) & 15) * 17);
    }
    else if (format == ETextureFormat::kDXT5)
    {
        DecodeInterpolatedAlpha(block, alphas);
    }
    std::uint8_t colors[4][4];
    DecodeColors(colorBlock, format == ETextureFormat::kDXT1, colors);
    for (int pixel = 0; pixel < 16; ++pixel)
    {
        // One byte a row, two bits a pixel from the low end: pixel 6 is in byte 5, shifted by 4.
        const int index = colorBlock[4 + pixel / 4] >> (2 * (pixel % 4)) & 3;
        std::memcpy(pixels[pixel], colors[index], 4);
        if (format != ETextureFormat::kDXT1)
            pixels[pixel][3] = alphas[pixel];
    }
}

void DecodeLevel(ETextureFormat format, CTextureLevel& level)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(level.width) * level.height * level.depth * 4);
    const std::uint8_t* block = level.bytes.data();
    const int blockBytes = GetBlockBytes(format);
    for (int slice = 0; slice < level.depth; ++slice)
    {
        std::uint8_t* sliceBytes = rgba.data() + static_cast<std::size_t>(slice) * level.width * level.height * 4;
        for (int blockY = 0; blockY < level.height; blockY += 4)
        {
            for (int blockX = 0; blockX < level.width; blockX += 4, block += blockBytes)
            {
                std::uint8_t pixels[16][4];
                DecodeBlock(format, block, pixels);
                for (int pixel = 0; pixel < 16; ++pixel)
                {
                    const int x = blockX + pixel % 4;
                    const int y = blockY + pixel / 4;
                    // Blocks overhang levels that are not a multiple of 4. At width 6 the second
                    // block's last two columns are dropped.
                    if (x < level.width && y < level.height)
                        std::memcpy(sliceBytes + (static_cast<std::size_t>(y) * level.width + x) * 4, pixels[pixel], 4);
                }
            }
        }
    }
    // Replaced only now, because the block pointer reads from the old bytes until the loops end.
    level.bytes = std::move(rgba);
}
} // namespace

std::size_t GetLevelSize(ETextureFormat format, int width, int height, int depth)
{
    if (format == ETextureFormat::kRGBA8)
        return static_cast<std::size_t>(width) * height * depth * 4;
    // Part blocks count whole: 5 x 5 in DXT1 takes 2 x 2 blocks, 32 bytes, and 1 x 1 in DXT5 still
    // takes 16.
    const std::size_t blocks = static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4);
    return blocks * GetBlockBytes(format) * depth;
}

void DecodeToRGBA(CTextureImage& image)
{
    if (image.format == ETextureFormat::kRGBA8)
        return;
    for (CTextureLevel& level : image.levels)
        DecodeLevel(image.format, level);
    // Changed after the loop, as every level is decoded by the old format; a second call then
    // returns at once.
    image.format = ETextureFormat::kRGBA8;
}

CTexturePixels CopyFirstLevel(const CTextureImage& image)
{
    CTexturePixels pixels;
    if (image.levels.empty())
        return pixels;
    // Pushed rather than listed: a list's element would be copied twice.
    CTextureImage first{image.format, false, {}};
    first.levels.push_back(image.levels.front());
    // Limits decoding to the first slice of a volume.
    first.levels.front().depth = 1;
    if (first.format != ETextureFormat::kDXT3)
        DecodeToRGBA(first);
    pixels.format = first.format;
    pixels.level = std::move(first.levels.front());
    return pixels;
}

int GetTexelAlpha(const CTexturePixels& pixels, int x, int y)
{
    const CTextureLevel& level = pixels.level;
    if (x < 0 || y < 0 || x >= level.width || y >= level.height)
        return 0;
    if (pixels.format == ETextureFormat::kDXT3)
    {
        // Each 4 x 4 block opens with 16 alpha nibbles, even texels low.
        constexpr std::size_t kBlockBytes = 16;
        const std::size_t blocksPerRow = static_cast<std::size_t>(level.width + 3) / 4;
        const std::size_t block = static_cast<std::size_t>(x / 4) + static_cast<std::size_t>(y / 4) * blocksPerRow;
        // In a level 8 wide, texel (5, 2) lies in block 1 as texel 9, so its alpha is the high
        // half of byte 20.
        const int texel = x % 4 + 4 * (y % 4);
        const std::size_t offset = block * kBlockBytes + static_cast<std::size_t>(texel / 2);
        if (offset >= level.bytes.size())
            return 0;
        const std::uint8_t packed = level.bytes[offset];
        return texel % 2 == 0 ? packed & 0x0F : packed >> 4;
    }
    const std::size_t offset = (static_cast<std::size_t>(y) * level.width + x) * 4 + 3;
    return offset < level.bytes.size() ? level.bytes[offset] : 0;
}
