#pragma once

#include <optional>

#include "morvanelib/lobby/lobbycredentials.h"

// Where the server finds the login challenge a peer was sent. A challenge
// serves one login attempt: taking it sends the peer a fresh one.
class TLoginChallengeSource
{
public:
    virtual ~TLoginChallengeSource() = default;
    virtual std::optional<CLobbyCredentials::CChallenge> TakeLoginChallenge(unsigned int address,
                                                                            unsigned short port) = 0;
};
