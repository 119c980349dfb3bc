/*
 * Packs a 16-bit id map into runs of equal ids and unpacks it again. The bytes start with a
 * signature, width and height, followed by the runs of each row without any row marks, so the
 * width is needed to tell where a row ends. Numbers are put together byte by byte, low byte first,
 * which makes the format independent of the machine's byte order.
 */
#include "source/map/provinceidcache.h"

#include <cstdint>

#include "morvanelib/io/bitmap.h"

namespace {

// "PROVINCE_IDS" and the format's version, 1.
constexpr char kSignature[] = "PROVINCE_IDS\x01\0\0\0";
// Twelve letters and four version bytes; the zero that ends the literal is left out.
constexpr std::size_t kSignatureSize = 16;
constexpr std::size_t kHeaderSize = kSignatureSize + 8;
// A run is its id and its length, two bytes each; a longer stretch of one
// id is written as several runs.
constexpr std::size_t kRunSize = 4;
constexpr int kLongestRun = 0xFFFF;

void PutUint16(std::string& bytes, int value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

void PutUint32(std::string& bytes, int value)
{
    PutUint16(bytes, value & 0xFFFF);
    PutUint16(bytes, (value >> 16) & 0xFFFF);
}

int GetUint16(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8;
}

int GetPixelId(const std::uint8_t* row, int x)
{
    return GetUint16(row + 2 * x);
}

void EncodeRow(const std::uint8_t* row, int width, std::string& bytes)
{
    int x = 0;
    while (x < width) {
        const int id = GetPixelId(row, x);
        int end = x + 1;
        // The length must fit two bytes: 70000 equal pixels become runs of 65535 and 4465. Runs
        // also stop at the row's end, as DecodeRow expects.
        while (end < width && end - x < kLongestRun && GetPixelId(row, end) == id)
            ++end;
        PutUint16(bytes, id);
        PutUint16(bytes, end - x);
        x = end;
    }
}

// Fills one row from the runs at offset, which moves past them; false when
// they do not fill it exactly or hold an id out of range.
bool DecodeRow(const std::string& bytes, std::size_t& offset, int maxProvinces, std::uint8_t* row, int width)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int x = 0;
    while (x < width) {
        // The offset never passes the size, so this unsigned subtraction cannot wrap: the header
        // check guarantees the first 24 bytes and each run is tested before it is taken.
        if (bytes.size() - offset < kRunSize)
            return false;
        const int id = GetUint16(data + offset);
        const int length = GetUint16(data + offset + 2);
        offset += kRunSize;
        // Checked before any pixel is written, because a run longer than the rest of the row would
        // write beyond it.
        if (length == 0 || length > width - x || (id != 0 && id >= maxProvinces))
            return false;
        for (const int end = x + length; x < end; ++x) {
            row[2 * x] = static_cast<std::uint8_t>(id);
            row[2 * x + 1] = static_cast<std::uint8_t>(id >> 8);
        }
    }
    return true;
}

}  // namespace

std::string EncodeProvinceIds(const CBitmap& ids)
{
    std::string bytes(kSignature, kSignatureSize);
    PutUint32(bytes, ids.GetWidth());
    PutUint32(bytes, ids.GetHeight());
    for (int row = 0; row < ids.GetHeight(); ++row)
        EncodeRow(ids.GetRow(row), ids.GetWidth(), bytes);
    return bytes;
}

std::unique_ptr<CBitmap> DecodeProvinceIds(const std::string& bytes, int width, int height, int maxProvinces)
{
    // Builds the header that a matching map would have, so one comparison covers signature,
    // version and size. Bytes shorter than a header compare as different.
    std::string header(kSignature, kSignatureSize);
    PutUint32(header, width);
    PutUint32(header, height);
    if (width <= 0 || height <= 0 || bytes.compare(0, kHeaderSize, header) != 0)
        return nullptr;
    auto ids = std::make_unique<CBitmap>(width, height, 16);
    std::size_t offset = kHeaderSize;
    for (int row = 0; row < height; ++row) {
        if (!DecodeRow(bytes, offset, maxProvinces, ids->GetRow(row), width))
            return nullptr;
    }
    if (offset != bytes.size())
        return nullptr;
    return ids;
}
