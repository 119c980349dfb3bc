#include "morvanelib/core/codepage.h"

#include <cstdint>

namespace {

// The characters of the code page's bytes 0x80 to 0x9F; 0 where it has none.
constexpr char32_t kHighControlBlock[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of the character, or -1.
int ToCodePage(char32_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<int>(character);
    for (int index = 0; index < 32; ++index) {
        if (kHighControlBlock[index] == character && character != 0)
            return 0x80 + index;
    }
    return -1;
}

int GetSequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Decodes the sequence at the text; its length in bytes, 1 for a malformed
// lead byte, with the character set to an invalid value.
int Decode(const unsigned char* text, char32_t& character)
{
    const int length = GetSequenceLength(text[0]);
    if (length == 0) {
        character = 0xFFFFFFFF;
        return 1;
    }
    static constexpr unsigned char kLeadMasks[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    character = text[0] & kLeadMasks[length];
    for (int index = 1; index < length; ++index) {
        if ((text[index] & 0xC0) != 0x80) {
            character = 0xFFFFFFFF;
            return index;
        }
        character = (character << 6) | (text[index] & 0x3F);
    }
    return length;
}

} // namespace

std::string Utf8ToWindows1252(const char* text)
{
    std::string result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes != 0) {
        char32_t character = 0;
        bytes += Decode(bytes, character);
        const int converted = ToCodePage(character);
        if (converted >= 0)
            result.push_back(static_cast<char>(converted));
    }
    return result;
}
