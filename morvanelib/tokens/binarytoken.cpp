/*
 * Encodes one token at a time into a buffer the caller supplies and answers the number of bytes
 * written. EncodeBinaryToken picks the payload by token type, passing 32-bit values to
 * EncodeBinaryWord and yes/no values to EncodeBinaryBool, which callers holding a bare value can
 * use without a token. No state is kept between calls.
 */
#include "morvanelib/tokens/binarytoken.h"

#include <cstdint>
#include <cstring>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/numberscan.h"

namespace {

void PutUint16(unsigned char* out, std::uint16_t value)
{
    // Shifts fix the byte order whatever the machine's own: 0x1234 goes out as 34 12.
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
}

void PutUint32(unsigned char* out, std::uint32_t value)
{
    for (int index = 0; index < 4; ++index)
        out[index] = static_cast<unsigned char>(value >> (8 * index));
}

std::uint32_t UnsignedValue(const CToken& token)
{
    std::uint32_t value = 0;
    ScanInteger(token.text, 10, value);
    return value;
}

} // namespace

std::uint32_t EncodeDecimalBits(CFixedPoint value)
{
    // The raw value counts thousandths, so 1500 becomes 1.5f and the bits 0x3FC00000. The division
    // is done in double and rounded to float once.
    const float number = static_cast<float>(value.GetRaw() / 1000.0);
    std::uint32_t bits;
    std::memcpy(&bits, &number, sizeof bits);
    return bits;
}

int EncodeBinaryBool(bool value, unsigned char (&out)[kMaxBinaryTokenSize])
{
    PutUint16(out, kTokenBool);
    out[2] = value ? 1 : 0;
    return 3;
}

int EncodeBinaryWord(int code, std::uint32_t bits, unsigned char (&out)[kMaxBinaryTokenSize])
{
    PutUint16(out, static_cast<std::uint16_t>(code));
    PutUint32(out + 2, bits);
    return 6;
}

int EncodeBinaryToken(const CToken& token, unsigned char (&out)[kMaxBinaryTokenSize])
{
    switch (token.type) {
    case kTokenLineBreak:
    case kTokenIndent:
    case kTokenSpace:
        return 0;
    case kTokenNumber:
        return EncodeBinaryWord(kTokenNumber, static_cast<std::uint32_t>(token.GetInt()), out);
    case kTokenDecimal:
        return EncodeBinaryWord(kTokenDecimal, EncodeDecimalBits(token.GetFixedPoint()), out);
    case kTokenBool:
        return EncodeBinaryBool(std::strcmp(token.text, "yes") == 0, out);
    case kTokenString: {
        // The bound keeps the four header bytes and the text within out. No NUL is written: "abc"
        // has length 3 and takes 7 bytes.
        const int length = static_cast<int>(strnlen(token.text, CToken::kMaxTextLength));
        PutUint16(out, kTokenString);
        PutUint16(out + 2, static_cast<std::uint16_t>(length));
        std::memcpy(out + 4, token.text, length);
        return 4 + length;
    }
    case kTokenUnsigned:
        return EncodeBinaryWord(kTokenUnsigned, UnsignedValue(token), out);
    default:
        // Any other type is its id alone, cut to 16 bits.
        PutUint16(out, static_cast<std::uint16_t>(token.type));
        return 2;
    }
}
