/*
 * Packs bytes three at a time into four characters of six bits, and unpacks them through a reverse
 * table built on the first decode. The padding character is the 65th entry of the alphabet, so
 * both directions treat it as the value 64. Null pointers are refused even when the count is 0.
 */
#include "morvanelib/io/base64.h"

#include <array>
#include <stdexcept>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr unsigned char kPad = 64;
constexpr unsigned char kOther = 255;

std::array<unsigned char, 256> MakeDecodeTable()
{
    std::array<unsigned char, 256> table;
    table.fill(kOther);
    for (unsigned char value = 0; value <= kPad; ++value)
        table[static_cast<unsigned char>(kAlphabet[value])] = value;
    return table;
}

void CheckPointers(const void* output, const void* input)
{
    if (output == nullptr || input == nullptr)
        throw std::runtime_error("Invalid parameter");
}

} // namespace

unsigned int Base64EncodedLength(unsigned int byteCount)
{
    // Rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
    return (byteCount + 2) / 3 * 4;
}

int Base64Encode(char* output, const unsigned char* input, unsigned int byteCount)
{
    CheckPointers(output, input);
    int written = 0;
    for (unsigned int index = 0; index < byteCount; index += 3) {
        const unsigned int count = byteCount - index < 3 ? byteCount - index : 3;
        unsigned int group = static_cast<unsigned int>(input[index]) << 16;
        if (count > 1)
            group |= static_cast<unsigned int>(input[index + 1]) << 8;
        if (count > 2)
            group |= input[index + 2];
        // One leftover byte fills two digits and two leftover bytes three; the rest become
        // padding. The byte 0x4D gives the digits 19 and 16, written TQ==.
        for (unsigned int digit = 0; digit < 4; ++digit)
            output[written++] = kAlphabet[digit <= count ? (group >> (18 - 6 * digit)) & 63 : kPad];
    }
    return written;
}

int Base64Decode(unsigned char* output, const char* input, unsigned int characterCount)
{
    static const std::array<unsigned char, 256> decode = MakeDecodeTable();
    CheckPointers(output, input);
    if (characterCount % 4 != 0)
        throw std::runtime_error("Invalid source, size is not a multiple of 4");
    auto value = [&](unsigned int index) { return decode[static_cast<unsigned char>(input[index])]; };
    int written = 0;
    for (unsigned int index = 0; index < characterCount; index += 4) {
        const unsigned int a = value(index), b = value(index + 1);
        const unsigned int c = value(index + 2), d = value(index + 3);
        unsigned char* bytes = output + index / 4 * 3;
        // The masks and narrowing casts drop the one bit of a padding value, so padding adds only
        // zero bits: TQ== yields 0x4D, 0, 0 and counts as one byte.
        bytes[0] = static_cast<unsigned char>((a << 2) | ((b >> 4) & 3));
        bytes[1] = static_cast<unsigned char>((b << 4) | ((c >> 2) & 15));
        bytes[2] = static_cast<unsigned char>((c << 6) | (d & 63));
        // Padding is counted in every group, not only in the last.
        written += 3 - (d == kPad ? 1 : 0) - (d == kPad && c == kPad ? 1 : 0);
    }
    return written;
}
