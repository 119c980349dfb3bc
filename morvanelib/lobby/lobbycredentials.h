#pragma once

#include <array>
#include <optional>

#include "morvanelib/core/string.h"

// The lobby's login proofs. From the digest D of the password a client
// derives K = argon2id(D, SHA-256(server name, user)) at the server's cost
// and its key C = HMAC-SHA-256(K, "client"); the server keeps only the
// verifier V = SHA-256(C). A login sends C hidden under HMAC(V, challenge,
// name), which only the holder of V can open and which serves one challenge;
// the login's session key S = HMAC(C, challenge) then proves each later
// request n as HMAC(S, n, type). Every value is cut to 16 bytes and travels
// as 32 hex characters.
class CLobbyCredentials
{
public:
    static constexpr int kValueSize = 16;
    static constexpr int kChallengeSize = 16;
    static constexpr int kMinCost = 3;
    static constexpr int kMaxCost = 18;
    using CValue = std::array<unsigned char, kValueSize>;
    using CChallenge = std::array<unsigned char, kChallengeSize>;

    // The client's side, from the password as typed; throws as
    // DeriveClientKey does.
    CLobbyCredentials(const CString& serverName, const CString& user, const CString& password, int cost);

    const CValue& GetVerifier() const { return m_verifier; }
    // The login request's password for this challenge.
    CString GetLoginPassword(const CChallenge& challenge) const;
    // After a good login: the session key of that challenge, numbering
    // requests from 1.
    void BeginSession(const CChallenge& challenge);
    // The verifiedpass of the next request of that message type.
    CString NextRequestProof(int type);
    // The session key of a good login for that challenge.
    CValue MakeSessionKey(const CChallenge& challenge) const { return MakeSessionKey(m_clientKey, challenge); }

    // C from a password digest D; the cost is clamped to its range. Throws a
    // CException when the derivation fails.
    static CValue DeriveClientKey(const CString& serverName, const CString& user, const CString& digest, int cost);
    static CValue MakeVerifier(const CValue& clientKey);
    static CString MakeLoginProof(const CValue& clientKey, const CValue& verifier, const CChallenge& challenge,
                                  const CString& name);
    // C when the proof opens to a key whose SHA-256 is the verifier.
    static std::optional<CValue> OpenLoginProof(const CString& proof, const CValue& verifier,
                                                const CChallenge& challenge, const CString& name);
    static CValue MakeSessionKey(const CValue& clientKey, const CChallenge& challenge);
    static CString MakeRequestProof(const CValue& sessionKey, unsigned int number, int type);
    // Compares in constant time.
    static bool IsRequestProof(const CString& proof, const CValue& sessionKey, unsigned int number, int type);

    static CString ToHex(const CValue& value);
    static bool FromHex(const CString& text, CValue& value);
    // The password column's form of a verifier, apart from any clear
    // password or digest an older row holds.
    static CString ToStoredVerifier(const CValue& verifier);
    static bool FromStoredVerifier(const CString& column, CValue& verifier);

private:
    CString m_user;
    CValue m_clientKey{};
    CValue m_verifier{};
    CValue m_sessionKey{};
    unsigned int m_requestNumber = 0;
};
