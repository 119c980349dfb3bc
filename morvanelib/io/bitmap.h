#pragma once

#include <cstdint>
#include <memory>

class CAbstractStream;

// The 40-byte information header of a Windows bitmap file.
struct CBitmapInfoHeader
{
    std::uint32_t size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;
};

// An image in memory, read from and written to Windows bitmap files (the
// "BM" format; 1, 8, 16 and 24 bits, raw or 8-bit run-length encoded on
// reading, raw on writing). Rows are held from the top row of the image
// down, each GetPitch() bytes; a pixel's bytes are in file order (blue,
// green, red for 24 bits), and 8-bit pixels are palette indices.
class CBitmap
{
public:
    // A blank image; a depth other than 8, 16, 24 or 32 gives one without
    // pixels.
    CBitmap(int width, int height, int bitDepth);
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    virtual ~CBitmap();

    // Null when the stream holds no bitmap this class reads.
    static std::unique_ptr<CBitmap> Load(CAbstractStream& stream);

    virtual bool ReadFromStream(CAbstractStream& stream);
    // Stream failures throw CFileException.
    virtual void WriteToStream(CAbstractStream& stream) const;
    virtual bool Reload(CAbstractStream& stream);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBytesPerPixel() const { return m_bytesPerPixel; }
    int GetBitDepth() const { return m_bitDepth; }
    int GetColourCount() const { return m_colourCount; }
    int GetPitch() const { return m_pitch; }
    bool HasPixels() const { return m_pixels != nullptr; }
    // Row 0 is the top row of the image.
    std::uint8_t* GetRow(int row) { return m_pixels.get() + static_cast<std::size_t>(row) * m_pitch; }
    const std::uint8_t* GetRow(int row) const
    {
        return m_pixels.get() + static_cast<std::size_t>(row) * m_pitch;
    }
    // Row 0 is the bottom row of the image, the first one a file stores.
    std::uint8_t* GetRowFromBottom(int row) { return GetRow(m_height - 1 - row); }
    const std::uint8_t* GetRowFromBottom(int row) const { return GetRow(m_height - 1 - row); }

protected:
    CBitmap() = default;

    // Reads the headers and the rows into destination, which holds the
    // image's rows at the given pitch (-1: the image's own).
    virtual bool ReadPixels(CAbstractStream& stream, std::uint8_t* destination, int pitch);

private:
    void Allocate(std::size_t size);
    bool ReadRawRows(CAbstractStream& stream, std::uint8_t* destination);
    bool ReadEncodedRows(CAbstractStream& stream, std::uint8_t* destination);

    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 0;
    int m_bitDepth = 0;
    int m_colourCount = 0;
    int m_pitch = 0;
    int m_fileRowSize = 0;
    bool m_topDown = false;
    std::unique_ptr<std::uint8_t[]> m_pixels;
};

// True when the stream starts with a bitmap file, whose information header
// is then in header; the stream is back at its start afterwards.
bool ProbeBitmapHeader(CAbstractStream& stream, CBitmapInfoHeader& header);
