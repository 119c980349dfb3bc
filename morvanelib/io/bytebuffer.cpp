#include "morvanelib/io/bytebuffer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace {

const char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
const unsigned char BASE64_PAD = 64;
const unsigned char BASE64_OTHER = 255;

std::array<unsigned char, 256> MakeDecodeTable()
{
    std::array<unsigned char, 256> table;
    table.fill(BASE64_OTHER);
    for (unsigned char value = 0; value <= BASE64_PAD; ++value)
        table[static_cast<unsigned char>(BASE64_ALPHABET[value])] = value;
    return table;
}

} // namespace

CByteBuffer::CByteBuffer(int reserve)
{
    m_bytes.reserve(std::max(reserve, 0));
}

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
    const int end = std::clamp(to, first, GetSize());
    CByteBuffer copy;
    copy.m_bytes.assign(m_bytes.begin() + first, m_bytes.begin() + end);
    return copy;
}

CString CByteBuffer::EncodeBase64() const
{
    std::string text;
    text.reserve((m_bytes.size() + 2) / 3 * 4);
    for (std::size_t index = 0; index < m_bytes.size(); index += 3) {
        const std::size_t count = std::min<std::size_t>(3, m_bytes.size() - index);
        unsigned int group = static_cast<unsigned int>(m_bytes[index]) << 16;
        if (count > 1)
            group |= static_cast<unsigned int>(m_bytes[index + 1]) << 8;
        if (count > 2)
            group |= m_bytes[index + 2];
        for (std::size_t digit = 0; digit < 4; ++digit) {
            const unsigned int value = digit <= count ? (group >> (18 - 6 * digit)) & 63 : BASE64_PAD;
            text += BASE64_ALPHABET[value];
        }
    }
    return CString(text.data(), static_cast<int>(text.size()));
}

void CByteBuffer::AppendBase64(const CString& text)
{
    static const std::array<unsigned char, 256> decode = MakeDecodeTable();
    const int length = text.GetLength();
    if (length % 4 != 0)
        throw std::runtime_error("Invalid source, size is not a multiple of 4");
    if (length == 0)
        return;
    auto value = [&](int index) { return decode[static_cast<unsigned char>(text.GetAt(index))]; };
    std::vector<unsigned char> bytes;
    bytes.reserve(length / 4 * 3);
    for (int index = 0; index < length; index += 4) {
        const unsigned int a = value(index), b = value(index + 1);
        const unsigned int c = value(index + 2), d = value(index + 3);
        bytes.push_back(static_cast<unsigned char>((a << 2) | ((b >> 4) & 3)));
        bytes.push_back(static_cast<unsigned char>((b << 4) | ((c >> 2) & 15)));
        bytes.push_back(static_cast<unsigned char>((c << 6) | (d & 63)));
    }
    std::size_t count = bytes.size();
    if (value(length - 1) == BASE64_PAD) {
        --count;
        if (value(length - 2) == BASE64_PAD)
            --count;
    }
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.begin() + count);
}

void CByteBuffer::SetName(CString name)
{
    m_name = std::move(name);
}
