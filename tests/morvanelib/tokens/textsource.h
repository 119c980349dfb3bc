#pragma once

#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"

// A memory stream over its own copy of the given bytes, as the transport's
// memory streams hand data to a lexer: text by default, or binary (mode 0).
class CTextSource
{
protected:
    explicit CTextSource(const std::string& bytes)
    {
        m_bytes.Append(bytes.data(), static_cast<int>(bytes.size()));
    }

    CByteBuffer m_bytes;
};

class CTextMemoryFile : private CTextSource, public CMemoryFile
{
public:
    explicit CTextMemoryFile(const std::string& bytes, int mode = 1)
        : CTextSource(bytes), CMemoryFile(&m_bytes, false, mode)
    {
    }
};

inline CAbstractStream* MakeTextSource(const std::string& bytes)
{
    return new CTextMemoryFile(bytes);
}

inline CAbstractStream* MakeBinarySource(const std::string& bytes)
{
    return new CTextMemoryFile(bytes, 0);
}
