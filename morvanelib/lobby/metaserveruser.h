#pragma once

#include <memory>

#include "morvanelib/core/string.h"
#include "morvanelib/lobby/lobbycredentials.h"

class CCommand;
class CMetaserverChannel;
class CMetaserverGame;

// A user logged in to the lobby server, owned by the application's user
// tables. It holds no password: only the key of its login, from which each
// of its requests must bring the next proof, and the peer it logged in from.
class CMetaserverUser
{
public:
    CMetaserverUser(const CString& name, const CLobbyCredentials::CValue& sessionKey, int userId,
                    unsigned int address, unsigned short port);
    CMetaserverUser(const CMetaserverUser&) = delete;
    CMetaserverUser& operator=(const CMetaserverUser&) = delete;
    // Leaves its channel and its game and clears up its games' rows.
    ~CMetaserverUser();

    const CString& GetName() const { return m_name; }
    int GetId() const { return m_userId; }
    unsigned int GetAddress() const { return m_address; }
    unsigned short GetPort() const { return m_port; }
    bool IsFromPeer(unsigned int address, unsigned short port) const;
    // What the login answered: 1 staff, 2 administrator, else 0.
    int GetUserType() const { return m_userType; }
    void SetUserType(int type) { m_userType = type; }

    // True, and counted, when the proof is the next one of this login for a
    // message of that type sent from the login's peer.
    bool AcceptRequestProof(const CString& proof, int type, unsigned int address, unsigned short port);

    int GetIdleCounter() const { return m_idleCounter; }
    void SetIdleCounter(int counter) { m_idleCounter = counter; }

    CMetaserverChannel* GetChannel() const { return m_channel; }
    // Joins the channel; a wrong password is answered to the user.
    bool JoinChannel(CMetaserverChannel& channel, const CString& password);
    // A chat line for the current channel, or a slash command.
    void HandleChatText(const CString& text);
    void JoinGame(CMetaserverGame& game);
    void LeaveGame(CMetaserverGame& game);
    CMetaserverGame* GetGame() const { return m_game; }
    void SetGame(CMetaserverGame* game) { m_game = game; }

    // Sends a message to this user's peer through the server's session.
    void Post(std::unique_ptr<CCommand> message) const;
    // A system line in the user's chat window.
    void PostSystemLine(const CString& text) const;

private:
    void CleanUpGames() const;
    void JoinChannelByCommand(const CString& channelName, const CString& password);

    CString m_name;
    CLobbyCredentials::CValue m_sessionKey;
    unsigned int m_requestNumber = 0;
    int m_userId;
    unsigned int m_address;
    unsigned short m_port;
    int m_userType = 0;
    int m_idleCounter = 0;
    CMetaserverChannel* m_channel = nullptr;
    CMetaserverGame* m_game = nullptr;
};
