#pragma once

// Inline colour codes of player-facing texts: the section sign 0xA7 of the
// single-byte encoding followed by a letter.
inline constexpr char kColourGood[] = "\xA7G";
inline constexpr char kColourBad[] = "\xA7R";
inline constexpr char kColourNeutral[] = "\xA7Y";
inline constexpr char kColourEnd[] = "\xA7W";

// The colour of a value by its sign: for a quantity whose positive values are
// good, above zero is good and below is bad; otherwise the reverse. Zero is
// neutral.
inline const char* GetSignColour(int sign, bool positiveIsGood)
{
    if (sign == 0)
        return kColourNeutral;
    return (sign > 0) == positiveIsGood ? kColourGood : kColourBad;
}
