/*
 * Holds a growing run of bytes in a vector, with appends at its end, clamped range copies and
 * conversion to and from Base64 text. Negative sizes and positions are brought to 0 or ignored
 * before they can turn into huge unsigned values. Base64 text is decoded into temporary storage,
 * so refused text leaves the buffer as it was.
 */
#include "morvanelib/io/bytebuffer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "morvanelib/io/base64.h"

CByteBuffer::CByteBuffer(int reserve)
{
    m_bytes.reserve(std::max(reserve, 0));
}

// Only the bytes are copied: m_name is left out here and in the assignment.
CByteBuffer::CByteBuffer(const CByteBuffer& other) : m_bytes(other.m_bytes)
{
}

CByteBuffer& CByteBuffer::operator=(const CByteBuffer& other)
{
    m_bytes = other.m_bytes;
    return *this;
}

void CByteBuffer::Append(const void* source, int length)
{
    if (length <= 0)
        return;
    const auto* bytes = static_cast<const unsigned char*>(source);
    m_bytes.insert(m_bytes.end(), bytes, bytes + length);
}

void CByteBuffer::AppendBuffer(const CByteBuffer& other)
{
    m_bytes.insert(m_bytes.end(), other.m_bytes.begin(), other.m_bytes.end());
}

void CByteBuffer::AppendByte(unsigned char value)
{
    m_bytes.push_back(value);
}

void CByteBuffer::AppendInt32(int value)
{
    // Low byte first, whatever the host's order: 258 is appended as 2, 1, 0, 0.
    const auto bits = static_cast<unsigned int>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.push_back(static_cast<unsigned char>(bits >> shift));
}

void CByteBuffer::Resize(int size)
{
    m_bytes.resize(std::max(size, 0));
}

CByteBuffer CByteBuffer::CopyRange(int from, int to) const
{
    const int first = std::clamp(from, 0, GetSize());
    // With 10 bytes, the range 8 to 20 gives the last 2, and 5 to 3 gives none.
    const int end = std::clamp(to, first, GetSize());
    CByteBuffer copy;
    copy.m_bytes.assign(m_bytes.begin() + first, m_bytes.begin() + end);
    return copy;
}

CString CByteBuffer::EncodeBase64() const
{
    // An empty vector may have a null data pointer, which Base64Encode would refuse with an
    // exception.
    if (m_bytes.empty())
        return CString();
    std::string text(Base64EncodedLength(static_cast<unsigned int>(m_bytes.size())), '\0');
    const int length = Base64Encode(text.data(), m_bytes.data(), static_cast<unsigned int>(m_bytes.size()));
    return CString(text.data(), length);
}

void CByteBuffer::AppendBase64(const CString& text)
{
    const auto length = static_cast<unsigned int>(text.GetLength());
    // The extra byte keeps the output pointer non-null for empty text.
    std::vector<unsigned char> bytes(length / 4 * 3 + 1);
    const int count = Base64Decode(bytes.data(), text.GetCharPtr(), length);
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.begin() + count);
}

void CByteBuffer::SetName(CString name)
{
    m_name = std::move(name);
}
