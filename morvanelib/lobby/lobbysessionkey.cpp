/*
 * Signs a client's requests with numbered proofs and fetches the challenge that its login proof is
 * made for.
 */
#include "morvanelib/lobby/lobbysessionkey.h"

#include <algorithm>
#include <iterator>

#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/net/gameclient.h"
#include "morvanelib/net/session.h"

void CLobbySessionKey::Sign(CMetaserverCommand& request)
{
    request.SetVerifiedUser(m_user);
    // The number rises before use, so the first proof carries 1 and m_number is always the last
    // one used.
    request.SetVerifiedPassword(CLobbyCredentials::MakeRequestProof(m_key, ++m_number, request.GetType()));
}

std::optional<CLobbyCredentials::CChallenge> GetLobbyLoginChallenge(CSession& session, int& passwordCost)
{
    const auto* client = dynamic_cast<const CGameClient*>(&session.GetConnection());
    // On this path passwordCost keeps the caller's value.
    if (client == nullptr || !client->GetLoginChallenge())
        return std::nullopt;
    const CLoginChallenge& sent = *client->GetLoginChallenge();
    CLobbyCredentials::CChallenge challenge{};
    std::copy(std::begin(sent.nonce), std::end(sent.nonce), challenge.begin());
    passwordCost = sent.passwordCost;
    return challenge;
}
