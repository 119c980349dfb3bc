#pragma once

#include <memory>
#include <utility>

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/hashtable.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/core/ternary.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/factory.h"
#include "morvanelib/tokens/lexer.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/tokens/readerror.h"
#include "morvanelib/tokens/token.h"

class CByteBuffer;

// Reads pairs "key = value" from a lexer, where a value is one token or a
// block in braces, and hands them to the objects being read. Problems never
// stop the reading: each is recorded as a CReadError and the reader goes on.
class CTokenReader
{
public:
    // Takes ownership of the lexer. Data files are read with the session
    // name "UNNAMED_SESSION".
    CTokenReader(CLexer* lexer, const CString& sessionName);
    virtual ~CTokenReader();
    CTokenReader(const CTokenReader&) = delete;
    CTokenReader& operator=(const CTokenReader&) = delete;

    bool IsOk() const { return m_errors.IsEmpty(); }
    // Every error, oldest first, each followed by "\n".
    CString GetErrorText() const;
    const CString& GetFileName() const { return m_lexer->GetFileName(); }
    int GetLineNumber() const { return m_lexer->GetLineNumber(); }
    const CString& GetSessionName() const { return m_sessionName; }
    const CToken& GetKey() const { return m_key; }
    const CToken& GetValue() const { return m_value; }
    CLexer* GetLexer() { return m_lexer.get(); }

    // Reads the next pair; the caller has made sure by a look-ahead that the
    // next token is neither "}" nor the end of the input. A value "{" is left
    // for the key's handler to read.
    void NextKey();
    // Reads the block value of the current pair into the object, up to and
    // including its "}". Blocks nested deeper than any data file needs are
    // recorded as "Malformed" and skipped. A block that the end of the input
    // cuts keeps what it read; the cut is logged with file and line.
    void ReadObject(CPersistent* object);
    // Reads the next pair into a new object made by the factory for its key;
    // the slot is null when the factory made none. The caller owns the object.
    void ReadNewObject(CPersistent** slot, CFactory& factory);
    // Skips a block value with all it holds; a single value needs nothing.
    void SkipValue();
    void SkipUnexpected();
    // Records "Malformed" for the lexer's current token.
    void SetMalformed();
    // Logs a problem of the data at the reader's place, with file and line.
    void LogProblem(const CString& problem) const;

    // Typed values: each converts the value token and records "Malformed",
    // leaving the output as it was, when it does not convert.
    void ReadBool(bool& value);
    void ReadInt(int& value);
    void ReadDigit(char& value);
    void ReadUnsigned(unsigned int& value);
    void ReadHex(unsigned int& value);
    void ReadShort(short& value);
    void ReadFloat(float& value);
    void ReadFixedPoint(CFixedPoint& value);
    // Without line breaks allowed, a value holding a line feed gives
    // "Unreadable String" and is recorded as "Malformed".
    void ReadString(CString& value, bool allowLineBreaks = false);
    // The value token that ReadString takes its text from (up to the
    // token's first NUL), for a reader that looks the text up without
    // keeping it; a value holding a line feed is recorded as "Malformed" and
    // stands as "Unreadable String", as there.
    const CToken& ReadStringToken() { return ReadableValue(); }

    // Blocks of a fixed layout, read token by token right after NextKey: a
    // token out of place is recorded as "Malformed" and read as if it fitted.
    void ReadFloat3(float& a, float& b, float& c);
    void ReadFloat4(float& a, float& b, float& c, float& d);
    void ReadPoint(int& x, int& y);
    void ReadFloatPoint(float& x, float& y);
    void ReadFixedPointPoint(CFixedPoint& x, CFixedPoint& y);
    // { id = <number> type = <type> }; "idtype" may stand for "type" and
    // "machineid" is read and dropped.
    CID ReadID();

    // Lists and blocks of objects: the entries of a block up to its "}". A
    // block that the end of the input cuts keeps the entries read, and the
    // cut is logged once with file and line, as for ReadObject.
    void ReadIntList(CList<int>& list);
    void ReadIntVectorAppend(CArray<int>& values);
    // These two fill an array of fixed size and drop the entries beyond it.
    void ReadIntsIntoArray(CArray<int>& values);
    void ReadFixedPointVector(CArray<CFixedPoint>& values);
    void ReadFixedPointVectorAppend(CArray<CFixedPoint>& values);
    void ReadFloatVectorAppend(CArray<float>& values);
    void ReadShortVectorAppend(CArray<short>& values);
    void ReadStringList(CArray<CString>& values);
    // The entries of a block up to its "}", as ReadStringList reads them,
    // each handed to the step as a token rather than kept as a text.
    template <class Step>
    void ReadEachString(Step step)
    {
        ReadValueEntries([&] { step(ReadableValue()); });
    }
    // The entries of a block up to its "}", as ReadIntVectorAppend and
    // ReadFixedPointVectorAppend convert them, each handed to the step
    // rather than kept in an array.
    template <class Step>
    void ReadEachInt(Step step)
    {
        ReadValueEntries([&] {
            int value = 0;
            ReadInt(value);
            step(value);
        });
    }
    template <class Step>
    void ReadEachFixedPoint(Step step)
    {
        ReadValueEntries([&] {
            CFixedPoint value;
            ParseFixedPointValue(value);
            step(value);
        });
    }
    // Quoted pieces of Base64 text, joined and appended as bytes.
    void ReadByteBuffer(CByteBuffer& buffer);

    // Entries that are blocks, each read into a new element.
    template <class T>
    void ReadObjectVector(CArray<T>& objects)
    {
        ReadValueEntries([&] {
            T object;
            ReadObject(&object);
            objects.Add(std::move(object));
        });
    }

    // Keyed entries, each read into an object that the factory makes for
    // the key; keys the factory knows no object for are dropped.
    template <class T>
    void ReadNewObjectList(CList<T*>& objects, CFactory& factory)
    {
        ReadKeyedEntries(factory,
                         [&](CPersistent* object) { objects.AddTail(static_cast<T*>(object)); });
    }

    template <class T>
    void ReadNewObjectVector(CArray<T*>& objects, CFactory& factory)
    {
        ReadKeyedEntries(factory,
                         [&](CPersistent* object) { objects.Add(static_cast<T*>(object)); });
    }

    // Added to a table keyed by the object's name.
    template <class TItem, class TKeyOf>
    void ReadNewObjectTable(CHashTable<TItem, TKeyOf>& table, CFactory& factory)
    {
        ReadKeyedEntries(factory,
                         [&](CPersistent* object) { table.Insert(static_cast<TItem*>(object)); });
    }

    // Added to a name tree under the object's GetName(), in one balanced
    // rebuild after the "}".
    template <class T>
    void ReadNewObjectsInto(CTernary<T*>& tree, CFactory& factory)
    {
        tree.SetBulkMode();
        ReadKeyedEntries(factory, [&](CPersistent* object) {
            T* item = static_cast<T*>(object);
            tree.Add(item->GetName(), item);
        });
        tree.Rebuild();
    }

private:
    // Takes the "}" or the end of the input that closes a block and answers
    // true, or answers false when an entry follows. Inline, as it is asked
    // before every entry of a list or a block of objects.
    bool TakeBlockEnd()
    {
        CLexer& lexer = *m_lexer;
        lexer.Peek();
        const int type = lexer.GetToken().type;
        if (type != kTokenCloseBrace && type != kTokenEnd)
            return false;
        lexer.NextToken();
        return true;
    }
    // The value as a string reads it: one holding a line feed is recorded
    // as "Malformed" and stands as "Unreadable String".
    const CToken& ReadableValue();
    // Records "Malformed" for the current token when a conversion failed.
    void CheckConverted(bool converted);
    // The token's integer, a number outside 32 bits held to them and logged.
    bool ConvertInt(const CToken& token, int& value) const;
    // Reads a block's entries with the given step. A block that the end of
    // the input cuts keeps what it read; the cut is logged once, by the
    // innermost block cut, since every enclosing block ends there as well.
    template <class Entries>
    void ReadBlock(Entries entries)
    {
        const bool braced = m_lexer->GetToken().type == kTokenOpenBrace;
        entries();
        ReportCut(braced);
    }
    void ReportCut(bool braced);
    template <class Handle>
    void ReadValueEntries(Handle handle)
    {
        ReadBlock([&] {
            while (!TakeBlockEnd())
            {
                m_lexer->NextToken();
                m_value.CopyFrom(m_lexer->GetToken());
                handle();
            }
        });
    }
    template <class T, class Store>
    void ReadValues(void (CTokenReader::*read)(T&), Store store);
    void ParseFixedPointValue(CFixedPoint& value);
    template <class Store>
    void ReadKeyedEntries(CFactory& factory, Store store)
    {
        ReadBlock([&] {
            while (!TakeBlockEnd())
            {
                NextKey();
                std::unique_ptr<CPersistent> object(factory.Create(*this, m_key.type));
                if (object)
                {
                    ReadObject(object.get());
                    store(object.release());
                }
            }
        });
    }
    // Takes the next token of a fixed layout; false at the end of the input.
    bool TakeExpected(int code);
    void CheckBlockOpen();
    void ReadFloats(float* const* outputs, int count);
    template <class T, class Convert>
    void ReadPointBlock(T& x, T& y, Convert convert);
    void ReadIDPair(CID& id);
    void AddError(const char* message, const char* tokenText);

    CList<CReadError> m_errors;
    std::unique_ptr<CLexer> m_lexer;
    // The lexer's form, asked once rather than for every value.
    bool m_binary;
    CToken m_key;
    CToken m_value;
    CString m_sessionName;
    int m_depth = 0;
    // A file cut inside a block is reported once, by the innermost block.
    bool m_cutReported = false;
};
