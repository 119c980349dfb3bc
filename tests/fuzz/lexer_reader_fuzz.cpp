// Lexes arbitrary bytes, then reads them as nested persistent objects with
// every reader operation; nothing may crash, overflow or leak.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{

// Runs the same input through two passes: first the lexer alone, with a limit on token length,
// then a reader that fills one CFuzzObject after another until the end token. The keys found in
// the input pick which reader operation meets the data that follows, so the input itself steers
// the calls. Nested objects, made directly or through the factory, read their fields the same way,
// so the recursion follows the nesting of the input.
class CFuzzFactory : public CFactory
{
public:
    // Only declared here: the body needs CFuzzObject complete, while CFuzzObject holds a
    // CFuzzFactory by value and so needs this class complete first.
    CPersistent* Create(CTokenReader& reader, int key) override;
};

class CFuzzLeaf : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key % 2 == 0)
            reader.ReadInt(m_value);
        else
            CPersistent::ReadField(reader, key);
    }

private:
    int m_value = 0;
};

// Picks a reader operation from the key, so that every operation meets every
// kind of input.
class CFuzzObject : public CPersistent
{
public:
    void ReadField(CTokenReader& reader, int key) override
    {
        // The cast keeps the remainder within 0 to 15 for negative keys too: -2 becomes 4294967294
        // and gives 14, where a signed remainder would stay -2 and match no numbered case.
        switch (static_cast<unsigned int>(key) % 16)
        {
        case 0:
            reader.ReadInt(m_int);
            break;
        case 1:
            reader.ReadBool(m_bool);
            break;
        case 2:
            reader.ReadFixedPoint(m_fixed);
            break;
        case 3:
            reader.ReadFloat3(m_floats[0], m_floats[1], m_floats[2]);
            break;
        case 4:
            reader.ReadPoint(m_x, m_y);
            break;
        case 5:
            m_id = reader.ReadID();
            break;
        case 6:
            reader.ReadIntList(m_ints);
            break;
        case 7:
            reader.ReadStringList(m_strings);
            break;
        case 8:
            reader.ReadObjectVector(m_objects);
            break;
        case 9:
            reader.ReadNewObjectList(m_children, m_factory);
            break;
        case 10:
            reader.ReadByteBuffer(m_bytes);
            break;
        case 11:
            reader.ReadString(m_string, key % 2 == 0);
            break;
        case 12:
        case 13:
            // The new object belongs to its parent before the read starts, so it is freed with the
            // parent however the read ends.
            m_nested.push_back(std::make_unique<CFuzzObject>());
            reader.ReadObject(m_nested.back().get());
            break;
        case 14:
            reader.ReadFixedPointPoint(m_fixedX, m_fixedY);
            break;
        default:
            CPersistent::ReadField(reader, key);
        }
    }

    // The list holds bare pointers, so its objects are deleted here; m_nested frees its own.
    ~CFuzzObject() override { m_children.DeleteAll(); }

private:
    int m_int = 0;
    bool m_bool = false;
    CFixedPoint m_fixed;
    CFixedPoint m_fixedX;
    CFixedPoint m_fixedY;
    float m_floats[3] = {};
    int m_x = 0;
    int m_y = 0;
    CID m_id;
    CList<int> m_ints;
    CArray<CString> m_strings;
    CArray<CFuzzLeaf> m_objects;
    CList<CFuzzObject*> m_children;
    CByteBuffer m_bytes;
    CString m_string;
    std::vector<std::unique_ptr<CFuzzObject>> m_nested;
    CFuzzFactory m_factory;
};

CPersistent* CFuzzFactory::Create(CTokenReader& reader, int key)
{
    if (key % 3 == 0)
        return new CFuzzObject;
    return CFactory::Create(reader, key);
}

void LexOnly(const std::string& input)
{
    CTextLexer lexer(MakeTextSource(input));
    while (lexer.NextToken())
    {
        // A text of 255 characters passes, one of 256 aborts.
        if (std::strlen(lexer.GetToken().text) > 255)
            std::abort();
    }
}

void ReadAll(const std::string& input)
{
    const std::unique_ptr<CTokenReader> reader = MakeTextReader(input);
    CLexer& lexer = *reader->GetLexer();
    for (;;)
    {
        // Looking ahead before each object lets input with no tokens left end the loop without
        // building another.
        lexer.Peek();
        if (lexer.GetToken().type == kTokenEnd)
            break;
        CFuzzObject object;
        object.Read(*reader);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    LexOnly(input);
    ReadAll(input);
    return 0;
}
