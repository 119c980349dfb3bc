#pragma once

#include <vector>

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/referenceobject.h"

class CChatLine;
class CMetaserverChannel;
class CMetaserverGame;
class CMetaserverUserInfo;

// The screen objects that take the lobby server's answers on a client. Each
// registers under its interface's fixed id while it lives (the login
// handler under an id of its own, which its request names); an answer finds
// it there when it runs and hands it the message's content for the call.

class TLoginInterface : public CReferenceObject
{
public:
    using CReferenceObject::CReferenceObject;
    virtual void OnLoginResponse(int loginResult, unsigned int user, int type) = 0;
};

class TChannelHandlerInterface : public CReferenceObject
{
public:
    static constexpr CID kID{28, 29};
    using CReferenceObject::CReferenceObject;
    virtual void OnChannelList(const std::vector<CMetaserverChannel*>& channels) = 0;
    virtual void OnChannelUserList(const CArray<CString>& users, const CString& channel) = 0;
    virtual void OnChatUsersChange(const CString& user, const CString& channel, bool joined) = 0;
};

class CMessageHandlerInterface : public CReferenceObject
{
public:
    static constexpr CID kID{27, 28};
    using CReferenceObject::CReferenceObject;
    virtual void OnChatMessage(const CChatLine& line, bool flag) = 0;
};

class CGameHandlerInterface : public CReferenceObject
{
public:
    static constexpr CID kID{28, 30};
    using CReferenceObject::CReferenceObject;
    virtual void OnGameList(const std::vector<CMetaserverGame*>& games) = 0;
};

class CGameLaunchInterface : public CReferenceObject
{
public:
    static constexpr CID kID{28, 31};
    using CReferenceObject::CReferenceObject;
    virtual void OnAnnounceDone(const CMetaserverGame& game) = 0;
    // The server's answer to a join: the game with its host's address, or
    // null when it refused.
    virtual void OnGameJoined(const CMetaserverGame*) {}
};

class CLobbyInterface : public CReferenceObject
{
public:
    static constexpr CID kID{28, 32};
    using CReferenceObject::CReferenceObject;
    virtual void OnGameLaunched() = 0;
};

class CServerInterface : public CReferenceObject
{
public:
    static constexpr CID kID{28, 34};
    using CReferenceObject::CReferenceObject;
    virtual void OnNotConnected() = 0;
    virtual void OnMotd(const CString& text) = 0;
};

// The three observers below have no screen in this program; answers for
// them find none and are skipped.
class CLobbyUserListObserver : public CReferenceObject
{
public:
    static constexpr CID kID{28, 33};
    using CReferenceObject::CReferenceObject;
    virtual void OnUserList(const std::vector<CMetaserverUserInfo>& users) = 0;
    virtual void OnFoundUser(const CMetaserverUserInfo& user) = 0;
};

class CLobbyOwnGamesObserver : public CReferenceObject
{
public:
    static constexpr CID kID{28, 35};
    using CReferenceObject::CReferenceObject;
    virtual void OnGameList(const std::vector<CMetaserverGame*>& games) = 0;
    virtual void OnOwnGameStarted(const CMetaserverGame& game) = 0;
};

class CLobbyStoredGamesObserver : public CReferenceObject
{
public:
    static constexpr CID kID{28, 36};
    using CReferenceObject::CReferenceObject;
    virtual void OnUserList(const std::vector<CMetaserverUserInfo>& users) = 0;
    virtual void OnFoundUser(const CMetaserverUserInfo& user) = 0;
    virtual void OnGameList(const std::vector<CMetaserverGame*>& games) = 0;
    virtual void OnSentGame(const CMetaserverGame& game) = 0;
};

// The object registered under the id when it implements the interface.
template <class TInterface>
TInterface* FindLobbyObserver(const CID& id)
{
    return dynamic_cast<TInterface*>(LookupPersistentObject(id));
}
