#pragma once

#include <functional>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "tests/morvanelib/io/bufferbytes.h"

// A persistent object whose pairs a test writes itself.
class CWrittenFields : public CPersistent
{
public:
    explicit CWrittenFields(std::function<void(CTokenWriter&)> write) : m_write(std::move(write)) {}
    void WriteFields(CTokenWriter& writer) override { m_write(writer); }

private:
    std::function<void(CTokenWriter&)> m_write;
};

// What a writer over a memory stream puts out, in text or in binary.
inline std::string Written(bool binary, const std::function<void(CTokenWriter&)>& write)
{
    CByteBuffer buffer;
    {
        CTokenWriter writer(new CMemoryFile(&buffer, true, binary ? 0 : 1));
        write(writer);
    }
    return Bytes(buffer);
}
