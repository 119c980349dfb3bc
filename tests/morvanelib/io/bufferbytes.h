/*
 * Converts between strings and CByteBuffer, so tests can write and compare buffer contents as
 * text, zero bytes included.
 */
#pragma once

#include <string>

#include "morvanelib/io/bytebuffer.h"

inline CByteBuffer MakeBuffer(const std::string& bytes)
{
    CByteBuffer buffer;
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

inline std::string Bytes(const CByteBuffer& buffer)
{
    /* Returns before the data pointer of an empty buffer is used. */
    if (buffer.GetSize() == 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}
