/*
 * Turns a CAnimationData into a compact run of bytes and back, and carries those bytes to and from
 * a file. Encoding first checks that the counts fit, then writes the shared values once and the
 * frames after them. Decoding walks the same fields in the same order, so the two halves must
 * change together. The reader remembers its first failure, which lets the decoder read on and
 * check at the end. The target data is touched only after the whole input has been accepted.
 */
#include "morvanelib/graphics/animationcache.h"

#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "morvanelib/core/exception.h"
#include "morvanelib/graphics/animationdata.h"
#include "morvanelib/io/discfile.h"

namespace
{
// DecodeAnimationCache compares all ten bytes, so changing any of them makes it refuse files
// written before. A new field order needs a new header, or older files would be read with the
// wrong layout.
constexpr std::array<std::uint8_t, 10> kHeader = {'Q', 'V', 'R', 'A', 0x42, 0x00, 0x01, 0x00, 0x04, 0x00};

bool FitsCount(std::size_t count)
{
    return count <= static_cast<std::size_t>(kAnimationCacheCountLimit);
}

// Builds the number from its lowest byte up, whatever the machine's own byte order: 00 00 80 3F
// gives the bits 0x3F800000, which is 1.0. The top byte is widened to unsigned first because
// shifting it by 24 as an int could reach the sign bit.
float DecodeF32(const std::uint8_t* at)
{
    const std::uint32_t bits = at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    return std::bit_cast<float>(bits);
}

class CCacheWriter
{
public:
    explicit CCacheWriter(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

    // Low byte first: 300 goes out as 2C 01. Higher bits are dropped, so the counts must have
    // passed FitsCache before.
    void U16(std::size_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
    }
    void F32(float value)
    {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.push_back(static_cast<std::uint8_t>(bits >> shift & 0xFF));
    }
    // The length, the bytes and a 0.
    void Name(const CString& name)
    {
        U16(static_cast<std::size_t>(name.GetLength()));
        m_bytes.insert(m_bytes.end(), name.GetCharPtr(), name.GetCharPtr() + name.GetLength());
        m_bytes.push_back(0);
    }

private:
    std::vector<std::uint8_t>& m_bytes;
};

// Reads values while they lie inside the bytes; past the end every read
// fails and the cursor stays failed.
class CCacheReader
{
public:
    explicit CCacheReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // The cursor never passes the end, so the subtraction cannot wrap. One failure blocks later
    // reads even if they would fit: with 3 bytes left a float fails, and a 16-bit read after it
    // fails too instead of picking up bytes of the wrong field.
    bool Take(std::size_t count, const std::uint8_t*& at)
    {
        if (!m_good || count > m_bytes.size() - m_at)
            return m_good = false;
        at = m_bytes.data() + m_at;
        m_at += count;
        return true;
    }
    // A failed read gives 0, just as a stored 0 does; IsGood tells the two apart.
    int U16()
    {
        const std::uint8_t* at = nullptr;
        return Take(2, at) ? at[0] | at[1] << 8 : 0;
    }
    float F32()
    {
        const std::uint8_t* at = nullptr;
        return Take(4, at) ? DecodeF32(at) : 0.0f;
    }
    CString Name()
    {
        const int length = U16();
        const std::uint8_t* at = nullptr;
        // Takes the closing 0 along with the characters but leaves it out of the string, so a
        // 5-character name uses 2 + 5 + 1 = 8 bytes.
        if (!Take(static_cast<std::size_t>(length) + 1, at))
            return CString();
        return CString(reinterpret_cast<const char*>(at), length);
    }
    bool IsGood() const { return m_good; }
    bool IsAtEnd() const { return m_at == m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_good = true;
};

// Guards the 16-bit writes before a byte is made. The vertex size counts floats, so one frame
// holds at most 65535 of them.
bool FitsCache(const CAnimationData& data)
{
    const auto& frames = data.GetFrames();
    if (!FitsCount(frames.size()) || !FitsCount(static_cast<std::size_t>(data.GetTextureFile().GetLength())) ||
        (!frames.empty() && (frames.front()->GetTriangleCount() < 0 ||
                             !FitsCount(static_cast<std::size_t>(frames.front()->GetTriangleCount())))))
        return false;
    for (const auto& frame : frames)
    {
        // The last test is needed because ReadFrame refuses a frame whose float count differs from
        // the first; without it the encoder could write a file that does not read back.
        if (!FitsCount(static_cast<std::size_t>(frame->GetVertices().GetSize())) ||
            !FitsCount(static_cast<std::size_t>(frame->GetIndices().GetSize())) ||
            !FitsCount(frame->GetLocators().size()) ||
            frame->GetVertices().GetSize() != frames.front()->GetVertices().GetSize())
            return false;
        for (const auto& [name, matrix] : frame->GetLocators())
        {
            if (!FitsCount(static_cast<std::size_t>(name.GetLength())))
                return false;
        }
    }
    return true;
}

// Every frame's matrices follow the first frame's names; a frame without
// one of them gives the identity.
void WriteFrame(CCacheWriter& writer, const CAnimationFrame& frame, const std::vector<CString>& names)
{
    writer.U16(names.size());
    // A matrix is tied to its name by position alone, so skipping a missing one would shift those
    // after it. Locators that the first frame lacks are not written.
    for (const CString& name : names)
    {
        const auto found = frame.GetLocators().find(name);
        const glm::mat4 matrix = found != frame.GetLocators().end() ? found->second : glm::mat4(1.0f);
        // The first subscript runs fastest: [0][0], [1][0], [2][0], [3][0], then [0][1] and so on.
        // ReadFrame must keep the same order.
        for (int column = 0; column < 4; ++column)
        {
            for (int row = 0; row < 4; ++row)
                writer.F32(matrix[row][column]);
        }
    }
    writer.U16(static_cast<std::size_t>(frame.GetVertices().GetSize()));
    for (float value : frame.GetVertices())
        writer.F32(value);
}

// One frame record, or none when it does not fit the header's counts.
std::unique_ptr<CAnimationFrame> ReadFrame(CCacheReader& reader, const std::vector<CString>& names,
                                           const CArray<unsigned short>& indices, int triangles,
                                           std::optional<int>& floatsPerFrame)
{
    // Fewer matrices than names are accepted, but not more, since each takes its name by index.
    const int matrices = reader.U16();
    if (matrices > static_cast<int>(names.size()))
        return nullptr;
    std::map<CString, glm::mat4> locators;
    for (int index = 0; index < matrices; ++index)
    {
        glm::mat4 matrix;
        for (int column = 0; column < 4; ++column)
        {
            for (int row = 0; row < 4; ++row)
                matrix[row][column] = reader.F32();
        }
        locators[names[static_cast<std::size_t>(index)]] = matrix;
    }
    // The optional is empty until the first frame sets it.
    const int floats = reader.U16();
    if (floatsPerFrame && *floatsPerFrame != floats)
        return nullptr;
    floatsPerFrame = floats;
    CArray<float> vertices;
    const std::uint8_t* at = nullptr;
    // Claims the whole block at once, so a count larger than what remains ends here before a value
    // is added.
    if (!reader.Take(static_cast<std::size_t>(floats) * 4, at))
        return nullptr;
    for (int index = 0; index < floats; ++index)
        vertices.Add(DecodeF32(at + static_cast<std::size_t>(index) * 4));
    return std::make_unique<CAnimationFrame>(std::move(vertices), indices, triangles, std::move(locators));
}
} // namespace

bool EncodeAnimationCache(const CAnimationData& data, std::vector<std::uint8_t>& bytes)
{
    if (!FitsCache(data))
        return false;
    bytes.assign(kHeader.begin(), kHeader.end());
    CCacheWriter writer(bytes);
    const auto& frames = data.GetFrames();
    const CAnimationFrame* first = frames.empty() ? nullptr : frames.front().get();
    writer.U16(frames.size());
    // Without frames both counts are 0 and no names follow, which still makes bytes the decoder
    // accepts.
    writer.U16(first ? static_cast<std::size_t>(first->GetIndices().GetSize()) : 0);
    writer.U16(first ? static_cast<std::size_t>(first->GetTriangleCount()) : 0);
    writer.F32(data.GetSpeed());
    writer.U16(data.GetEffectStartFrame());
    writer.Name(data.GetTextureFile());
    std::vector<CString> names;
    if (first)
    {
        for (unsigned short index : first->GetIndices())
            writer.U16(index);
        for (const auto& [name, matrix] : first->GetLocators())
            names.push_back(name);
    }
    writer.U16(names.size());
    for (const CString& name : names)
        writer.Name(name);
    // A frame with one locator and 24 floats takes 2 + 64 + 2 + 96 = 164 bytes.
    for (const auto& frame : frames)
        WriteFrame(writer, *frame, names);
    return true;
}

bool DecodeAnimationCache(std::span<const std::uint8_t> bytes, CAnimationData& data)
{
    CCacheReader reader(bytes);
    const std::uint8_t* header = nullptr;
    if (!reader.Take(kHeader.size(), header) || std::memcmp(header, kHeader.data(), kHeader.size()) != 0)
        return false;
    const int frameCount = reader.U16();
    const int indexCount = reader.U16();
    const int triangles = reader.U16();
    const float speed = reader.F32();
    const int effectStartFrame = reader.U16();
    const CString textureFile = reader.Name();
    CArray<unsigned short> indices;
    for (int index = 0; index < indexCount && reader.IsGood(); ++index)
        indices.Add(static_cast<unsigned short>(reader.U16()));
    std::vector<CString> names(static_cast<std::size_t>(reader.U16()));
    for (CString& name : names)
        name = reader.Name();
    std::vector<std::unique_ptr<CAnimationFrame>> frames;
    std::optional<int> floatsPerFrame;
    // If three frames are announced but only two of 12 floats each are present, the third gets 0
    // from its failed reads; 0 differs from 12, so ReadFrame returns none. For frames without
    // floats the check after the loop catches it.
    for (int index = 0; index < frameCount && reader.IsGood(); ++index)
    {
        std::unique_ptr<CAnimationFrame> frame = ReadFrame(reader, names, indices, triangles, floatsPerFrame);
        if (!frame)
            return false;
        frames.push_back(std::move(frame));
    }
    // Catches what the loops let through, as they stop early or go on with zeros once a read has
    // failed.
    if (!reader.IsGood() || !reader.IsAtEnd())
        return false;
    data.Clear();
    data.SetSpeed(speed);
    data.SetEffectStartFrame(static_cast<unsigned short>(effectStartFrame));
    data.SetTextureFile(textureFile);
    for (std::unique_ptr<CAnimationFrame>& frame : frames)
        data.AddFrame(std::move(frame));
    return true;
}

bool WriteAnimationCache(const CAnimationData& data, const CString& path)
{
    // Encoding comes before opening, so data that does not fit leaves the file at the path alone.
    std::vector<std::uint8_t> bytes;
    if (!EncodeAnimationCache(data, bytes))
        return false;
    try
    {
        CDiscFile file(path, true);
        file.Write(bytes.data(), static_cast<int>(bytes.size()));
        return file.IsGood();
    }
    catch (const CException&)
    {
        return false;
    }
}

bool ReadAnimationCache(const CString& path, CAnimationData& data)
{
    try
    {
        CDiscFile file(path, false);
        const int size = file.GetSize();
        // Must come before the cast below, which would turn a negative size into a huge one.
        if (size < 0)
            return false;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        // An empty file skips the read and is then refused by the decoder for lack of a header.
        if (size > 0 && !file.Read(bytes.data(), size))
            return false;
        return DecodeAnimationCache(bytes, data);
    }
    catch (const CException&)
    {
        return false;
    }
}
