#pragma once

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/token.h"

// The binary token form: a 2-byte little-endian id, then for value tokens a
// typed payload. Layout tokens have no binary form at all.

// The id, a string's 2-byte length and its longest text.
constexpr int kMaxBinaryTokenSize = 2 + 2 + CToken::kMaxTextLength;

// Writes the token's bytes into out and answers their count (0 for layout).
int EncodeBinaryToken(const CToken& token, unsigned char (&out)[kMaxBinaryTokenSize]);

// The bytes of a token whose payload is 32 bits (a number, a decimal as its
// float's bits, an unsigned number), made straight from those bits; answers
// their count.
int EncodeBinaryWord(int code, std::uint32_t bits, unsigned char (&out)[kMaxBinaryTokenSize]);

// A decimal's payload: the float of its value, cut to three decimals.
std::uint32_t EncodeDecimalBits(CFixedPoint value);

int EncodeBinaryBool(bool value, unsigned char (&out)[kMaxBinaryTokenSize]);
