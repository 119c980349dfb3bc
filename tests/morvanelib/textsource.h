#pragma once

#include <string>

#include "morvanelib/bytebuffer.h"
#include "morvanelib/memoryfile.h"

// A text stream over its own copy of the given bytes, as the transport's
// memory streams hand data to a lexer.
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
    explicit CTextMemoryFile(const std::string& bytes)
        : CTextSource(bytes), CMemoryFile(&m_bytes, false, 1)
    {
    }
};

inline CAbstractStream* MakeTextSource(const std::string& bytes)
{
    return new CTextMemoryFile(bytes);
}
