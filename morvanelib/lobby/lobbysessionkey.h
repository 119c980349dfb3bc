#pragma once

#include <optional>

#include "morvanelib/core/string.h"
#include "morvanelib/lobby/lobbycredentials.h"

class CMetaserverCommand;
class CSession;

// What a logged-in lobby client keeps of its login: its name, the session key
// and the number of its last request. Each request is signed with the next
// proof, so requests must go out in the order they are signed.
class CLobbySessionKey
{
public:
    CLobbySessionKey() = default;
    CLobbySessionKey(const CString& user, const CLobbyCredentials::CValue& key) : m_user(user), m_key(key) {}

    // Names the user as the sender and adds the next proof.
    void Sign(CMetaserverCommand& request);
    const CString& GetUser() const { return m_user; }
    unsigned int GetRequestNumber() const { return m_number; }

private:
    CString m_user;
    CLobbyCredentials::CValue m_key{};
    unsigned int m_number = 0;
};

// The challenge the lobby host sent the client session last, for the login
// proof; none before one came, or for a session that is not a client.
std::optional<CLobbyCredentials::CChallenge> GetLobbyLoginChallenge(CSession& session, int& passwordCost);
