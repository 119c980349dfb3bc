/*
 * Computes both sides of the login proof with the same static functions. A client object derives
 * its key once, then uses GetLoginPassword, BeginSession and NextRequestProof in that order; the
 * side that holds only the verifier uses OpenLoginProof, MakeSessionKey and IsRequestProof. The
 * sides agree only when names, challenge, request number and type are the same byte for byte,
 * because each is hashed.
 */
#include "morvanelib/lobby/lobbycredentials.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sha256.h"
#include "morvanelib/lobby/md5.h"

namespace {

constexpr char kVerifierPrefix[] = "$v1$";

using CValue = CLobbyCredentials::CValue;

// The caller must supply at least 16 bytes. HMAC-SHA-256 and SHA-256 both give 32, of which the
// first half is kept.
CValue Cut(const unsigned char* bytes)
{
    CValue value;
    std::memcpy(value.data(), bytes, value.size());
    return value;
}

// The key must point to 16 bytes. The init, update and final calls are used because they accept a
// key length, while the one-call form expects a 32-byte key.
CValue Hmac(const unsigned char* key, const std::vector<unsigned char>& message)
{
    // The key is shorter than a block, so HMAC pads it as the standard says.
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, key, CLobbyCredentials::kValueSize);
    crypto_auth_hmacsha256_update(&state, message.data(), message.size());
    unsigned char out[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_final(&state, out);
    return Cut(out);
}

CValue Sha256(const unsigned char* bytes, size_t length)
{
    return Cut(ComputeSha256(bytes, length).data());
}

// Adds the bare characters without terminator or length, so a caller that joins two texts has to
// separate them itself.
void Append(std::vector<unsigned char>& bytes, const CString& text)
{
    bytes.insert(bytes.end(), text.GetCharPtr(), text.GetCharPtr() + text.GetLength());
}

// Writes the most significant byte first whatever the machine's byte order: 258 becomes 00 00 01
// 02.
void AppendNumber(std::vector<unsigned char>& bytes, unsigned int number)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(number >> shift));
}

// The challenge has a fixed 16 bytes, so the name can follow it without a separator.
CValue LoginPad(const CValue& verifier, const CLobbyCredentials::CChallenge& challenge, const CString& name)
{
    std::vector<unsigned char> message(challenge.begin(), challenge.end());
    Append(message, name);
    return Hmac(verifier.data(), message);
}

CValue Xor(const CValue& a, const CValue& b)
{
    CValue result;
    for (size_t index = 0; index < result.size(); ++index)
        result[index] = a[index] ^ b[index];
    return result;
}

// The static local makes sodium_init run once, on the first call, even when several threads arrive
// together.
void InitSodium()
{
    static const bool ready = sodium_init() >= 0;
    (void)ready;
}

} // namespace

// The verifier is built from m_clientKey, which works because the class declares the key before
// the verifier; swapping the members would hash a key not yet set.
CLobbyCredentials::CLobbyCredentials(const CString& serverName, const CString& user, const CString& password,
                                     int cost)
    : m_user(user), m_clientKey(DeriveClientKey(serverName, user, GetMD5HexDigest(password), cost)),
      m_verifier(MakeVerifier(m_clientKey))
{
}

CString CLobbyCredentials::GetLoginPassword(const CChallenge& challenge) const
{
    return MakeLoginProof(m_clientKey, m_verifier, challenge, m_user);
}

void CLobbyCredentials::BeginSession(const CChallenge& challenge)
{
    m_sessionKey = MakeSessionKey(m_clientKey, challenge);
    m_requestNumber = 0;
}

// Each call uses up a number, so a proof that is made but not sent leaves a gap the checking side
// has to match.
CString CLobbyCredentials::NextRequestProof(int type)
{
    return MakeRequestProof(m_sessionKey, ++m_requestNumber, type);
}

CValue CLobbyCredentials::DeriveClientKey(const CString& serverName, const CString& user, const CString& digest,
                                          int cost)
{
    InitSodium();
    std::vector<unsigned char> saltSource;
    Append(saltSource, serverName);
    // The zero byte keeps name pairs apart: without it, "ab" with "c" and "a" with "bc" would give
    // the same salt.
    saltSource.push_back(0);
    Append(saltSource, user);
    const CValue salt = Sha256(saltSource.data(), saltSource.size());
    static_assert(crypto_pwhash_SALTBYTES == kValueSize);
    // The cost is an exponent for Argon2's memory: 3 gives 1024 << 3, or 8 KiB, the least
    // libsodium accepts, and 18 gives 256 MiB.
    const int clamped = std::clamp(cost, kMinCost, kMaxCost);
    unsigned char key[kValueSize];
    // A key left at any fixed value would let every password of every user
    // through, so a failed derivation (out of memory at a high cost) fails
    // the login or the account instead.
    if (crypto_pwhash(key, sizeof key, digest.GetCharPtr(), digest.GetLength(), salt.data(),
                      crypto_pwhash_OPSLIMIT_INTERACTIVE, size_t(1024) << clamped, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw CException(__LINE__, __FILE__, "The login key of " + user + " could not be derived");
    std::vector<unsigned char> label;
    Append(label, "client");
    const CValue clientKey = Hmac(key, label);
    // Unlike a plain memset, sodium_memzero is not optimized away, so the derived key does not
    // stay on the stack.
    sodium_memzero(key, sizeof key);
    return clientKey;
}

CValue CLobbyCredentials::MakeVerifier(const CValue& clientKey)
{
    return Sha256(clientKey.data(), clientKey.size());
}

CString CLobbyCredentials::MakeLoginProof(const CValue& clientKey, const CValue& verifier,
                                          const CChallenge& challenge, const CString& name)
{
    return ToHex(Xor(clientKey, LoginPad(verifier, challenge, name)));
}

// Applying the same pad again undoes the XOR: a key byte 0x55 under pad 0x0F travels as 0x5A and
// comes back as 0x55. A different challenge, name or verifier yields other bytes, which the hash
// check below rejects.
std::optional<CValue> CLobbyCredentials::OpenLoginProof(const CString& proof, const CValue& verifier,
                                                        const CChallenge& challenge, const CString& name)
{
    CValue hidden;
    if (!FromHex(proof, hidden))
        return std::nullopt;
    const CValue clientKey = Xor(hidden, LoginPad(verifier, challenge, name));
    const CValue check = MakeVerifier(clientKey);
    if (sodium_memcmp(check.data(), verifier.data(), kValueSize) != 0)
        return std::nullopt;
    return clientKey;
}

CValue CLobbyCredentials::MakeSessionKey(const CValue& clientKey, const CChallenge& challenge)
{
    return Hmac(clientKey.data(), std::vector<unsigned char>(challenge.begin(), challenge.end()));
}

// Both numbers take four bytes, so the message needs no separator: request 1 of type 239 is 00 00
// 00 01 00 00 00 EF.
CString CLobbyCredentials::MakeRequestProof(const CValue& sessionKey, unsigned int number, int type)
{
    std::vector<unsigned char> message;
    AppendNumber(message, number);
    AppendNumber(message, static_cast<unsigned int>(type));
    return ToHex(Hmac(sessionKey.data(), message));
}

bool CLobbyCredentials::IsRequestProof(const CString& proof, const CValue& sessionKey, unsigned int number,
                                       int type)
{
    CValue given;
    if (!FromHex(proof, given))
        return false;
    const CString expectedText = MakeRequestProof(sessionKey, number, type);
    // Comparing bytes instead of text lets a proof in upper-case hex match too.
    CValue expected;
    FromHex(expectedText, expected);
    return sodium_memcmp(given.data(), expected.data(), kValueSize) == 0;
}

CString CLobbyCredentials::ToHex(const CValue& value)
{
    // The extra character holds the terminator that sodium_bin2hex writes.
    char text[kValueSize * 2 + 1];
    sodium_bin2hex(text, sizeof text, value.data(), value.size());
    return CString(text);
}

// Accepts exactly 32 hex characters. On false the value may be partly overwritten and must not be
// used.
bool CLobbyCredentials::FromHex(const CString& text, CValue& value)
{
    size_t length = 0;
    return text.GetLength() == kValueSize * 2 &&
           sodium_hex2bin(value.data(), value.size(), text.GetCharPtr(), text.GetLength(), nullptr, &length,
                          nullptr) == 0 &&
           length == value.size();
}

CString CLobbyCredentials::ToStoredVerifier(const CValue& verifier)
{
    return kVerifierPrefix + ToHex(verifier);
}

bool CLobbyCredentials::FromStoredVerifier(const CString& column, CValue& verifier)
{
    // sizeof counts the terminating zero, hence the subtraction: the prefix is 4 characters and a
    // whole stored verifier 36.
    const int prefixLength = static_cast<int>(sizeof kVerifierPrefix) - 1;
    return column.Mid(0, prefixLength) == kVerifierPrefix &&
           FromHex(column.Mid(prefixLength, column.GetLength()), verifier);
}
