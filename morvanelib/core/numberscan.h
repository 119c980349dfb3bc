#pragma once

#include <cstdint>

// Number readers of the C runtime the game's files assume (32-bit long, no
// hexadecimal floats, no "inf" or "nan"), the same in every locale.

// strtol in base 10, clamped to the 32-bit range; 0 without a number.
int ReadDecimalInt(const char* text);

// atof; false and 0 when the text does not begin with a decimal number.
bool ReadDecimalDouble(const char* text, double& value);

// The scanf conversions %i (base 0: "0x" hexadecimal, leading 0 octal), %u
// (base 10) and %x (base 16), wrapping modulo 2^32. False when the text,
// after white space, does not begin with such a number, and then leaves
// the value as it was.
bool ScanInteger(const char* text, int base, std::uint32_t& value);

// %i held to the 32-bit signed range; `clamped` tells whether the number
// lay outside it. False as ScanInteger is, leaving both as they were.
bool ScanClampedInteger(const char* text, int& value, bool& clamped);
