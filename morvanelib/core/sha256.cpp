/*
 * Hashes a byte range in one libsodium call and gives the digest raw or as hex text, with a
 * matching test for text of that form.
 */
#include "morvanelib/core/sha256.h"

#include <sodium.h>

#include <cctype>

CSha256Digest ComputeSha256(const unsigned char* bytes, std::size_t length)
{
    static_assert(crypto_hash_sha256_BYTES == std::tuple_size<CSha256Digest>::value);
    CSha256Digest digest;
    crypto_hash_sha256(digest.data(), bytes, length);
    return digest;
}

CString ComputeSha256Hex(const unsigned char* bytes, std::size_t length)
{
    const CSha256Digest digest = ComputeSha256(bytes, length);
    // Two characters a byte plus the terminator that sodium_bin2hex writes: 65.
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest.data(), digest.size());
    return CString(hex);
}

bool IsSha256Hex(const CString& text)
{
    if (text.GetLength() != 2 * crypto_hash_sha256_BYTES)
        return false;
    // Upper-case digits pass too, though ComputeSha256Hex writes lower case.
    for (int index = 0; index < text.GetLength(); ++index) {
        if (std::isxdigit(static_cast<unsigned char>(text.GetAt(index))) == 0)
            return false;
    }
    return true;
}
