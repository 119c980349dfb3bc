#include "morvanelib/tokens/binarylexer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/abstractstream.h"
#include "morvanelib/tokens/keywordregistry.h"

namespace {

[[noreturn]] void Reject(const CString& reason)
{
    throw CFileException(__LINE__, __FILE__, "Malformed binary tokens: " + reason);
}

// The text of an id without payload: punctuation or a keyword. The other
// lexical codes are never written, and ids past the registry name nothing.
// The registry's own text, so that no token costs an allocation.
const CString& KnownIdText(int id)
{
    switch (id) {
    case kTokenEquals:
    case kTokenOpenBrace:
    case kTokenCloseBrace:
    case kTokenOpenParenthesis:
    case kTokenCloseParenthesis:
    case kTokenComma:
    case kTokenId:
        return GetKeywordText(id);
    default:
        break;
    }
    if (id <= kTokenUnsigned || GetKeywordText(id).IsEmpty())
        Reject("unknown token id " + CString::FromInt(id));
    return GetKeywordText(id);
}

} // namespace

CBinaryLexer::CBinaryLexer(CAbstractStream* source) : CLexer(source)
{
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

bool CBinaryLexer::Take(void* destination, int count)
{
    if (m_end - m_cursor < count)
        return TakeAcrossBlocks(static_cast<unsigned char*>(destination), count);
    std::memcpy(destination, m_cursor, count);
    m_cursor += count;
    return true;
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

void CBinaryLexer::TakePayload(void* destination, int count)
{
    if (!Take(destination, count))
        Reject("a token is cut short");
}

std::uint32_t CBinaryLexer::TakeUint32()
{
    unsigned char bytes[4];
    TakePayload(bytes, 4);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t CBinaryLexer::TakeUint16()
{
    unsigned char bytes[2];
    TakePayload(bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// A single byte left over is half an id, not the end of the data; it is
// taken, so that the next call reports the end.
bool CBinaryLexer::ReadToken()
{
    unsigned char idBytes[2];
    if (!Take(idBytes, 2)) {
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
    case kTokenDecimal: {
        const std::uint32_t bits = TakeUint32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            Reject("a decimal is no number");
        token.SetKeyword(kTokenDecimal, CString::FromFloat(value));
        break;
    }
    case kTokenBool: {
        unsigned char value;
        TakePayload(&value, 1);
        if (value > 1)
            Reject("a yes/no value is " + CString::FromInt(value));
        token.SetBool(value == 1);
        break;
    }
    case kTokenString: {
        const int length = TakeUint16();
        if (length > CToken::kMaxTextLength)
            Reject("a string of " + CString::FromInt(length) + " bytes");
        if (length > 0)
            TakePayload(token.text, length);
        token.text[length] = '\0';
        token.type = kTokenString;
        break;
    }
    case kTokenUnsigned:
        token.SetUnsigned(TakeUint32());
        token.type = kTokenNumber;
        break;
    default:
        token.SetKeyword(id, KnownIdText(id));
    }
    return true;
}
