#pragma once

#include "morvanelib/core/string.h"

class CMetaserverCommand;
class CMetaserverUser;

// The login results the client knows.
enum ELobbyLoginResult
{
    kLobbyLoginFailed = 0,
    kLobbyLoginAccepted = 1,
    kLobbyLoginBadPassword = 2,
    kLobbyLoginBadName = 3,
    kLobbyLoginBanned = 5,
    kLobbyLoginAlreadyIn = 6,
};

// Checks a login: proof is the login request's password, made for the
// challenge the peer at address and port was sent last, which this uses up.
// On success the user is logged in and userId holds its id; otherwise
// userId is 0. A name already logged in elsewhere answers 6 unless the proof
// is good, which ends the older login.
int CheckLobbyLogin(const CString& name, const CString& proof, int& userId, unsigned int address,
                    unsigned short port);

// The logged-in user who sent the request with the next proof of its login,
// from the peer it logged in from; null otherwise. A wrong proof for a
// logged-in name is answered notconnected; an unknown name gets no answer.
CMetaserverUser* VerifyLobbyRequest(const CMetaserverCommand& request);

// The stored form of a new account's password, for the server's name and
// the given cost.
CString MakeStoredLobbyPassword(const CString& user, const CString& password, int cost);
