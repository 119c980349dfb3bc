#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/token.h"

class CAbstractStream;
class CByteBuffer;
class CID;
class CPersistent;
struct CKeywordRecord;

// Writes the keyword-token format to a sink it owns: as text, with keys at
// the current depth, "=" without spaces, one pair per line and nested blocks
// indented by four spaces a level, or in the binary form, which drops every
// layout token. Failures of the sink (CFileException) pass to the caller.
//
// The bytes collect in a buffer that goes to the sink in large blocks: an
// object is written whole before its bytes reach the sink, and a call made
// outside any object's writing has reached it when the call returns.
class CTokenWriter
{
public:
    // Binary when the sink is.
    explicit CTokenWriter(CAbstractStream* sink);
    // Opens the file: binary (mode 0), else UTF-16 text when wide (mode 2),
    // else text (mode 1).
    CTokenWriter(const CString& fileName, bool wide, bool binary, int depth);
    virtual ~CTokenWriter();

    CTokenWriter(const CTokenWriter&) = delete;
    CTokenWriter& operator=(const CTokenWriter&) = delete;

    void WriteToken(const CToken& token);
    // The token of a keyword or lexical code, with the registry's text.
    void WriteTokenId(int id);
    void WriteTokenRepeated(int id, int count);
    void WriteIndent();
    void BeginBlock();
    void EndBlock();
    // Indentation, the key and "=".
    void WriteKey(int keyId);

    void Write(CPersistent& object);
    // The object's pairs without braces around them, then a closing "}".
    void WriteRoot(CPersistent& object);
    void WriteObject(int keyId, CPersistent& object);
    void WriteObjectNamed(const CString& name, CPersistent& object);
    void WriteKeyID(int keyId, const CID& id);
    void WriteID(const CID& id);

    void WriteInt(int keyId, int value);
    // A number token alone, as WriteToken writes it.
    void WriteIntValue(int value);
    void WriteUnsigned(int keyId, unsigned int value);
    void WriteFloat(int keyId, float value);
    void WriteBool(int keyId, bool value);
    // Three decimals in text; the raw value as an integer in binary.
    void WriteFixedPoint(int keyId, CFixedPoint value);
    void WriteKeyword(int keyId, int keywordId);
    void WriteString(int keyId, const CString& value);
    // Quoted in text. The format has no escapes: text values are cut to fit
    // the token with their quotes, and a double quote in them is written as a
    // single quote.
    void WriteStringValue(const CString& value);
    // A token as a reader delivered it, so that its text reads back alike:
    // in text a string is quoted when it is no single word; in binary a
    // number that is no integer keeps its text as a string.
    void WriteValueToken(const CToken& token);

    void WriteFixedPointNamed(const CString& name, CFixedPoint value);
    void WriteUnsignedNamed(const CString& name, unsigned int value);
    void WriteStringNamed(const CString& name, const CString& value);
    void WriteKeywordNamed(const CString& name, int keywordId);
    // Without indentation.
    void WriteQuotedPair(const CString& name, const CString& value);

    // Blocks of x and y, followed by an empty line.
    void WritePoint(int keyId, int x, int y);
    void WriteFloatPoint(int keyId, float x, float y);
    void WriteFixedPointPoint(int keyId, CFixedPoint x, CFixedPoint y);

    // Lists write nothing at all when empty; in text every value is followed
    // by a space.
    void WriteIntVector(int keyId, const CArray<int>& values);
    void WriteIntList(int keyId, const CList<int>& values);
    void WriteShortVector(int keyId, const CArray<unsigned short>& values);
    void WriteFloatVector(int keyId, const CArray<float>& values);
    // Decimal tokens in both forms, so in binary these cross as floats.
    void WriteFixedPointVector(int keyId, const CArray<CFixedPoint>& values);
    void WriteFixedPointList(int keyId, const CList<CFixedPoint>& values);
    void WriteStringVector(int keyId, const CArray<CString>& values);

    template <typename T>
    void WriteObjectVector(int keyId, const CArray<T*>& objects, int elementKeyId);
    template <typename T>
    void WriteObjectValueVector(int keyId, CArray<T>& objects, int elementKeyId);
    // Each element is written under its own type id (GetType).
    template <typename T>
    void WriteObjectList(int keyId, const CList<T*>& objects);

    // Base64 in pieces of 254 characters.
    void WriteByteBuffer(int keyId, const CByteBuffer& buffer);

private:
    void WriteValueLine(int keyId, const CToken& value);
    // Indentation, the name as a string and "=".
    void WriteNameKey(const CString& name);
    void WriteUnsignedValue(unsigned int value);
    // A decimal token in both forms.
    void WriteDecimalValue(CFixedPoint value);
    // A decimal in text, the raw value as a number in binary.
    void WriteFixedPointValue(CFixedPoint value);
    void EndListValue();

    template <typename T, typename TFunction>
    static void ForEachValue(const CArray<T>& values, TFunction function)
    {
        for (const T& value : values)
            function(value);
    }

    template <typename T, typename TFunction>
    static void ForEachValue(const CList<T>& values, TFunction function)
    {
        for (const typename CList<T>::CNode* node = values.GetHead(); node; node = node->next)
            function(node->value);
    }

    template <typename TContainer, typename TWriteValue>
    void WriteValueList(int keyId, const TContainer& values, bool indent, TWriteValue writeValue);
    template <typename TContainer, typename TWriteElement>
    void WriteObjectBlock(int keyId, const TContainer& objects, TWriteElement writeElement);

    // Counts the objects being written, and hands the buffer to the sink when
    // the outermost ends without an exception.
    class CObjectScope
    {
    public:
        explicit CObjectScope(CTokenWriter& writer);
        ~CObjectScope() noexcept(false);
        CObjectScope(const CObjectScope&) = delete;
        CObjectScope& operator=(const CObjectScope&) = delete;

    private:
        CTokenWriter& m_writer;
        int m_exceptions;
    };

    void Append(const char* text, std::size_t length);
    void Append(const CString& text);
    // The same for a text followed by at least 32 readable bytes, as in a
    // token or a keyword record: a short one goes in one wide move.
    void AppendPadded(const char* text, std::size_t length);
    void AppendKeyword(int id);
    void AppendByte(char byte);
    // The count bytes an encoder wrote at the start of its buffer of a
    // binary token's size.
    void AppendEncoded(const unsigned char* bytes, int count);
    void AppendBinaryWord(int code, std::uint32_t bits);
    // A token a formatter made: no NUL of its own, so its length is that of
    // its text.
    void WriteFormattedToken(const CToken& token);
    void FlushBuffer();

    int m_depth;
    CAbstractStream* m_sink;
    bool m_binary;
    int m_objectsOpen = 0;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    const std::vector<CKeywordRecord>& m_records;
};

template <typename TContainer, typename TWriteValue>
void CTokenWriter::WriteValueList(int keyId, const TContainer& values, bool indent, TWriteValue writeValue)
{
    if (values.GetSize() == 0)
        return;
    WriteKey(keyId);
    BeginBlock();
    if (indent)
        WriteIndent();
    ForEachValue(values, [&](const auto& value) {
        writeValue(value);
        EndListValue();
    });
    EndBlock();
}

template <typename TContainer, typename TWriteElement>
void CTokenWriter::WriteObjectBlock(int keyId, const TContainer& objects, TWriteElement writeElement)
{
    if (objects.GetSize() == 0)
        return;
    WriteKey(keyId);
    BeginBlock();
    ForEachValue(objects, writeElement);
    EndBlock();
}

template <typename T>
void CTokenWriter::WriteObjectVector(int keyId, const CArray<T*>& objects, int elementKeyId)
{
    WriteObjectBlock(keyId, objects, [&](T* object) { WriteObject(elementKeyId, *object); });
}

template <typename T>
void CTokenWriter::WriteObjectValueVector(int keyId, CArray<T>& objects, int elementKeyId)
{
    WriteObjectBlock(keyId, objects, [&](const T& object) { WriteObject(elementKeyId, const_cast<T&>(object)); });
}

template <typename T>
void CTokenWriter::WriteObjectList(int keyId, const CList<T*>& objects)
{
    WriteObjectBlock(keyId, objects, [&](T* object) { WriteObject(object->GetType(), *object); });
}
