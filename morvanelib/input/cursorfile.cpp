/*
 * Decodes the bytes of a cursor, icon or animated cursor file into one picture of top-down ARGB
 * pixels with a hot spot. ParseCursorFile chooses by the leading tag: a "RIFF" file is searched
 * for its first frame, and that frame then goes through the same directory and bitmap parsing as a
 * plain file. Each stage narrows the view to its own part, so offsets inside a part count from its
 * start, not from the start of the file. Callers use the image only on true, since a late hot spot
 * check can fail after the pixels are filled.
 */
#include "morvanelib/input/cursorfile.h"

#include <cstring>

namespace {

constexpr int MAX_CURSOR_SIDE = 256;
constexpr std::size_t DIRECTORY_SIZE = 6;
constexpr std::size_t DIRECTORY_ENTRY_SIZE = 16;
constexpr std::size_t BITMAP_HEADER_SIZE = 40;
constexpr std::size_t CHUNK_HEADER_SIZE = 8;

// A bounded view of the file: every read checks its range first.
struct CBytes
{
    const std::uint8_t* data;
    std::size_t size;

    // Comparing with size - offset avoids the sum offset + length, which could wrap for values
    // taken from the file. With size 100, offset 90 and length 20, 20 <= 10 fails.
    bool Has(std::size_t offset, std::size_t length) const
    {
        return offset <= size && length <= size - offset;
    }
    // Little-endian, like U32. Neither checks the range, so a caller needs a Has that covers the
    // bytes first.
    std::uint32_t U16(std::size_t offset) const
    {
        return static_cast<std::uint32_t>(data[offset] | (data[offset + 1] << 8));
    }
    std::uint32_t U32(std::size_t offset) const
    {
        return U16(offset) | (U16(offset + 2) << 16);
    }
    // Shares the bytes instead of copying them, so the file's buffer must outlive each view. The
    // range must have passed Has.
    CBytes Sub(std::size_t offset, std::size_t length) const { return {data + offset, length}; }
};

// Bytes of one stored row, padded to a multiple of four. A 1-bit row of 33 pixels gives (33 + 31)
// / 32 = 2 words, so 8 bytes.
std::size_t RowBytes(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

// The colour of pixel x in one row of the colour bitmap.
std::uint32_t ReadColour(const std::uint8_t* row, int x, int bitCount, const CBytes& palette)
{
    if (bitCount == 32) {
        const std::uint8_t* p = row + x * 4;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    if (bitCount == 24) {
        const std::uint8_t* p = row + x * 3;
        return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | 0xFF000000u;
    }
    // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 gives bit offset 12
    // and shift 8 - 4 - 4 = 0: the low half of byte 1.
    const int bitOffset = x * bitCount;
    const int shift = 8 - bitCount - bitOffset % 8;
    const std::size_t index = (row[bitOffset / 8] >> shift) & ((1u << bitCount) - 1);
    // A short palette may not cover each index the pixels can hold. Such a pixel gets colour 0,
    // which the mask pass turns into opaque black where the mask bit is clear.
    if (!palette.Has(index * 4, 4))
        return 0;
    // The fourth byte of a palette entry is no alpha, so it is replaced by full opacity.
    return (palette.U32(index * 4) & 0x00FFFFFFu) | 0xFF000000u;
}

bool ParseBitmap(const CBytes& bytes, CCursorImage& image)
{
    if (!bytes.Has(0, BITMAP_HEADER_SIZE))
        return false;
    const std::uint32_t headerSize = bytes.U32(0);
    const auto width = static_cast<std::int32_t>(bytes.U32(4));
    const auto doubleHeight = static_cast<std::int32_t>(bytes.U32(8));
    const int bitCount = static_cast<int>(bytes.U16(14));
    const std::uint32_t compression = bytes.U32(16);
    const std::uint32_t coloursUsed = bytes.U32(32);
    // The height counts the colour bitmap and the mask below it.
    const std::int32_t height = doubleHeight / 2;
    // These limits come before any size is computed: with sides of 1 to 256 the products below
    // stay small. A negative height, or a stored height of 1, which halves to 0, is refused here
    // too.
    if (headerSize < BITMAP_HEADER_SIZE || compression != 0 || width < 1 || width > MAX_CURSOR_SIDE ||
        height < 1 || height > MAX_CURSOR_SIDE)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    std::size_t paletteSize = 0;
    // Zero or too large a count means a full palette. At 4 bits, a count of 10 takes 40 bytes,
    // while 0 or 500 takes 16 entries, 64 bytes.
    if (bitCount <= 8)
        paletteSize = 4 * (coloursUsed != 0 && coloursUsed < (1u << bitCount) ? coloursUsed : (1u << bitCount));
    const std::size_t colourRow = RowBytes(width, bitCount);
    const std::size_t maskRow = RowBytes(width, 1);
    const std::size_t rows = static_cast<std::size_t>(height);
    // The first test proves that headerSize + paletteSize lies within the data, so the second can
    // use the sum without wrapping. The mask must be present even for 32-bit pictures that end up
    // not using it.
    if (!bytes.Has(headerSize, paletteSize) ||
        !bytes.Has(headerSize + paletteSize, colourRow * rows + maskRow * rows))
        return false;
    const CBytes palette = bytes.Sub(headerSize, paletteSize);
    const std::uint8_t* colours = bytes.data + headerSize + paletteSize;
    const std::uint8_t* mask = colours + colourRow * rows;
    image.width = width;
    image.height = height;
    image.pixels.assign(rows * static_cast<std::size_t>(width), 0);
    bool anyAlpha = false;
    for (std::size_t y = 0; y < rows; ++y) {
        // Rows are stored bottom row first.
        const std::size_t stored = rows - 1 - y;
        for (int x = 0; x < width; ++x) {
            std::uint32_t colour = ReadColour(colours + stored * colourRow, x, bitCount, palette);
            anyAlpha = anyAlpha || (colour >> 24) != 0;
            image.pixels[y * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
        }
    }
    // An alpha of zero in each pixel means the file left that byte unused. Trusting it would make
    // the whole cursor invisible, so such a picture falls through to the mask.
    if (bitCount == 32 && anyAlpha)
        return true;
    // Without alpha the mask decides: a set bit leaves the pixel clear.
    for (std::size_t y = 0; y < rows; ++y) {
        const std::uint8_t* row = mask + (rows - 1 - y) * maskRow;
        for (int x = 0; x < width; ++x) {
            std::uint32_t& pixel = image.pixels[y * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // Mask bits also run from the highest down: x = 10 reads byte 1 shifted right by 5.
            const bool transparent = ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
            pixel = transparent ? 0 : (pixel | 0xFF000000u);
        }
    }
    return true;
}

// A cursor or icon directory; its first picture is read.
bool ParseIconDirectory(const CBytes& bytes, CCursorImage& image)
{
    if (!bytes.Has(0, DIRECTORY_SIZE + DIRECTORY_ENTRY_SIZE))
        return false;
    const std::uint32_t type = bytes.U16(2);
    if (bytes.U16(0) != 0 || (type != 1 && type != 2) || bytes.U16(4) == 0)
        return false;
    const std::size_t entry = DIRECTORY_SIZE;
    // Length and offset of the picture come from the file and are checked before Sub. The offset
    // counts from the start of this directory, which for an animated cursor is the start of the
    // frame chunk.
    const std::uint32_t length = bytes.U32(entry + 8);
    const std::uint32_t offset = bytes.U32(entry + 12);
    if (!bytes.Has(offset, length) || !ParseBitmap(bytes.Sub(offset, length), image))
        return false;
    // Icons carry no hot spot; theirs is the top left corner.
    const bool cursor = type == 2;
    image.hotX = cursor ? static_cast<int>(bytes.U16(entry + 4)) : 0;
    image.hotY = cursor ? static_cast<int>(bytes.U16(entry + 6)) : 0;
    // The hot spot is read as unsigned, so only the upper limit needs a test. It can be tested
    // only now, once ParseBitmap has set the size.
    return image.hotX < image.width && image.hotY < image.height;
}

// Compares exactly four bytes without a terminator; the caller makes sure they are in range.
bool IsTag(const CBytes& bytes, std::size_t offset, const char* tag)
{
    return std::memcmp(bytes.data + offset, tag, 4) == 0;
}

// The first "icon" chunk of the "fram" list among the chunks of one level.
bool FindFirstFrame(const CBytes& bytes, CBytes& frame)
{
    std::size_t offset = 0;
    while (bytes.Has(offset, CHUNK_HEADER_SIZE)) {
        const std::size_t length = bytes.U32(offset + 4);
        const std::size_t body = offset + CHUNK_HEADER_SIZE;
        if (!bytes.Has(body, length))
            return false;
        if (IsTag(bytes, offset, "icon")) {
            frame = bytes.Sub(body, length);
            return true;
        }
        // The search commits to this list: if it holds no icon, chunks after it are not tried. The
        // 4 bytes skipped are the list's own type tag.
        if (IsTag(bytes, offset, "LIST") && length >= 4 && IsTag(bytes, body, "fram"))
            return FindFirstFrame(bytes.Sub(body + 4, length - 4), frame);
        // Chunks are padded to an even length.
        offset = body + length + (length & 1);
    }
    return false;
}

bool ParseAnimatedCursor(const CBytes& bytes, CCursorImage& image)
{
    if (!bytes.Has(0, 12) || !IsTag(bytes, 8, "ACON"))
        return false;
    // The RIFF length counts from byte 8 and so includes the "ACON" tag. A length of 100 leaves 96
    // bytes of chunks from byte 12, and the test for at least 4 keeps that subtraction from
    // wrapping.
    const std::size_t length = bytes.U32(4);
    if (length < 4 || !bytes.Has(8, length))
        return false;
    CBytes frame{nullptr, 0};
    return FindFirstFrame(bytes.Sub(12, length - 4), frame) && ParseIconDirectory(frame, image);
}

} // namespace

bool ParseCursorFile(const std::uint8_t* data, std::size_t size, CCursorImage& image)
{
    const CBytes bytes{data, size};
    if (bytes.Has(0, 4) && IsTag(bytes, 0, "RIFF"))
        return ParseAnimatedCursor(bytes, image);
    return ParseIconDirectory(bytes, image);
}
