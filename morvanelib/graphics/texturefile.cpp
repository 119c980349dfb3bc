/*
 * Reads DDS and TGA pictures into a texture image, and writes plain 32-bit DDS files. A file is
 * loaded whole into memory, then its first four bytes choose the reader. Each reader checks the
 * sizes in the header against the bytes at hand before it touches the pixels, and copies them into
 * levels that no longer need the source buffer. Uncompressed pixels end up as RGBA, while DXT
 * blocks are kept as they are. Failure is reported as false with a reason, and the image is then
 * not to be used, as it may be partly filled.
 */
#include "morvanelib/graphics/texturefile.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <stb/stb_image.h>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/textureimage.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/io/filepath.h"

namespace
{
// Limits each side before sizes are multiplied: a flat picture of the largest size takes 16384 *
// 16384 * 4 bytes, or 2^30, which still fits in 32 bits.
constexpr int kLargestSide = 16384;
// The four magic bytes and the 124 bytes of header after them.
constexpr std::size_t kDdsHeaderSize = 4 + 124;
constexpr std::uint32_t kDdsPixelFourCC = 0x4;
constexpr std::uint32_t kDdsPixelRGB = 0x40;
constexpr std::uint32_t kDdsPixelAlpha = 0x1;
constexpr std::uint32_t kDdsCaps2Volume = 0x200000;
constexpr std::uint32_t kDdsFlagMipCount = 0x20000;
constexpr std::uint32_t kDdsFlagDepth = 0x800000;
constexpr std::size_t kTgaHeaderSize = 18;

std::uint32_t ReadWord(const std::uint8_t* bytes)
{
    // Lowest byte first. The top byte is made unsigned before the shift, since as an int it could
    // run into the sign bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

int ReadShort(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

// Returns false so that a reader can set the reason and leave in one statement.
bool Fail(CString& error, const char* reason)
{
    error = reason;
    return false;
}

int CountLevels(int width, int height, int depth)
{
    int levels = 1;
    // Each side halves, rounding down, and stops at 1: 8 by 2 goes on to 4 by 1, 2 by 1 and 1 by
    // 1, four levels in all.
    while (width > 1 || height > 1 || depth > 1)
    {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        depth = depth > 1 ? depth / 2 : 1;
        ++levels;
    }
    return levels;
}

// The pixels of a 24 or 32 bit level, by the masks of the pixel format, as
// RGBA.
struct CMaskedFormat
{
    // 0 stands for a compressed format; ReadDds chooses between converting and copying by it.
    int bytesPerPixel;
    // In the order red, green, blue, alpha, which is also the order of the bytes written.
    std::uint32_t masks[4];
};

// Where a channel's mask puts its bits and how far they go; without a mask
// the channel reads as 255.
struct CChannelBits
{
    std::uint32_t mask;
    int shift;
    std::uint32_t largest;

    explicit CChannelBits(std::uint32_t channelMask) : mask(channelMask), shift(0), largest(0)
    {
        // An empty mask has no lowest bit, so the search below would never end properly.
        if (mask == 0)
            return;
        while (!(mask >> shift & 1))
            ++shift;
        // The mask moved down to bit 0 is also the channel's largest value: 0xF800 gives shift 11
        // and largest 31.
        largest = mask >> shift;
    }

    // An 8-bit channel is taken as it is, without a division per texel.
    std::uint8_t Extract(std::uint32_t pixel) const
    {
        if (mask == 0)
            return 255;
        const std::uint32_t value = (pixel & mask) >> shift;
        // Narrower channels are stretched to 0 to 255, rounding down: with largest 31, the value
        // 31 gives 255 and 16 gives 131.
        return static_cast<std::uint8_t>(largest == 255 ? value : value * 255 / largest);
    }
};

void ConvertMasked(const CMaskedFormat& format, const std::uint8_t* source, CTextureLevel& level)
{
    // Widened before multiplying, so that the product is not computed as an int.
    const std::size_t pixels = static_cast<std::size_t>(level.width) * level.height * level.depth;
    const CChannelBits channels[4] = {CChannelBits(format.masks[0]), CChannelBits(format.masks[1]),
                                      CChannelBits(format.masks[2]), CChannelBits(format.masks[3])};
    level.bytes.resize(pixels * 4);
    std::uint8_t* target = level.bytes.data();
    for (std::size_t index = 0; index < pixels; ++index, source += format.bytesPerPixel, target += 4)
    {
        // Cleared for each pixel because a 24-bit one fills only three bytes. With masks 0xFF0000,
        // 0xFF00 and 0xFF, the bytes 0x10 0x20 0x30 make 0x302010, which is written as 0x30 0x20
        // 0x10 and alpha 255.
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, source, format.bytesPerPixel);
        for (int channel = 0; channel < 4; ++channel)
            target[channel] = channels[channel].Extract(pixel);
    }
}

bool ReadDds(const std::uint8_t* data, std::size_t size, CTextureImage& image, CString& error)
{
    // The length is tested first, so the word after the magic is read only when it is there.
    if (size < kDdsHeaderSize || ReadWord(data + 4) != 124)
        return Fail(error, "D3DXERR_INVALIDDATA: DDS header cut short");
    // Offsets below count from after the magic bytes.
    const std::uint8_t* header = data + 4;
    const std::uint32_t flags = ReadWord(header + 4);
    const int height = static_cast<int>(ReadWord(header + 8));
    const int width = static_cast<int>(ReadWord(header + 12));
    const std::uint32_t caps2 = ReadWord(header + 108);
    image.volume = (caps2 & kDdsCaps2Volume) != 0;
    // The depth counts only when the file is marked as a volume and also says that its depth is
    // set; otherwise it is 1.
    const int depth = image.volume && (flags & kDdsFlagDepth) ? static_cast<int>(ReadWord(header + 20)) : 1;
    // A stored size of 2^31 or more turns negative in the cast and is caught by the lower bound.
    if (width < 1 || height < 1 || depth < 1 || width > kLargestSide || height > kLargestSide || depth > kLargestSide)
        return Fail(error, "D3DXERR_INVALIDDATA: DDS size out of range");
    const int mipCount = flags & kDdsFlagMipCount ? static_cast<int>(ReadWord(header + 24)) : 1;
    // A count of 0 still means the one full-size level.
    const int levels = mipCount < 1 ? 1 : mipCount;
    // Past the 1 by 1 level there is nothing left to halve; a 4 by 4 picture may have at most
    // three levels.
    if (levels > CountLevels(width, height, depth))
        return Fail(error, "D3DXERR_INVALIDDATA: DDS has more levels than its size allows");
    const std::uint8_t* pixelFormat = header + 72;
    const std::uint32_t pixelFlags = ReadWord(pixelFormat + 4);
    // Stays all zero for the DXT formats, which marks them as compressed in the loop below.
    CMaskedFormat masked{};
    if (pixelFlags & kDdsPixelFourCC)
    {
        const std::uint8_t* fourCC = pixelFormat + 8;
        if (std::memcmp(fourCC, "DXT1", 4) == 0)
            image.format = ETextureFormat::kDXT1;
        else if (std::memcmp(fourCC, "DXT3", 4) == 0)
            image.format = ETextureFormat::kDXT3;
        else if (std::memcmp(fourCC, "DXT5", 4) == 0)
            image.format = ETextureFormat::kDXT5;
        else
            return Fail(error, "D3DXERR_INVALIDDATA: DDS compression not supported");
    }
    else if (pixelFlags & kDdsPixelRGB)
    {
        const std::uint32_t bits = ReadWord(pixelFormat + 12);
        if (bits != 24 && bits != 32)
            return Fail(error, "D3DXERR_INVALIDDATA: DDS pixel size not supported");
        masked.bytesPerPixel = static_cast<int>(bits / 8);
        for (int channel = 0; channel < 3; ++channel)
            masked.masks[channel] = ReadWord(pixelFormat + 16 + 4 * channel);
        // With a mask of 0, ConvertMasked writes alpha 255 and the picture is opaque.
        masked.masks[3] = pixelFlags & kDdsPixelAlpha ? ReadWord(pixelFormat + 28) : 0;
        image.format = ETextureFormat::kRGBA8;
    }
    else
    {
        return Fail(error, "D3DXERR_INVALIDDATA: DDS pixel format not supported");
    }
    std::size_t offset = kDdsHeaderSize;
    int levelWidth = width;
    int levelHeight = height;
    int levelDepth = depth;
    for (int level = 0; level < levels; ++level)
    {
        CTextureLevel entry{levelWidth, levelHeight, levelDepth, {}};
        // Rows are taken as packed without padding: at 24 bits a 4 by 2 level takes 24 bytes, the
        // next of 2 by 1 takes 6 and the last of 1 by 1 takes 3.
        const std::size_t bytes = masked.bytesPerPixel
                                      ? static_cast<std::size_t>(levelWidth) * levelHeight * levelDepth *
                                            masked.bytesPerPixel
                                      : GetLevelSize(image.format, levelWidth, levelHeight, levelDepth);
        // The offset never exceeds the size, as each level was checked before it was added, so the
        // subtraction can't wrap.
        if (bytes > size - offset)
            return Fail(error, "D3DXERR_INVALIDDATA: DDS levels run past the end of the file");
        if (masked.bytesPerPixel)
            ConvertMasked(masked, data + offset, entry);
        else
            entry.bytes.assign(data + offset, data + offset + bytes);
        image.levels.push_back(std::move(entry));
        offset += bytes;
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
        levelDepth = levelDepth > 1 ? levelDepth / 2 : 1;
    }
    return true;
}

// The header's own sizes must fit in the file before stb reads it.
bool CheckTgaHeader(const std::uint8_t* data, std::size_t size, CString& error)
{
    if (size < kTgaHeaderSize)
        return Fail(error, "D3DXERR_INVALIDDATA: TGA header cut short");
    const int idLength = data[0];
    const int colorMapType = data[1];
    const int imageType = data[2];
    const int colorMapLength = ReadShort(data + 5);
    const int colorMapBits = data[7];
    const int width = ReadShort(data + 12);
    const int height = ReadShort(data + 14);
    const int bits = data[16];
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        return Fail(error, "D3DXERR_INVALIDDATA: TGA size out of range");
    // Entry bits round up to whole bytes: 256 entries of 24 bits take 768 bytes, and a 15-bit
    // entry takes 2.
    const std::size_t colorMapBytes = colorMapType ? static_cast<std::size_t>(colorMapLength) * ((colorMapBits + 7) / 8) : 0;
    const std::size_t start = kTgaHeaderSize + idLength + colorMapBytes;
    if (start > size)
        return Fail(error, "D3DXERR_INVALIDDATA: TGA colour map runs past the end of the file");
    const bool uncompressed = imageType >= 1 && imageType <= 3;
    // Only for types 1 to 3, where the header alone gives the length of the pixels. The check
    // above keeps size - start from wrapping.
    if (uncompressed && static_cast<std::size_t>(width) * height * ((bits + 7) / 8) > size - start)
        return Fail(error, "D3DXERR_INVALIDDATA: TGA pixels run past the end of the file");
    return true;
}

bool ReadTga(const std::uint8_t* data, std::size_t size, CTextureImage& image, CString& error)
{
    if (!CheckTgaHeader(data, size, error))
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks stb for RGBA whatever the file holds, so the channel count it reports isn't
    // needed.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels)
        return Fail(error, "D3DXERR_INVALIDDATA: TGA pixels unreadable");
    CTextureLevel level{width, height, 1, {}};
    // Copied before the free below, as the buffer belongs to stb.
    level.bytes.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    image.format = ETextureFormat::kRGBA8;
    image.levels.push_back(std::move(level));
    return true;
}
} // namespace

bool ReadTextureImage(const std::uint8_t* data, std::size_t size, CTextureImage& image, CString& error)
{
    // The readers append levels, so those of an earlier picture must go first.
    image = CTextureImage();
    // TGA has no magic bytes at its start, so whatever isn't marked as DDS is tried as TGA.
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return ReadDds(data, size, image, error);
    return ReadTga(data, size, image, error);
}

bool ReadTextureImageFile(const CString& path, CTextureImage& image, CString& error)
{
    CByteBuffer bytes;
    try
    {
        // An exception on the way and a failed read end in the same error, so callers handle just
        // the return value.
        CDiscFile file(path, 0, false);
        if (!file.ReadIntoBuffer(bytes))
            return Fail(error, "D3DXERR_INVALIDDATA: unreadable file");
    }
    catch (const CException&)
    {
        return Fail(error, "D3DXERR_INVALIDDATA: unreadable file");
    }
    return ReadTextureImage(bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()), image, error);
}

// The texels are 4 bytes each in the order blue, green, red, alpha, as the masks below say, with
// rows packed and the first level only.
bool WriteDdsFile(const CString& path, int width, int height, const std::uint8_t* texels)
{
    constexpr std::uint32_t kFlags = 0x1 | 0x2 | 0x4 | 0x8 | 0x1000;
    // Word 0 is the magic, so word n here is what ReadDds finds at header + 4 * (n - 1); the 32
    // words make up kDdsHeaderSize.
    std::uint32_t header[32] = {};
    std::memcpy(header, "DDS ", 4);
    header[1] = 124;
    header[2] = kFlags;
    header[3] = static_cast<std::uint32_t>(height);
    header[4] = static_cast<std::uint32_t>(width);
    header[5] = static_cast<std::uint32_t>(width) * 4;
    header[7] = 1;
    header[19] = 32;
    header[20] = kDdsPixelRGB | kDdsPixelAlpha;
    header[22] = 32;
    header[23] = 0xFF0000;
    header[24] = 0xFF00;
    header[25] = 0xFF;
    header[26] = 0xFF000000;
    header[27] = 0x1000;
    // The path as given, without the case-blind lookup, which lists the
    // folder for every file not there yet: the map writes thousands of these
    // into one folder.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(ToSystemPath(path).GetCharPtr(), "wb"),
                                                               std::fclose);
    const auto bytes = static_cast<std::size_t>(width) * height * 4;
    // Writing zero bytes makes fwrite return 0, which would pass for a failure, so an empty
    // picture skips that step. The file is closed when the pointer goes out of scope.
    return file && std::fwrite(header, sizeof(header), 1, file.get()) == 1 &&
           (bytes == 0 || std::fwrite(texels, bytes, 1, file.get()) == 1);
}
