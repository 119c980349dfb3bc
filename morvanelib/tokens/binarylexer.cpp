#include "morvanelib/tokens/binarylexer.h"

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

void ReadPayload(CAbstractStream& source, void* destination, int count)
{
    if (!source.Read(destination, count))
        Reject("a token is cut short");
}

std::uint32_t ReadUint32(CAbstractStream& source)
{
    unsigned char bytes[4];
    ReadPayload(source, bytes, 4);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t ReadUint16(CAbstractStream& source)
{
    unsigned char bytes[2];
    ReadPayload(source, bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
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

bool CBinaryLexer::ReadToken()
{
    CAbstractStream& source = *m_source;
    if (!source.IsGood())
        return false;
    unsigned char idBytes[2];
    if (!source.Read(idBytes, 2)) {
        // A single byte left over is half an id, not the end of the data.
        source.ReadChar();
        if (source.IsGood())
            Reject("a token is cut short");
        return false;
    }
    const int id = idBytes[0] | (idBytes[1] << 8);
    CToken& token = m_token;
    switch (id) {
    case kTokenNumber:
        token.SetInt(static_cast<int>(ReadUint32(source)));
        break;
    case kTokenDecimal: {
        const std::uint32_t bits = ReadUint32(source);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            Reject("a decimal is no number");
        token.SetKeyword(kTokenDecimal, CString::FromFloat(value));
        break;
    }
    case kTokenBool: {
        unsigned char value;
        ReadPayload(source, &value, 1);
        if (value > 1)
            Reject("a yes/no value is " + CString::FromInt(value));
        token.SetBool(value == 1);
        break;
    }
    case kTokenString: {
        const int length = ReadUint16(source);
        if (length > CToken::kMaxTextLength)
            Reject("a string of " + CString::FromInt(length) + " bytes");
        if (length > 0)
            ReadPayload(source, token.text, length);
        token.text[length] = '\0';
        token.type = kTokenString;
        break;
    }
    case kTokenUnsigned:
        token.SetUnsigned(ReadUint32(source));
        token.type = kTokenNumber;
        break;
    default:
        token.SetKeyword(id, KnownIdText(id));
    }
    return true;
}
