#pragma once

#include <vector>

#include "morvanelib/core/string.h"

// A growable block of bytes with a name: commands and game state in the
// binary token form, packets, chunks of transferred files, compressed saves.
class CByteBuffer
{
public:
    CByteBuffer() = default;
    // Reserves room for the given number of bytes; the size stays 0.
    explicit CByteBuffer(int reserve);
    // Copies the bytes, not the name.
    CByteBuffer(const CByteBuffer& other);
    CByteBuffer& operator=(const CByteBuffer& other);

    // Valid only while the buffer is not empty.
    unsigned char* GetData() { return m_bytes.data(); }
    const unsigned char* GetData() const { return m_bytes.data(); }
    int GetSize() const { return static_cast<int>(m_bytes.size()); }

    void Append(const void* source, int length);
    void AppendBuffer(const CByteBuffer& other);
    void AppendByte(unsigned char value);
    // Least significant byte first.
    void AppendInt32(int value);
    // Added bytes are 0.
    void Resize(int size);
    // The bytes from index from up to, not including, index to; both are
    // clipped to the data.
    CByteBuffer CopyRange(int from, int to) const;

    CString EncodeBase64() const;
    // Characters outside the alphabet decode as the value 255, as everywhere
    // else that reads these texts; a length that is not a multiple of 4
    // throws std::runtime_error and appends nothing.
    void AppendBase64(const CString& text);

    const CString& GetName() const { return m_name; }
    void SetName(CString name);

private:
    std::vector<unsigned char> m_bytes;
    CString m_name;
};
