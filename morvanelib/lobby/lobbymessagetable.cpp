/*
 * Maps type ids to lobby message classes. The list in CLobbyMessages feeds both the id array and
 * the factory, so a class added there shows up in both and the two cannot drift apart.
 */
#include "morvanelib/lobby/lobbymessagetable.h"

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/usermessages.h"

namespace {

// Each listed class needs a constant kType and a constructor callable without arguments.
template <class... TMessages>
struct CMessageClasses
{
    static constexpr int kTypes[] = {TMessages::kType...};

    static std::unique_ptr<CCommand> Create(int type)
    {
        // The fold below compares the id with every class in list order and does not stop at a
        // match. With no match this stays null; if two classes shared an id, the later would win.
        std::unique_ptr<CCommand> message;
        ((type == TMessages::kType ? void(message = std::make_unique<TMessages>()) : void()), ...);
        return message;
    }
};

using CLobbyMessages = CMessageClasses<
    CMetaserverRequestLogin, CMetaserverLoginResponse, CMetaserverLogout, CMetaserverChannelListReply,
    CMetaserverListRequest, CMetaserverJoinChannel, CMetaserverChatMessage, CMetaserverDistributeChat,
    CMetaserverChannelUserList, CMetaserverChatUsersChange, CMetaserverGameList, CMetaserverAnnounceGame,
    CMetaserverRemoveGame, CMetaserverJoinGame, CMetaserverAnnounceDone, CMetaserverLaunch, CMetaserverGameLaunched,
    CMetaserverInGameLogin, CMetaserverKeepAlive, CMetaserverUpdateGame, CMetaserverAllUserList, CMetaserverFindUser,
    CMetaserverFindUserResponse, CMetaserverBanUser, CMetaserverNotConnected, CMetaserverMotd,
    CMetaserverUpdateGameStatus, CMetaserverRequestStartOwn, CMetaserverStartOwn, CMetaserverChangeOwner,
    CMetaserverRequestUsersGames, CMetaserverRequestGame, CMetaserverSendGame>;

} // namespace

std::span<const int> GetLobbyMessageTypes()
{
    // The span refers to a static array, so it stays valid for callers to keep.
    return CLobbyMessages::kTypes;
}

std::unique_ptr<CCommand> CreateLobbyMessage(int type)
{
    return CLobbyMessages::Create(type);
}
