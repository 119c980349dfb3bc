#include "morvanelib/tokens/tokenreader.h"

#include <utility>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/printabletext.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/persistent.h"

namespace
{

// Far deeper than any file of the game nests its objects, and far below what
// the stack bears.
constexpr int kMaxObjectDepth = 256;

constexpr int kMaxKeptErrors = 100;

const char kUnexpected[] = "Unexpected";
const char kMalformed[] = "Malformed";
const char kUnreadableString[] = "Unreadable String";

} // namespace

CTokenReader::CTokenReader(CLexer* lexer, const CString& sessionName)
    : m_lexer(lexer), m_binary(lexer->IsBinary()), m_key(), m_value(), m_sessionName(sessionName)
{
}

CTokenReader::~CTokenReader() = default;

CString CTokenReader::GetErrorText() const
{
    CString text;
    for (auto* node = m_errors.GetHead(); node; node = node->next)
        text += node->value.ToString() + CString("\n");
    return text;
}

// Past the first errors a file is garbage, and since every block that ends
// afterwards logs all kept errors, keeping more would only cost time.
void CTokenReader::AddError(const char* message, const char* tokenText)
{
    if (m_errors.GetSize() >= kMaxKeptErrors)
        return;
    m_errors.AddTail(CReadError(CString(message), m_lexer->GetLineNumber(), CString(tokenText)));
}

void CTokenReader::SetMalformed()
{
    AddError(kMalformed, m_lexer->GetToken().text);
}

void CTokenReader::LogProblem(const CString& problem) const
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << PrintableText(problem) << " in file " << GetFileName()
                                              << " near line " << GetLineNumber() << "\n";
}

void CTokenReader::ReportCut(bool braced)
{
    if (!braced || m_cutReported || m_lexer->GetToken().type != kTokenEnd)
        return;
    m_cutReported = true;
    LogProblem("The file ends inside a block");
}

void CTokenReader::SkipUnexpected()
{
    AddError(kUnexpected, m_key.text);
    SkipValue();
}

// A key without "=" is recorded as "Malformed". The token in place of the
// "=" is then taken as the value, so that a value or block written without
// "=" is still read; a "}" or the end of the input is left where it is and
// the value is empty, so that no stale value is read twice.
void CTokenReader::NextKey()
{
    CLexer& lexer = *m_lexer;
    lexer.Peek();
    if (!lexer.NextToken())
        return;
    m_key.CopyFrom(lexer.GetToken());
    lexer.Peek();
    const int next = lexer.GetToken().type;
    if (next == kTokenEquals)
    {
        lexer.NextToken();
    }
    else
    {
        SetMalformed();
        if (next == kTokenCloseBrace || next == kTokenEnd)
        {
            m_value = CToken();
            return;
        }
    }
    lexer.NextToken();
    m_value.CopyFrom(lexer.GetToken());
}

void CTokenReader::SkipValue()
{
    if (m_value.type != kTokenOpenBrace)
        return;
    int open = 1;
    for (;;)
    {
        m_lexer->Peek();
        m_lexer->NextToken();
        const int type = m_lexer->GetToken().type;
        if (type == kTokenEnd)
            return;
        if (type == kTokenOpenBrace)
            ++open;
        else if (type == kTokenCloseBrace && --open == 0)
            return;
    }
}

void CTokenReader::ReadObject(CPersistent* object)
{
    if (m_depth >= kMaxObjectDepth)
    {
        SetMalformed();
        SkipValue();
        return;
    }
    struct CDepthGuard
    {
        int& depth;
        explicit CDepthGuard(int& counter) : depth(++counter) {}
        ~CDepthGuard() { --depth; }
    } guard(m_depth);
    ReadBlock([&] { object->Read(*this); });
}

void CTokenReader::ReadNewObject(CPersistent** slot, CFactory& factory)
{
    NextKey();
    *slot = factory.Create(*this, m_key.type);
    if (*slot)
        ReadObject(*slot);
}

void CTokenReader::CheckConverted(bool converted)
{
    if (!converted)
        SetMalformed();
}

void CTokenReader::ReadBool(bool& value)
{
    CheckConverted(m_value.GetBool(value));
}

void CTokenReader::ReadInt(int& value)
{
    CheckConverted(ConvertInt(m_value, value));
}

bool CTokenReader::ConvertInt(const CToken& token, int& value) const
{
    bool clamped = false;
    if (!token.GetIntChecked(value, &clamped))
        return false;
    if (clamped)
        LogProblem("Number out of range, held to " + CString::FromInt(value));
    return true;
}

void CTokenReader::ReadDigit(char& value)
{
    CheckConverted(m_value.GetDigit(value));
}

void CTokenReader::ReadUnsigned(unsigned int& value)
{
    CheckConverted(m_value.GetUnsigned(value));
}

void CTokenReader::ReadHex(unsigned int& value)
{
    CheckConverted(m_value.GetHex(value));
}

void CTokenReader::ReadShort(short& value)
{
    CheckConverted(m_value.GetShort(value));
}

void CTokenReader::ReadFloat(float& value)
{
    CheckConverted(m_value.GetFloat(value));
}

// The binary form carries fixed-point values as their raw integers.
void CTokenReader::ReadFixedPoint(CFixedPoint& value)
{
    if (!m_binary)
    {
        CheckConverted(m_value.ParseFixedPoint(value));
        return;
    }
    int raw = 0;
    const bool converted = m_value.GetIntChecked(raw);
    if (converted)
        value.SetRaw(raw);
    CheckConverted(converted);
}

void CTokenReader::ReadString(CString& value, bool allowLineBreaks)
{
    (allowLineBreaks ? m_value : ReadableValue()).GetString(value);
}

const CToken& CTokenReader::ReadableValue()
{
    static const CToken unreadable = [] {
        CToken token;
        token.SetCString(kUnreadableString);
        return token;
    }();
    if (!m_value.HasLineFeed())
        return m_value;
    SetMalformed();
    return unreadable;
}

void CTokenReader::CheckBlockOpen()
{
    if (m_lexer->GetToken().type != kTokenOpenBrace)
        SetMalformed();
}

// The look-ahead marks the end of the input, which tells a cut block.
bool CTokenReader::TakeExpected(int code)
{
    m_lexer->Peek();
    if (!m_lexer->NextToken())
        return false;
    if (m_lexer->GetToken().type != code)
        SetMalformed();
    return true;
}

// A number that does not convert leaves its output as it was.
void CTokenReader::ReadFloats(float* const* outputs, int count)
{
    CheckBlockOpen();
    ReadBlock([&] {
        for (int i = 0; i < count; ++i)
        {
            if (!TakeExpected(kTokenNumber))
                return;
            m_lexer->GetToken().GetFloat(*outputs[i]);
        }
        TakeExpected(kTokenCloseBrace);
    });
}

void CTokenReader::ReadFloat3(float& a, float& b, float& c)
{
    float* const outputs[] = {&a, &b, &c};
    ReadFloats(outputs, 3);
}

void CTokenReader::ReadFloat4(float& a, float& b, float& c, float& d)
{
    float* const outputs[] = {&a, &b, &c, &d};
    ReadFloats(outputs, 4);
}

// "x = <number> y = <number> }"; a number that does not convert gives 0.
template <class T, class Convert>
void CTokenReader::ReadPointBlock(T& x, T& y, Convert convert)
{
    CheckBlockOpen();
    T* const outputs[] = {&x, &y};
    const int keys[] = {kKeywordX, kKeywordY};
    ReadBlock([&] {
        for (int i = 0; i < 2; ++i)
        {
            if (!TakeExpected(keys[i]) || !TakeExpected(kTokenEquals) || !TakeExpected(kTokenNumber))
                return;
            *outputs[i] = convert(m_lexer->GetToken());
        }
        TakeExpected(kTokenCloseBrace);
    });
}

void CTokenReader::ReadPoint(int& x, int& y)
{
    ReadPointBlock(x, y, [this](const CToken& token) {
        int value = 0;
        ConvertInt(token, value);
        return value;
    });
}

void CTokenReader::ReadFloatPoint(float& x, float& y)
{
    ReadPointBlock(x, y, [](const CToken& token) {
        float value = 0;
        token.GetFloat(value);
        return value;
    });
}

// The binary form carries these values as raw integers, as it does for
// ReadFixedPoint.
void CTokenReader::ReadFixedPointPoint(CFixedPoint& x, CFixedPoint& y)
{
    ReadPointBlock(x, y, [this](CToken& token) {
        CFixedPoint value;
        int raw = 0;
        if (!m_binary)
            token.ParseFixedPoint(value);
        else if (token.GetIntChecked(raw))
            value.SetRaw(raw);
        return value;
    });
}

// The block is read pair by pair to its "}", whatever the number of pairs,
// so that a block of the wrong size never eats into the enclosing one.
CID CTokenReader::ReadID()
{
    CID id;
    if (m_value.type != kTokenOpenBrace)
    {
        SetMalformed();
        return id;
    }
    ReadBlock([&] {
        while (!TakeBlockEnd())
        {
            NextKey();
            ReadIDPair(id);
            SkipValue();
        }
    });
    return id;
}

void CTokenReader::ReadIDPair(CID& id)
{
    unsigned int number = 0;
    short type = 0;
    switch (m_key.type)
    {
    case kKeywordId:
        if (m_value.GetUnsigned(number))
            id.number = number;
        else
            SetMalformed();
        break;
    case kKeywordIdtype:
    case kKeywordType:
        if (m_value.GetShort(type))
            id.type = static_cast<unsigned short>(type);
        else
            SetMalformed();
        break;
    case kKeywordMachineid:
        m_value.GetShort(type);
        break;
    default:
        SetMalformed();
    }
}

// Each entry is converted with the given reader into a value that starts at
// 0, which is stored as it is also when the conversion failed.
template <class T, class Store>
void CTokenReader::ReadValues(void (CTokenReader::*read)(T&), Store store)
{
    ReadValueEntries([&] {
        T value{};
        (this->*read)(value);
        store(value);
    });
}

// A failed parse records nothing here, unlike ReadFixedPoint.
void CTokenReader::ParseFixedPointValue(CFixedPoint& value)
{
    m_value.ParseFixedPoint(value);
}

void CTokenReader::ReadIntList(CList<int>& list)
{
    ReadValues(&CTokenReader::ReadInt, [&](int value) { list.AddTail(value); });
}

void CTokenReader::ReadIntVectorAppend(CArray<int>& values)
{
    ReadValues(&CTokenReader::ReadInt, [&](int value) { values.Add(value); });
}

void CTokenReader::ReadIntsIntoArray(CArray<int>& values)
{
    int index = 0;
    ReadValues(&CTokenReader::ReadInt, [&](int value) {
        if (index < values.GetSize())
            values.SetAt(index++, value);
    });
}

void CTokenReader::ReadFixedPointVector(CArray<CFixedPoint>& values)
{
    int index = 0;
    ReadValues(&CTokenReader::ParseFixedPointValue, [&](CFixedPoint value) {
        if (index < values.GetSize())
            values.SetAt(index++, value);
    });
}

void CTokenReader::ReadFixedPointVectorAppend(CArray<CFixedPoint>& values)
{
    ReadValues(&CTokenReader::ParseFixedPointValue, [&](CFixedPoint value) { values.Add(value); });
}

void CTokenReader::ReadFloatVectorAppend(CArray<float>& values)
{
    ReadValues(&CTokenReader::ReadFloat, [&](float value) { values.Add(value); });
}

void CTokenReader::ReadShortVectorAppend(CArray<short>& values)
{
    ReadValues(&CTokenReader::ReadShort, [&](short value) { values.Add(value); });
}

void CTokenReader::ReadStringList(CArray<CString>& values)
{
    ReadEachString([&](const CToken& token) {
        CString value;
        token.GetString(value);
        values.Add(std::move(value));
    });
}

// The pieces are joined and decoded as Base64 after the "}"; a text that is
// no Base64 of whole groups is recorded as "Malformed" and adds nothing.
void CTokenReader::ReadByteBuffer(CByteBuffer& buffer)
{
    CString text;
    ReadValueEntries([&] {
        CString piece;
        ReadString(piece);
        text += piece;
    });
    if (text.GetLength() % 4 != 0)
    {
        SetMalformed();
        return;
    }
    buffer.AppendBase64(text);
}
