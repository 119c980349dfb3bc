#include "morvanelib/tokens/binarylexer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberformat.h"
#include "morvanelib/io/abstractstream.h"
#include "morvanelib/tokens/keywordregistry.h"

namespace {

[[noreturn]] void Reject(const CString& reason)
{
    throw CFileException(__LINE__, __FILE__, "Malformed binary tokens: " + reason);
}

std::uint32_t Uint32At(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Of the lexical codes, only punctuation and "id" stand for themselves.
bool IsTextId(int id)
{
    const bool punctuation = id == kTokenEquals || (id >= kTokenOpenBrace && id <= kTokenCloseParenthesis) ||
                             id == kTokenComma || id == kTokenId;
    return id > kTokenUnsigned || punctuation;
}

} // namespace

CBinaryLexer::CBinaryLexer(CAbstractStream* source)
    : CLexer(source), m_texts(GetKeywordTextTable()), m_records(GetKeywordRecordTable())
{
}

// The text of an id without payload: punctuation or a keyword. The other
// lexical codes are never written, and ids past the registry name nothing.
// The registry's own text, so that no token costs an allocation.
const CString& CBinaryLexer::KnownIdText(int id) const
{
    if (!IsTextId(id) || id >= static_cast<int>(m_texts.size()) || m_texts[id].IsEmpty())
        Reject("unknown token id " + CString::FromInt(id));
    return m_texts[id];
}

inline bool CBinaryLexer::TakeRecordText(int id)
{
    if (!IsTextId(id) || id >= static_cast<int>(m_records.size()))
        return false;
    const CKeywordRecord& record = m_records[id];
    const int length = record.GetLength();
    if (length == 0)
        return false;
    std::memcpy(m_token.text, record.text, CKeywordRecord::kSize);
    m_token.length = length;
    m_token.type = id;
    return true;
}

bool CBinaryLexer::NextBlock()
{
    const char* data = nullptr;
    const int count = m_source->ReadBlock(data);
    if (count <= 0)
        return false;
    m_cursor = reinterpret_cast<const unsigned char*>(data);
    m_end = m_cursor + count;
    return true;
}

// Take, TakePayload, TakeUint32 and TakeRecordText are declared inline so
// that they are built into ReadToken: a call per field cost a third of the
// lexer's time, more than the field itself.
inline const unsigned char* CBinaryLexer::Take(int count, unsigned char* scratch)
{
    if (m_end - m_cursor < count)
        return TakeAcrossBlocks(scratch, count) ? scratch : nullptr;
    const unsigned char* bytes = m_cursor;
    m_cursor += count;
    return bytes;
}

// Where the input ends first, the bytes of the last block are left unread, so
// that a memory file's last bytes stay where they are.
bool CBinaryLexer::TakeAcrossBlocks(unsigned char* destination, int count)
{
    const unsigned char* blockStart = m_cursor;
    for (int taken = 0;;) {
        const int piece = static_cast<int>(std::min<std::ptrdiff_t>(count - taken, m_end - m_cursor));
        if (piece > 0)
            std::memcpy(destination + taken, m_cursor, piece);
        taken += piece;
        m_cursor += piece;
        if (taken == count)
            return true;
        if (!NextBlock()) {
            m_cursor = blockStart;
            return false;
        }
        blockStart = m_cursor;
    }
}

inline const unsigned char* CBinaryLexer::TakePayload(int count, unsigned char* scratch)
{
    const unsigned char* bytes = Take(count, scratch);
    if (!bytes)
        Reject("a token is cut short");
    return bytes;
}

inline std::uint32_t CBinaryLexer::TakeUint32()
{
    unsigned char scratch[4];
    return Uint32At(TakePayload(4, scratch));
}

// A single byte left over is half an id, not the end of the data; it is
// taken, so that the next call reports the end.
bool CBinaryLexer::ReadToken()
{
    unsigned char scratch[2];
    const unsigned char* idBytes = Take(2, scratch);
    if (!idBytes) {
        if (m_cursor == m_end)
            return false;
        ++m_cursor;
        Reject("a token is cut short");
    }
    const int id = idBytes[0] | (idBytes[1] << 8);
    CToken& token = m_token;
    switch (id) {
    case kTokenNumber:
        token.SetInt(static_cast<int>(TakeUint32()));
        break;
    case kTokenDecimal:
        ReadDecimal();
        break;
    case kTokenBool: {
        const unsigned char value = *TakePayload(1, scratch);
        if (value > 1)
            Reject("a yes/no value is " + CString::FromInt(value));
        token.SetBool(value == 1);
        break;
    }
    case kTokenString:
        ReadString();
        break;
    case kTokenUnsigned:
        token.SetUnsigned(TakeUint32());
        token.type = kTokenNumber;
        break;
    default:
        if (!TakeRecordText(id))
            token.SetKeyword(id, KnownIdText(id));
    }
    return true;
}

// Written as CString::FromFloat writes it, straight into the token.
void CBinaryLexer::ReadDecimal()
{
    const std::uint32_t bits = TakeUint32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value))
        Reject("a decimal is no number");
    const int length = FormatFloatGeneral(value, 6, m_token.text, sizeof m_token.text);
    m_token.type = kTokenDecimal;
    m_token.length = std::min(length, CToken::kMaxTextLength);
}

void CBinaryLexer::ReadString()
{
    unsigned char scratch[2];
    const unsigned char* lengthBytes = TakePayload(2, scratch);
    const int length = lengthBytes[0] | (lengthBytes[1] << 8);
    if (length > CToken::kMaxTextLength)
        Reject("a string of " + CString::FromInt(length) + " bytes");
    if (length == 0) {
        m_token.SetText(kTokenString, "", 0);
        return;
    }
    const unsigned char* bytes = TakePayload(length, reinterpret_cast<unsigned char*>(m_token.text));
    m_token.SetText(kTokenString, reinterpret_cast<const char*>(bytes), length);
}
