#pragma once

#include "morvanelib/tokens/token.h"

// The binary token form: a 2-byte little-endian id, then for value tokens a
// typed payload. Layout tokens have no binary form at all.

// The id, a string's 2-byte length and its longest text.
constexpr int kMaxBinaryTokenSize = 2 + 2 + CToken::kMaxTextLength;

// Writes the token's bytes into out and answers their count (0 for layout).
int EncodeBinaryToken(const CToken& token, unsigned char (&out)[kMaxBinaryTokenSize]);
