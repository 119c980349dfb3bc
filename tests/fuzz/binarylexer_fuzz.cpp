// Lexes arbitrary bytes as the binary token form, then reads them as the
// objects that travel between machines; malformed input may only end in the
// CFileException that reports it, never in a crash, an overflow or a leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/referenceobject.h"
#include "morvanelib/tokens/tokenreader.h"

namespace {

// Reads values, colours, ids and nested blocks of its own kind, picked by key.
class CFuzzMessage : public CReferenceObject
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        switch (static_cast<unsigned int>(key) % 5) {
        case 0:
            reader.ReadObject(&m_colour);
            break;
        case 1:
            reader.ReadFixedPoint(m_value);
            break;
        case 2:
            m_target = reader.ReadID();
            break;
        case 3:
            m_children.push_back(std::make_unique<CFuzzMessage>());
            reader.ReadObject(m_children.back().get());
            break;
        default:
            CReferenceObject::ReadField(reader, key);
        }
    }

private:
    CColor m_colour;
    CFixedPoint m_value;
    CID m_target;
    std::vector<std::unique_ptr<CFuzzMessage>> m_children;
};

void LexOnly(CByteBuffer& bytes)
{
    CBinaryLexer lexer(new CMemoryFile(&bytes, false, 0));
    while (lexer.NextToken()) {
        if (std::strlen(lexer.GetToken().text) > 255)
            std::abort();
    }
}

void ReadAll(CByteBuffer& bytes)
{
    CTokenReader reader(new CBinaryLexer(new CMemoryFile(&bytes, false, 0)), "session");
    CLexer& lexer = *reader.GetLexer();
    for (lexer.Peek(); lexer.GetToken().type != kTokenEnd; lexer.Peek()) {
        CFuzzMessage message;
        message.Read(reader);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CByteBuffer bytes;
    bytes.Append(data, static_cast<int>(size));
    try {
        LexOnly(bytes);
    } catch (const CFileException&) {
    }
    try {
        ReadAll(bytes);
    } catch (const CFileException&) {
    }
    return 0;
}
