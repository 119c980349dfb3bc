/*
 * Checks that a record written by the token writer, in text or in binary form, can be read back
 * with nothing lost. A filled sample record is written, read into an empty copy through the
 * matching lexer, and the copy is written again. Comparing the two written strings stands in for
 * comparing fields, so the sample classes need no equality operators. Further tests cross from one
 * form to the other, and pin down the rounding that fixed-point lists undergo in binary.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/tokens/binarylexer.h"
#include "morvanelib/tokens/color.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/referenceobject.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "tests/morvanelib/tokens/idsystemtest.h"
#include "tests/morvanelib/tokens/textsource.h"
#include "tests/morvanelib/tokens/writtenbytes.h"

namespace {

// Ids come from the registry at run time, so the same word has to be looked up on both the writing
// and the reading side.
int Key(const char* word)
{
    return GetOrAddKeywordId(word);
}

// Sets the stored integer directly, so no decimal conversion can round a test value before it
// reaches the writer.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// Nested element type for the record's object list. The default constructor is needed on reading,
// where an empty child is made first and then filled from its fields.
class CSampleChild : public CPersistent
{
public:
    CSampleChild() = default;
    explicit CSampleChild(int level) : m_level(level) {}

    void WriteFields(CTokenWriter& writer) override { writer.WriteInt(Key("level"), m_level); }
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == Key("level"))
            reader.ReadInt(m_level);
        else
            CPersistent::ReadField(reader, key);
    }

private:
    int m_level = 0;
};

// One field of every kind the writer has, each read back the way its class
// would read it.
class CSampleRecord : public CReferenceObject
{
public:
    // Values differ from the defaults, so a field the reader skips shows up when the copy is
    // rewritten: a lost count would be written as 0 instead of -12.
    void Fill()
    {
        SetID(CID{4713, 77});
        m_count = -12;
        // Above 2147483647, the largest 32-bit signed int, so passing through a signed read or
        // write would not go unnoticed.
        m_mask = 4000000000u;
        m_flag = true;
        m_value = Raw(-1234567);
        m_ratio = 0.25f;
        m_name = "Northern marches";
        m_kind = Key("infantry");
        m_colour.Set(1, 0.5f, 0, 0.5f);
        // The coordinates differ in size and sign, so swapping them changes the output.
        m_x = 10;
        m_y = -20;
        m_offsetX = Raw(1500);
        m_offsetY = Raw(-7);
        // Deliberately unsorted, so a change of order would show.
        for (int value : {3, 1, 2})
            m_ints.Add(value);
        m_list.AddTail(7);
        m_list.AddTail(8);
        // List entries keep to few significant digits because the binary form carries them as
        // floats. The seven digits of m_value are fine, since single fields cross exactly.
        m_weights.Add(Raw(1500));
        m_weights.Add(Raw(-250));
        m_names.Add("GER");
        m_names.Add("two words");
        // The cast wraps at 256: index 37 gives 259, stored as 3. As 7 is odd, the first 256
        // entries hit every byte value once, including zero and the codes for quotes and braces.
        for (int index = 0; index < 300; ++index)
            m_bytes.AppendByte(static_cast<unsigned char>(index * 7));
        m_children.Add(CSampleChild(4));
        m_children.Add(CSampleChild(5));
        m_target = CID{4714, 9};
    }

    void WriteFields(CTokenWriter& writer) override
    {
        CReferenceObject::WriteFields(writer);
        writer.WriteInt(Key("count"), m_count);
        writer.WriteUnsigned(Key("size"), m_mask);
        writer.WriteBool(Key("active"), m_flag);
        writer.WriteFixedPoint(Key("value"), m_value);
        writer.WriteFloat(Key("scale"), m_ratio);
        writer.WriteString(Key("name"), m_name);
        writer.WriteKeyword(Key("type"), m_kind);
        writer.WriteObject(Key("color"), m_colour);
        writer.WritePoint(Key("position"), m_x, m_y);
        writer.WriteFixedPointPoint(Key("offset"), m_offsetX, m_offsetY);
        writer.WriteIntVector(Key("indices"), m_ints);
        writer.WriteIntList(Key("provinces"), m_list);
        writer.WriteFixedPointVector(Key("distribution"), m_weights);
        writer.WriteStringVector(Key("tables"), m_names);
        writer.WriteByteBuffer(Key("data"), m_bytes);
        writer.WriteObjectValueVector(Key("objects"), m_children, Key("object"));
        writer.WriteKeyID(Key("target"), m_target);
    }

    // Keys must match those in WriteFields; one without a branch here goes to the base class. An
    // if chain is used because the ids are not compile-time constants, which a switch would need.
    // The list branches that append, and ReadChildren, expect to start from an empty record.
    void ReadField(CTokenReader& reader, int key) override
    {
        if (key == Key("count"))
            reader.ReadInt(m_count);
        else if (key == Key("size"))
            reader.ReadUnsigned(m_mask);
        else if (key == Key("active"))
            reader.ReadBool(m_flag);
        else if (key == Key("value"))
            reader.ReadFixedPoint(m_value);
        else if (key == Key("scale"))
            reader.ReadFloat(m_ratio);
        else if (key == Key("name"))
            reader.ReadString(m_name);
        else if (key == Key("type"))
            m_kind = reader.GetValue().type;
        else if (key == Key("color"))
            reader.ReadObject(&m_colour);
        else if (key == Key("position"))
            reader.ReadPoint(m_x, m_y);
        else if (key == Key("offset"))
            reader.ReadFixedPointPoint(m_offsetX, m_offsetY);
        else if (key == Key("indices"))
            reader.ReadIntVectorAppend(m_ints);
        else if (key == Key("provinces"))
            reader.ReadIntList(m_list);
        else if (key == Key("distribution"))
            reader.ReadFixedPointVectorAppend(m_weights);
        else if (key == Key("tables"))
            reader.ReadStringList(m_names);
        else if (key == Key("data"))
            reader.ReadByteBuffer(m_bytes);
        else if (key == Key("objects"))
            ReadChildren(reader);
        else if (key == Key("target"))
            m_target = reader.ReadID();
        else
            CReferenceObject::ReadField(reader, key);
    }

private:
    // Reads the elements written by WriteObjectValueVector, each an "object" key followed by its
    // block.
    void ReadChildren(CTokenReader& reader)
    {
        CLexer& lexer = *reader.GetLexer();
        // Peeking leaves the token in place, so NextKey can still take the element's key. Stopping
        // at the end token as well keeps input that breaks off early from looping forever.
        for (lexer.Peek(); lexer.GetToken().type != kTokenCloseBrace && lexer.GetToken().type != kTokenEnd;
             lexer.Peek()) {
            reader.NextKey();
            CSampleChild child;
            reader.ReadObject(&child);
            m_children.Add(child);
        }
        // Consumes the closing brace that the loop only peeked at; otherwise the record's own
        // field loop would take it for the end of the record.
        lexer.NextToken();
    }

    int m_count = 0;
    unsigned int m_mask = 0;
    bool m_flag = false;
    CFixedPoint m_value;
    float m_ratio = 0;
    CString m_name;
    int m_kind = 0;
    CColor m_colour;
    int m_x = 0;
    int m_y = 0;
    CFixedPoint m_offsetX;
    CFixedPoint m_offsetY;
    CArray<int> m_ints;
    CList<int> m_list;
    CArray<CFixedPoint> m_weights;
    CArray<CString> m_names;
    CByteBuffer m_bytes;
    CArray<CSampleChild> m_children;
    CID m_target;
};

std::string WrittenRoot(bool binary, CPersistent& object)
{
    return Written(binary, [&](CTokenWriter& writer) { writer.WriteRoot(object); });
}

// Reads what WriteRoot wrote, as a save game or a message is read.
void ReadRoot(bool binary, const std::string& bytes, CPersistent& object)
{
    // The two lexer types have no common pointer type for the conditional operator, so one side is
    // cast to the base and the other converts.
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(MakeBinarySource(bytes)))
                           : new CTextLexer(MakeTextSource(bytes));
    CTokenReader reader(lexer, "UNNAMED_SESSION");
    object.Read(reader);
    EXPECT_TRUE(reader.IsOk()) << reader.GetErrorText();
}

// Empty subclass that gives these tests their own suite name while reusing the base fixture's
// setup.
class TokenRoundTripTest : public CIdSystemTest
{
};

} // namespace

TEST_F(TokenRoundTripTest, EveryFieldComesBackUnchanged)
{
    CSampleRecord original;
    original.Fill();
    for (bool binary : {false, true}) {
        const std::string written = WrittenRoot(binary, original);
        // A fresh copy for each form, since leftovers from the previous pass would add to the
        // appended lists.
        CSampleRecord copy;
        ReadRoot(binary, written, copy);
        EXPECT_EQ(WrittenRoot(binary, copy), written) << (binary ? "binary" : "text");
    }
}

// A save game read and sent on to another machine carries the same values.
TEST_F(TokenRoundTripTest, TextAndBinaryCarryTheSameValues)
{
    CSampleRecord original;
    original.Fill();
    CSampleRecord fromText;
    ReadRoot(false, WrittenRoot(false, original), fromText);
    // Each copy is rewritten in the form it was not read from, so a value that only survives
    // within one form is caught.
    EXPECT_EQ(WrittenRoot(true, fromText), WrittenRoot(true, original));
    CSampleRecord fromBinary;
    ReadRoot(true, WrittenRoot(true, original), fromBinary);
    EXPECT_EQ(WrittenRoot(false, fromBinary), WrittenRoot(false, original));
}

// Fixed-point fields cross exactly; fixed-point lists cross as floats, so
// values with more than six significant digits lose their last ones.
TEST_F(TokenRoundTripTest, FixedPointListsCrossTheBinaryFormAsFloats)
{
    CArray<CFixedPoint> values;
    values.Add(Raw(1234567));
    const std::string binary =
        Written(true, [&](CTokenWriter& writer) { writer.WriteFixedPointVector(Key("distribution"), values); });
    CTokenReader reader(new CBinaryLexer(MakeBinarySource(binary)), "session");
    // The list was written without a surrounding root object, so its key has to be stepped over by
    // hand before the value is read.
    reader.NextKey();
    CArray<CFixedPoint> read;
    reader.ReadFixedPointVectorAppend(read);
    // Fatal on failure, so GetAt(0) is not reached with an empty array.
    ASSERT_EQ(read.GetSize(), 1);
    // 1234567 kept to six significant digits is 1234570.
    EXPECT_EQ(read.GetAt(0).GetRaw(), 1234570);
}
