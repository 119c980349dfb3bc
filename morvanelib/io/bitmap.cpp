/*
 * Converts between bitmap files, whose rows are padded to four bytes and usually run bottom up,
 * and a buffer of packed rows running top down. Loading parses the headers twice: ReadFromStream
 * probes them to check the claimed size and allocate, then ReadPixels reads them again, sets the
 * image's fields and hands over to the raw or run-length row reader. The pitch and the buffer must
 * exist before ReadPixels runs, since it refuses any other destination. Writing sends a 54-byte
 * header and then raw rows, last row first.
 */
#include "morvanelib/io/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "morvanelib/io/abstractstream.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

const int kFileHeaderSize = 14;
const int kInfoHeaderSize = 40;
// The letters B and M as they stand in the file, read low byte first.
const std::uint16_t kBitmapType = 0x4D42;
// Files claiming more pixel bytes than this are refused rather than
// allocated: no map of this program comes near it.
const long long kMaxPixelBytes = 1LL << 30;

struct CFileHeader
{
    std::uint16_t type = 0;
    std::uint32_t size = 0;
    std::uint32_t pixelOffset = 0;
};

std::uint16_t Get16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

// Each byte is widened before its shift: a byte of 0x80 or more shifted left by 24 would not fit a
// signed int.
std::uint32_t Get32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Writes the low byte first and moves the caller's pointer on, so consecutive calls lay out the
// header fields in order.
void Put16(std::uint8_t*& out, std::uint16_t value)
{
    *out++ = static_cast<std::uint8_t>(value);
    *out++ = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t*& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<std::uint8_t>(value >> shift);
}

bool ReadFileHeader(CAbstractStream& stream, CFileHeader& header)
{
    std::uint8_t bytes[kFileHeaderSize];
    if (!stream.Read(bytes, kFileHeaderSize))
        return false;
    header.type = Get16(bytes);
    header.size = Get32(bytes + 2);
    header.pixelOffset = Get32(bytes + 10);
    return true;
}

bool ReadInfoHeader(CAbstractStream& stream, CBitmapInfoHeader& header)
{
    std::uint8_t bytes[kInfoHeaderSize];
    if (!stream.Read(bytes, kInfoHeaderSize))
        return false;
    header.size = Get32(bytes);
    header.width = static_cast<std::int32_t>(Get32(bytes + 4));
    // The sign carries the row order: a negative height means that the top row is stored first.
    header.height = static_cast<std::int32_t>(Get32(bytes + 8));
    header.planes = Get16(bytes + 12);
    header.bitCount = Get16(bytes + 14);
    header.compression = Get32(bytes + 16);
    header.imageSize = Get32(bytes + 20);
    header.xPixelsPerMetre = static_cast<std::int32_t>(Get32(bytes + 24));
    header.yPixelsPerMetre = static_cast<std::int32_t>(Get32(bytes + 28));
    header.coloursUsed = Get32(bytes + 32);
    header.coloursImportant = Get32(bytes + 36);
    return true;
}

// Bytes per pixel of the bit counts that files are read with; 0 for others.
int BytesPerPixelOfFile(int bitCount)
{
    switch (bitCount) {
    // One bit per pixel has no whole byte count; the 1 merely marks the depth as readable, and
    // PitchOf works out its packed rows separately.
    case 1:
    case 8:
        return 1;
    case 16:
        return 2;
    case 24:
        return 3;
    default:
        return 0;
    }
}

int RowBytes(int width, int bitCount)
{
    // Rounds the row up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32
    // * 4 gives 12 bytes for 9 bytes of pixels.
    return static_cast<int>((static_cast<long long>(width) * bitCount + 31) / 32 * 4);
}

// Pixel bytes of one memory row.
long long PitchOf(int width, int bitCount)
{
    if (bitCount == 1)
        return (static_cast<long long>(width) + 7) / 8;
    return static_cast<long long>(width) * BytesPerPixelOfFile(bitCount);
}

// Sizes a stream may claim without making the reader allocate or index
// beyond reason. Zero sizes are refused: nothing reads an empty image. The
// bound is divided, not multiplied, since claimed sizes may overflow.
bool IsSupportedSize(const CBitmapInfoHeader& header)
{
    const long long height = std::llabs(static_cast<long long>(header.height));
    return header.width > 0 && height > 0 && PitchOf(header.width, header.bitCount) <= kMaxPixelBytes / height;
}

// A stream too short for the rows it claims is refused before the rows are
// allocated; run-length data expands at most 255 bytes from 2.
bool CanHoldPixels(CAbstractStream& stream, const CBitmapInfoHeader& header)
{
    const long long rows = std::llabs(static_cast<long long>(header.height));
    const long long needed = static_cast<long long>(RowBytes(header.width, header.bitCount)) * rows;
    const long long available = stream.GetSize();
    // Half of 255, rounded up to 128, keeps the test from refusing even the most tightly packed
    // data.
    return header.compression == 1 ? available * 128 >= needed : available >= needed;
}

}  // namespace

CBitmap::CBitmap(int width, int height, int bitDepth) : m_width(width), m_height(height)
{
    switch (bitDepth) {
    case 8:
        m_bytesPerPixel = 1;
        m_colourCount = 256;
        break;
    case 16:
        m_bytesPerPixel = 2;
        m_colourCount = 65536;
        break;
    case 24:
        m_bytesPerPixel = 3;
        m_colourCount = 16777216;
        break;
    case 32:
        m_bytesPerPixel = 4;
        break;
    default:
        // Width and height stay as given, but depth, pitch and pixels stay unset, which HasPixels
        // shows.
        CLogStream(__FILE__, __LINE__, LOG_SYSTEM_DEBUG) << "Illegal bitdepth\n";
        return;
    }
    m_bitDepth = bitDepth;
    m_pitch = width * m_bytesPerPixel;
    Allocate(static_cast<std::size_t>(m_pitch) * height);
}

CBitmap::~CBitmap() = default;

std::unique_ptr<CBitmap> CBitmap::Load(CAbstractStream& stream)
{
    std::unique_ptr<CBitmap> bitmap(new CBitmap());
    if (!bitmap->ReadFromStream(stream))
        return nullptr;
    return bitmap;
}

void CBitmap::Allocate(std::size_t size)
{
    // The spare bytes let a reader of the last pixel load a whole word.
    m_pixels.reset(new std::uint8_t[size + 7]);
}

bool CBitmap::ReadFromStream(CAbstractStream& stream)
{
    m_width = 0;
    m_height = 0;
    m_pitch = 0;
    m_pixels.reset();
    CBitmapInfoHeader header;
    if (!ProbeBitmapHeader(stream, header))
        return false;
    const int bytesPerPixel = BytesPerPixelOfFile(header.bitCount);
    if (bytesPerPixel == 0) {
        CLogStream(__FILE__, __LINE__, LOG_SYSTEM_DEBUG)
            << "We do not support bitdepth at " << header.bitCount << "\n";
        return false;
    }
    // The size test must come first: it bounds the row length so that RowBytes fits an int, and it
    // refuses a height of -2147483648, for which std::abs below would be undefined.
    if (!IsSupportedSize(header) || !CanHoldPixels(stream, header))
        return false;
    // Set before the call to ReadPixels, which checks the new rows against this pitch.
    m_pitch = static_cast<int>(PitchOf(header.width, header.bitCount));
    Allocate(static_cast<std::size_t>(m_pitch) * std::abs(header.height));
    if (ReadPixels(stream, m_pixels.get(), -1))
        return true;
    // Partly filled rows are dropped, so that HasPixels is false after a failure.
    m_pixels.reset();
    return false;
}

bool CBitmap::Reload(CAbstractStream& stream)
{
    m_pixels.reset();
    return ReadFromStream(stream);
}

bool CBitmap::ReadPixels(CAbstractStream& stream, std::uint8_t* destination, int pitch)
{
    CFileHeader fileHeader;
    if (!ReadFileHeader(stream, fileHeader))
        return false;
    if (fileHeader.type != kBitmapType) {
        CLogStream(__FILE__, __LINE__, LOG_SYSTEM_DEBUG)
            << "Attempting to load an illegal bitmap-type with a corrupt header.\n";
        return false;
    }
    CBitmapInfoHeader header;
    if (!ReadInfoHeader(stream, header))
        return false;
    const bool encoded = header.compression == 1;
    // Compression 0 is raw and 1 is the run-length coding of 8-bit pixels; other values, or 1 at
    // another depth, are refused.
    if ((header.compression != 0 && !encoded) || (encoded && header.bitCount != 8))
        return false;
    const int bytesPerPixel = BytesPerPixelOfFile(header.bitCount);
    if (bytesPerPixel == 0 || !IsSupportedSize(header))
        return false;
    // Only the buffer this image allocated for these very headers is filled.
    const int rows = std::abs(header.height);
    const int rowPixelBytes = static_cast<int>(PitchOf(header.width, header.bitCount));
    if (destination != m_pixels.get() || rowPixelBytes > m_pitch || (pitch != -1 && pitch != m_pitch))
        return false;
    m_bytesPerPixel = bytesPerPixel;
    m_bitDepth = header.bitCount;
    m_width = header.width;
    m_height = rows;
    m_topDown = header.height < 0;
    m_fileRowSize = RowBytes(header.width, header.bitCount);
    m_colourCount = static_cast<int>(header.coloursUsed);
    // Every depth is read from the offset the file header gives, so files
    // with longer information headers read right as well.
    if (!stream.Seek(static_cast<int>(fileHeader.pixelOffset)))
        return false;
    // Run-length rows are placed from the bottom up, so a top-down image in this coding is
    // refused.
    if (encoded)
        return !m_topDown && ReadEncodedRows(stream, destination);
    return ReadRawRows(stream, destination);
}

bool CBitmap::ReadRawRows(CAbstractStream& stream, std::uint8_t* destination)
{
    std::vector<std::uint8_t> fileRow(m_fileRowSize);
    // The file row is read whole to keep the stream in step, but its padding is left out of the
    // image.
    const int copied = std::min(m_pitch, m_fileRowSize);
    for (int index = 0; index < m_height; ++index) {
        if (!stream.Read(fileRow.data(), m_fileRowSize))
            return false;
        // In a bottom-up image of 3 rows, the first file row goes to row 2.
        const int row = m_topDown ? index : m_height - 1 - index;
        std::memcpy(destination + static_cast<std::size_t>(row) * m_pitch, fileRow.data(), copied);
    }
    return true;
}

// 8-bit run-length data: runs and literals that would leave the image are
// clipped, so a damaged file never writes outside the rows.
bool CBitmap::ReadEncodedRows(CAbstractStream& stream, std::uint8_t* destination)
{
    long long column = 0;
    long long rowFromBottom = 0;
    const auto put = [&](std::uint8_t value) {
        // The column advances below even when the byte is clipped, so later codes keep their
        // place.
        if (column >= 0 && column < m_pitch && rowFromBottom >= 0 && rowFromBottom < m_height)
            destination[static_cast<std::size_t>(m_height - 1 - rowFromBottom) * m_pitch + column] = value;
        ++column;
    };
    std::uint8_t pair[2];
    while (stream.Read(pair, 2)) {
        if (pair[0] > 0) {
            for (int index = 0; index < pair[0]; ++index)
                put(pair[1]);
            continue;
        }
        // A zero first byte introduces an escape: 0 ends the row, 1 ends the image, 2 moves the
        // position right and up, and 3 to 255 give that many literal bytes.
        switch (pair[1]) {
        case 0:
            column = 0;
            ++rowFromBottom;
            break;
        case 1:
            return true;
        case 2: {
            std::uint8_t offset[2];
            if (!stream.Read(offset, 2))
                return false;
            column += offset[0];
            rowFromBottom += offset[1];
            break;
        }
        default: {
            std::uint8_t literal[256];
            // Literals are padded to an even length: 5 bytes occupy 6 in the stream. The largest
            // count, 255, becomes 256 and just fits the array.
            const int count = pair[1] + (pair[1] & 1);
            if (!stream.Read(literal, count))
                return false;
            for (int index = 0; index < pair[1]; ++index)
                put(literal[index]);
            break;
        }
        }
    }
    // Data that stops before the end-of-image code fails, even if all the rows were filled.
    return false;
}

void CBitmap::WriteToStream(CAbstractStream& stream) const
{
    const int rowSize = RowBytes(m_width, m_bitDepth);
    std::uint8_t headers[kFileHeaderSize + kInfoHeaderSize];
    std::uint8_t* out = headers;
    Put16(out, kBitmapType);
    Put32(out, static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize + rowSize * m_height));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kFileHeaderSize + kInfoHeaderSize);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(m_width));
    // A positive height declares bottom-up rows, so the loop below has to write the last row
    // first.
    Put32(out, static_cast<std::uint32_t>(m_height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(m_bitDepth));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 2834);
    Put32(out, 2834);
    Put32(out, 0);
    Put32(out, 0);
    stream.Write(headers, sizeof(headers));
    std::vector<std::uint8_t> fileRow(rowSize, 0);
    // The bytes beyond the copied pixels stay zero from the vector's construction and form the row
    // padding.
    const int copied = std::min(rowSize, m_pitch);
    for (int row = m_height - 1; row >= 0 && m_pixels && rowSize > 0; --row) {
        std::memcpy(fileRow.data(), GetRow(row), copied);
        stream.Write(fileRow.data(), rowSize);
    }
}

bool ProbeBitmapHeader(CAbstractStream& stream, CBitmapInfoHeader& header)
{
    CFileHeader fileHeader;
    if (!ReadFileHeader(stream, fileHeader))
        return false;
    const bool found = fileHeader.type == kBitmapType && ReadInfoHeader(stream, header);
    // ReadPixels parses the headers again from the start, so the position has to be restored here.
    stream.Seek(0);
    return found;
}
