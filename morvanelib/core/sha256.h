#pragma once

#include <array>
#include <cstddef>

#include "morvanelib/core/string.h"

using CSha256Digest = std::array<unsigned char, 32>;

// libsodium's SHA-256: the one digest the program uses, for lobby logins and
// for telling saved games apart.
CSha256Digest ComputeSha256(const unsigned char* bytes, std::size_t length);

// The digest as 64 lower-case hex characters.
CString ComputeSha256Hex(const unsigned char* bytes, std::size_t length);

// 64 hex characters, as a digest is written.
bool IsSha256Hex(const CString& text);
