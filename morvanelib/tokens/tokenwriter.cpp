#include "morvanelib/tokens/tokenwriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "morvanelib/io/abstractstream.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/tokens/binarytoken.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/persistent.h"

namespace {

constexpr int kBase64PieceLength = 254;

// Large enough that the sink is called rarely, small enough to stay in the
// cache.
constexpr std::size_t kBlockSize = 1 << 16;
// Room past a block for the wide moves of short texts.
constexpr std::size_t kPaddedCopy = 32;
constexpr std::size_t kBufferSize = kBlockSize + 1024;
static_assert(kPaddedCopy <= CKeywordRecord::kSize && kPaddedCopy <= sizeof(CToken::text) &&
              kPaddedCopy <= kMaxBinaryTokenSize);

// The indents of sixteen levels.
constexpr std::string_view kBlanks = "                                                                ";
static_assert(kLexicalCodeTexts[kTokenIndent].find_first_not_of(' ') == std::string_view::npos);

// A writer is made for every command packet and save: its buffer is kept for
// the thread's next writers rather than allocated anew each time. A few cover
// the writers a thread has open at once.
constexpr int kMaxSpareBuffers = 4;

// Set when the thread's spares are destroyed, so that a writer outliving
// them frees its buffer instead.
thread_local bool t_sparesGone = false;

struct CSpareBuffers
{
    std::unique_ptr<char[]> buffers[kMaxSpareBuffers];
    int count = 0;

    ~CSpareBuffers() { t_sparesGone = true; }
};

thread_local CSpareBuffers t_spares;

std::unique_ptr<char[]> TakeBuffer()
{
    if (!t_sparesGone && t_spares.count > 0)
        return std::move(t_spares.buffers[--t_spares.count]);
    return std::unique_ptr<char[]>(new char[kBufferSize]);
}

void GiveBack(std::unique_ptr<char[]> buffer)
{
    if (t_sparesGone || t_spares.count == kMaxSpareBuffers)
        return;
    t_spares.buffers[t_spares.count++] = std::move(buffer);
}

// The codes whose binary form carries a value after the id.
bool HasPayload(int id)
{
    return id == kTokenNumber || id == kTokenDecimal || id == kTokenBool || id == kTokenString || id == kTokenUnsigned;
}

int FileMode(bool wide, bool binary)
{
    if (binary)
        return 0;
    return wide ? 2 : 1;
}

// A text value with its quotes must fit one token, and the format has no
// escape for a quote inside it.
CString QuotedText(const CString& value)
{
    CString text = value.Mid(0, CToken::kMaxTextLength - 2);
    text.ReplaceChar('"', '\'');
    return "\"" + text + "\"";
}

// A list entry stays one word when it has nothing that ends a word.
bool IsPlainWord(const CString& text)
{
    if (text.IsEmpty())
        return false;
    for (int index = 0; index < text.GetLength(); ++index) {
        const char character = text.GetAt(index);
        if (character == ' ' || (character >= '\t' && character <= '\r') || std::strchr("!\"#;={}(),", character))
            return false;
    }
    return true;
}

// The binary form carries a number token as a 32-bit integer.
bool IsInteger(const char* text)
{
    int index = text[0] == '-' ? 1 : 0;
    if (text[index] == '\0')
        return false;
    for (; text[index] != '\0'; ++index) {
        if (text[index] < '0' || text[index] > '9')
            return false;
    }
    return true;
}

} // namespace

CTokenWriter::CTokenWriter(CAbstractStream* sink)
    : m_depth(0), m_sink(sink), m_binary(sink->IsBinary()), m_buffer(TakeBuffer()),
      m_records(GetKeywordRecordTable())
{
}

CTokenWriter::CTokenWriter(const CString& fileName, bool wide, bool binary, int depth)
    : m_depth(depth), m_sink(new CDiscFile(fileName, FileMode(wide, binary), true)), m_binary(binary),
      m_buffer(TakeBuffer()), m_records(GetKeywordRecordTable())
{
}

// Bytes still in the buffer here are those of an object whose writing
// failed with an exception; they are dropped with the writer.
CTokenWriter::~CTokenWriter()
{
    delete m_sink;
    GiveBack(std::move(m_buffer));
}

CTokenWriter::CObjectScope::CObjectScope(CTokenWriter& writer)
    : m_writer(writer), m_exceptions(std::uncaught_exceptions())
{
    ++m_writer.m_objectsOpen;
}

// A failing sink throws from here only when no other exception is on its way.
CTokenWriter::CObjectScope::~CObjectScope() noexcept(false)
{
    if (--m_writer.m_objectsOpen == 0 && std::uncaught_exceptions() == m_exceptions)
        m_writer.FlushBuffer();
}

// A text longer than the room left goes to the sink in pieces.
void CTokenWriter::Append(const char* text, std::size_t length)
{
    while (length > kBufferSize - m_used) {
        const std::size_t piece = kBufferSize - m_used;
        std::memcpy(m_buffer.get() + m_used, text, piece);
        m_used += piece;
        text += piece;
        length -= piece;
        FlushBuffer();
    }
    std::memcpy(m_buffer.get() + m_used, text, length);
    m_used += length;
    if (m_objectsOpen == 0 || m_used >= kBlockSize)
        FlushBuffer();
}

void CTokenWriter::AppendPadded(const char* text, std::size_t length)
{
    if (length > kPaddedCopy || kBufferSize - m_used < kPaddedCopy) {
        Append(text, length);
        return;
    }
    std::memcpy(m_buffer.get() + m_used, text, kPaddedCopy);
    m_used += length;
    if (m_objectsOpen == 0 || m_used >= kBlockSize)
        FlushBuffer();
}

void CTokenWriter::AppendByte(char byte)
{
    m_buffer[m_used++] = byte;
    if (m_objectsOpen == 0 || m_used >= kBlockSize)
        FlushBuffer();
}

void CTokenWriter::AppendKeyword(int id)
{
    if (id >= 0 && id < static_cast<int>(m_records.size())) {
        const CKeywordRecord& record = m_records[static_cast<std::size_t>(id)];
        if (record.GetLength() > 0) {
            AppendPadded(record.text, static_cast<std::size_t>(record.GetLength()));
            return;
        }
    }
    Append(GetKeywordText(id));
}

void CTokenWriter::Append(const CString& text)
{
    Append(text.GetCharPtr(), static_cast<std::size_t>(text.GetLength()));
}

// Only a wide sink needs WriteString, which widens each character; text
// files get their line ends from Write as from WriteString.
void CTokenWriter::FlushBuffer()
{
    if (m_used == 0)
        return;
    // Emptied first, so that bytes a failing sink refused are not written
    // again by a later call.
    const int pending = static_cast<int>(m_used);
    m_used = 0;
    if (m_sink->IsWide())
        m_sink->WriteString(CString(m_buffer.get(), pending));
    else
        m_sink->Write(m_buffer.get(), pending);
}

void CTokenWriter::WriteToken(const CToken& token)
{
    if (!m_binary) {
        Append(token.text, std::strlen(token.text));
        return;
    }
    unsigned char bytes[kMaxBinaryTokenSize];
    AppendEncoded(bytes, EncodeBinaryToken(token, bytes));
}

void CTokenWriter::AppendEncoded(const unsigned char* bytes, int count)
{
    if (count > 0)
        AppendPadded(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count));
}

// A number's binary bytes made straight from it: formatting it as text for
// the token and scanning it back cost more than the rest of a small packet.
void CTokenWriter::AppendBinaryWord(int code, std::uint32_t bits)
{
    unsigned char bytes[kMaxBinaryTokenSize];
    AppendEncoded(bytes, EncodeBinaryWord(code, bits, bytes));
}

// The binary form carries only the id, and the registry has no text for the
// codes with a payload, so binary mode writes the id's bytes without asking
// it. Layout and punctuation, most of what a text holds, need no registry.
void CTokenWriter::WriteTokenId(int id)
{
    if (!m_binary) {
        const std::string_view code = id >= 0 && id <= kTokenUnsigned ? kLexicalCodeTexts[id] : std::string_view();
        if (code.empty())
            AppendKeyword(id);
        else if (code.size() == 1)
            AppendByte(code[0]);
        else
            Append(code.data(), code.size());
        return;
    }
    if (HasPayload(id)) {
        CToken token;
        WriteToken(token.SetText(id, "", 0));
    } else if (id != kTokenLineBreak && id != kTokenIndent && id != kTokenSpace) {
        const char bytes[kPaddedCopy] = {static_cast<char>(id & 0xff), static_cast<char>((id >> 8) & 0xff)};
        AppendPadded(bytes, 2);
    }
}

void CTokenWriter::WriteTokenRepeated(int id, int count)
{
    for (int index = 0; index < count; ++index)
        WriteTokenId(id);
}

// Nearly every line starts with its indent, written in runs of blanks
// rather than level by level.
void CTokenWriter::WriteIndent()
{
    if (m_binary || m_depth <= 1)
        return;
    std::size_t left = static_cast<std::size_t>(m_depth - 1) * kLexicalCodeTexts[kTokenIndent].size();
    for (std::size_t run = 0; left > 0; left -= run) {
        run = std::min(left, kBlanks.size());
        Append(kBlanks.data(), run);
    }
}

void CTokenWriter::BeginBlock()
{
    if (m_depth == -1) {
        m_depth = 1;
        return;
    }
    WriteTokenId(kTokenOpenBrace);
    WriteTokenId(kTokenLineBreak);
    ++m_depth;
}

void CTokenWriter::EndBlock()
{
    --m_depth;
    WriteIndent();
    if (m_depth == -1)
        return;
    WriteTokenId(kTokenCloseBrace);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteKey(int keyId)
{
    WriteIndent();
    if (m_binary)
        WriteTokenId(keyId);
    else
        AppendKeyword(keyId);
    WriteTokenId(kTokenEquals);
}

void CTokenWriter::Write(CPersistent& object)
{
    const CObjectScope scope(*this);
    object.Write(*this);
}

void CTokenWriter::WriteRoot(CPersistent& object)
{
    const CObjectScope scope(*this);
    m_depth = -1;
    object.Write(*this);
}

void CTokenWriter::WriteObject(int keyId, CPersistent& object)
{
    const CObjectScope scope(*this);
    WriteKey(keyId);
    object.Write(*this);
}

void CTokenWriter::WriteObjectNamed(const CString& name, CPersistent& object)
{
    const CObjectScope scope(*this);
    WriteNameKey(name);
    object.Write(*this);
}

void CTokenWriter::WriteKeyID(int keyId, const CID& id)
{
    WriteKey(keyId);
    WriteID(id);
}

void CTokenWriter::WriteID(const CID& id)
{
    BeginBlock();
    WriteUnsigned(kTokenId, id.number);
    WriteUnsigned(kKeywordType, id.type);
    EndBlock();
}

void CTokenWriter::WriteInt(int keyId, int value)
{
    WriteKey(keyId);
    WriteIntValue(value);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteUnsigned(int keyId, unsigned int value)
{
    WriteKey(keyId);
    WriteUnsignedValue(value);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteIntValue(int value)
{
    if (m_binary) {
        AppendBinaryWord(kTokenNumber, static_cast<std::uint32_t>(value));
        return;
    }
    CToken token;
    WriteFormattedToken(token.SetInt(value));
}

void CTokenWriter::WriteUnsignedValue(unsigned int value)
{
    if (m_binary) {
        AppendBinaryWord(kTokenUnsigned, value);
        return;
    }
    CToken token;
    WriteFormattedToken(token.SetUnsigned(value));
}

void CTokenWriter::WriteDecimalValue(CFixedPoint value)
{
    if (m_binary) {
        AppendBinaryWord(kTokenDecimal, EncodeDecimalBits(value));
        return;
    }
    CToken token;
    WriteFormattedToken(token.SetFixedPoint(value));
}

void CTokenWriter::WriteFixedPointValue(CFixedPoint value)
{
    if (m_binary)
        WriteIntValue(value.GetRaw());
    else
        WriteDecimalValue(value);
}

void CTokenWriter::WriteFloat(int keyId, float value)
{
    CToken token;
    WriteValueLine(keyId, token.SetFloat(value));
}

void CTokenWriter::WriteBool(int keyId, bool value)
{
    if (m_binary) {
        WriteKey(keyId);
        unsigned char bytes[kMaxBinaryTokenSize];
        AppendEncoded(bytes, EncodeBinaryBool(value, bytes));
        return;
    }
    CToken token;
    WriteValueLine(keyId, token.SetBool(value));
}

void CTokenWriter::WriteFixedPoint(int keyId, CFixedPoint value)
{
    WriteKey(keyId);
    WriteFixedPointValue(value);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteKeyword(int keyId, int keywordId)
{
    WriteKey(keyId);
    WriteTokenId(keywordId);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteString(int keyId, const CString& value)
{
    WriteKey(keyId);
    WriteStringValue(value);
}

void CTokenWriter::WriteStringValue(const CString& value)
{
    CToken token;
    WriteToken(token.SetString(m_binary ? value : QuotedText(value)));
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteValueToken(const CToken& token)
{
    CToken copy;
    if (!m_binary && token.type == kTokenString && !IsPlainWord(token.text))
        copy.SetString(QuotedText(token.text));
    else if (m_binary && token.type == kTokenNumber && !IsInteger(token.text))
        copy.SetString(token.text);
    else
        copy = token;
    WriteToken(copy);
}

void CTokenWriter::WriteFixedPointNamed(const CString& name, CFixedPoint value)
{
    WriteNameKey(name);
    WriteFixedPointValue(value);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteUnsignedNamed(const CString& name, unsigned int value)
{
    WriteNameKey(name);
    WriteUnsignedValue(value);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteStringNamed(const CString& name, const CString& value)
{
    WriteNameKey(name);
    WriteStringValue(value);
}

void CTokenWriter::WriteKeywordNamed(const CString& name, int keywordId)
{
    WriteNameKey(name);
    WriteTokenId(keywordId);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteQuotedPair(const CString& name, const CString& value)
{
    CToken token;
    WriteToken(token.SetString(m_binary ? name : QuotedText(name)));
    WriteTokenId(kTokenEquals);
    WriteStringValue(value);
}

void CTokenWriter::WritePoint(int keyId, int x, int y)
{
    WriteKey(keyId);
    BeginBlock();
    WriteInt(kKeywordX, x);
    WriteInt(kKeywordY, y);
    EndBlock();
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteFloatPoint(int keyId, float x, float y)
{
    WriteKey(keyId);
    BeginBlock();
    WriteFloat(kKeywordX, x);
    WriteFloat(kKeywordY, y);
    EndBlock();
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteFixedPointPoint(int keyId, CFixedPoint x, CFixedPoint y)
{
    WriteKey(keyId);
    BeginBlock();
    WriteFixedPoint(kKeywordX, x);
    WriteFixedPoint(kKeywordY, y);
    EndBlock();
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteIntVector(int keyId, const CArray<int>& values)
{
    WriteValueList(keyId, values, false, [this](int value) { WriteIntValue(value); });
}

void CTokenWriter::WriteIntList(int keyId, const CList<int>& values)
{
    WriteValueList(keyId, values, true, [this](int value) { WriteIntValue(value); });
}

void CTokenWriter::WriteShortVector(int keyId, const CArray<unsigned short>& values)
{
    WriteValueList(keyId, values, false, [this](unsigned short value) { WriteIntValue(value); });
}

void CTokenWriter::WriteFloatVector(int keyId, const CArray<float>& values)
{
    WriteValueList(keyId, values, false, [this](float value) {
        CToken token;
        WriteToken(token.SetFloat(value));
    });
}

void CTokenWriter::WriteFixedPointVector(int keyId, const CArray<CFixedPoint>& values)
{
    WriteValueList(keyId, values, false, [this](CFixedPoint value) { WriteDecimalValue(value); });
}

void CTokenWriter::WriteFixedPointList(int keyId, const CList<CFixedPoint>& values)
{
    WriteValueList(keyId, values, false, [this](CFixedPoint value) { WriteDecimalValue(value); });
}

// Entries that would not read back as one word are quoted in text.
void CTokenWriter::WriteStringVector(int keyId, const CArray<CString>& values)
{
    WriteValueList(keyId, values, false, [this](const CString& value) {
        CToken token;
        WriteToken(token.SetString(m_binary || IsPlainWord(value) ? value : QuotedText(value)));
    });
}

// In text the pieces run together into one word; the text lexer hands a word
// longer than a token on in several tokens, and the reader joins them again.
void CTokenWriter::WriteByteBuffer(int keyId, const CByteBuffer& buffer)
{
    WriteKey(keyId);
    BeginBlock();
    const CString text = buffer.GetSize() > 0 ? buffer.EncodeBase64() : CString();
    CToken piece;
    for (int start = 0; start < text.GetLength(); start += kBase64PieceLength)
        WriteToken(piece.SetString(text.Mid(start, start + kBase64PieceLength)));
    if (!text.IsEmpty())
        WriteTokenId(kTokenLineBreak);
    EndBlock();
}

void CTokenWriter::WriteValueLine(int keyId, const CToken& value)
{
    WriteKey(keyId);
    WriteFormattedToken(value);
    WriteTokenId(kTokenLineBreak);
}

void CTokenWriter::WriteFormattedToken(const CToken& token)
{
    if (m_binary)
        WriteToken(token);
    else
        AppendPadded(token.text, static_cast<std::size_t>(token.length));
}

void CTokenWriter::WriteNameKey(const CString& name)
{
    WriteIndent();
    CToken key;
    WriteToken(key.SetString(name));
    WriteTokenId(kTokenEquals);
}

void CTokenWriter::EndListValue()
{
    if (!m_binary)
        AppendByte(' ');
}
