// The server's handling of the lobby requests about logins, keeping alive,
// channels, chat and joining games. Each request acts only for the user
// its sender logged in as.
#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbyhandlerhelpers.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/lobbytables.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

// The user a request names by id or name must be the one who sent it.
bool IsSender(const CMetaserverUser& sender, const CMetaserverUser* named, const CCommand& request)
{
    // Both are pointers into the application's users, so comparing addresses is enough. An id or
    // name that finds nobody gives null and is refused like a foreign one.
    if (named == &sender)
        return true;
    Log(__LINE__) << "Refused a request of " << request.GetType() << " from " << sender.GetName()
                  << ": it names another user\n";
    return false;
}

// Maps the type column to the number the rest of the server tests. A missing row, another text or
// a failed query all give 0, so an error can only take rights away.
int GetLoginUserType(int userId)
{
    try {
        const CQueryResult result = ExecuteLobbyStatement(
            CLobbyStatement("SELECT type FROM " + GetLobbyUserTable() + " WHERE id = ?;").Number(userId));
        const CString type = result.GetCell(0, 0);
        return type == "admin" ? 2 : type == "ostrelle" ? 1 : 0;
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Error: failed to get usertype for user id: " << userId << "\n";
        return 0;
    }
}

// Raises the login count by reading it and writing it back plus one: a stored 4 becomes 5. A user
// without a row in the game's table is not counted, and a failure is only logged, so the accepted
// login stands.
void CountLogin(int userId)
{
    const CString table = GetLobbyGameUserTable();
    try {
        const CQueryResult result = ExecuteLobbyStatement(
            CLobbyStatement("SELECT loggedin FROM " + table + " WHERE id = ?;").Number(userId));
        if (result.IsEmpty())
            return;
        ExecuteLobbyStatement(CLobbyStatement("UPDATE " + table + " SET loggedin=? WHERE id = ?;")
                                  .Number(result.GetCell(0, 0).ToInt() + 1)
                                  .Number(userId));
    } catch (const CDatabaseException& exception) {
        Log(__LINE__) << "Executing exception: " << exception.GetText() << "\n";
    }
}

} // namespace

void CMetaserverRequestLogin::Execute()
{
    // Only a lobby server answers logins.
    CMetaserverApplication* application = CMetaserverApplication::Get();
    if (application == nullptr)
        return;
    const unsigned int address = GetTargetAddress();
    const unsigned short port = GetTargetPort();
    int userId = 0;
    // Starts as failed; only the answer of the login check replaces it.
    int result = kLobbyLoginFailed;
    int type = 0;
    {
        // One commit for the login's statements; the answer follows it. A
        // login writes only its mark, which a restart clears, its login
        // count and a verifier that the next login would write again, so
        // its commit need not wait for the disk.
        const CLobbyTransaction transaction(ELobbyCommit::Deferred);
        result = CheckLobbyLogin(name, password, userId, address, port);
        type = GetLoginUserType(userId);
        if (result == kLobbyLoginAccepted) {
            // Relies on an accepted login having entered the user in the application's tables,
            // because the pointer is used without a test. The type has to be stored here, as later
            // staff checks read it from the user object and not from the database.
            application->FindUserById(userId)->SetUserType(type);
            CountLogin(userId);
        }
    }
    PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverLoginResponse>(
                                          result, loginClient, address, port, static_cast<unsigned int>(userId),
                                          type));
    // Only an accepted user gets the message of the day, posted behind the login answer.
    if (result == kLobbyLoginAccepted)
        PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverMotd>(application->GetMotd(), address, port));
}

void CMetaserverLogout::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    // The request names the user by text, so the name is first turned into an id and then into a
    // logged-in user, which must be the sender. Naming somebody else logs nobody out.
    const CQueryResult result = ExecuteLobbyStatement(
        CLobbyStatement("SELECT id FROM " + GetLobbyUserTable() + " WHERE username = ?").Text(name));
    CMetaserverApplication* application = CMetaserverApplication::Get();
    if (IsSender(*sender, application->FindUserById(result.GetCell(0, 0).ToInt()), *this))
        application->LogoutUser(sender);
}

void CMetaserverKeepAlive::Execute()
{
    // The check is all this request needs, so its result is not used.
    VerifyLobbyRequest(*this);
}

void CMetaserverJoinChannel::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    CMetaserverApplication* application = CMetaserverApplication::Get();
    CMetaserverChannel* found = application->FindChannel(channel);
    CMetaserverUser* named = application->FindUserById(static_cast<int>(user));
    // An unknown channel is passed over without an answer, while the slash command for joining
    // would create it. The channel is tested first, so in that case no refusal is logged either. A
    // wrong password is answered inside JoinChannel.
    if (found != nullptr && IsSender(*sender, named, *this))
        sender->JoinChannel(*found, channelPassword);
}

void CMetaserverChatMessage::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    CMetaserverUser* named = CMetaserverApplication::Get()->FindUserById(static_cast<int>(user));
    // Slash commands arrive on this path too; the user object tells them from plain chat.
    if (IsSender(*sender, named, *this))
        sender->HandleChatText(chatText);
}

void CMetaserverRemoveGame::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    CMetaserverApplication* application = CMetaserverApplication::Get();
    // Games are looked up by their creator's name, which is what the request's game field holds.
    // That is why it can be compared with the sender's name below.
    CMetaserverGame* found = application->FindGame(game);
    if (found == nullptr) {
        Log(__LINE__) << "Warning: Tried to remove non existand game " << game << "\n";
        return;
    }
    // Only its creator removes a game.
    if (!(game == sender->GetName())) {
        Log(__LINE__) << "Refused the removal of the game of " << game << " by " << sender->GetName() << "\n";
        return;
    }
    // The game is marked while the pointer is still good; after the removal it must not be used.
    found->MarkCreatorGone();
    application->RemoveGameOfCreator(game);
}

// Joins or leaves a game, depending on the request's flag. Leaving gets no answer, nor does a game
// that does not exist; an attempt to join an existing one is answered in either case.
void CMetaserverJoinGame::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    CMetaserverGame* found = CMetaserverApplication::Get()->FindGame(game);
    if (found == nullptr) {
        Log(__LINE__) << "Warning: Atempt to join non-existant game " << game << "\n";
        return;
    }
    if (!type) {
        sender->LeaveGame(*found);
        return;
    }
    // Only the server knows the password; a joiner learns the host's
    // address from the answer alone.
    std::vector<CMetaserverGame*> joined;
    // A game without a password lets everybody in. Otherwise the typed password is hashed together
    // with the creator's name and compared with the stored hash, so the creator used here must be
    // the one the hash was made with.
    if (found->password.IsEmpty() || found->password == HashGamePassword(found->creator, gamePassword)) {
        sender->JoinGame(*found);
        // The message gets a copy, so masking the password for the client leaves the hash in the
        // live game intact for the next joiner.
        joined.push_back(new CMetaserverGame(*found));
        joined.back()->password = MaskGamePassword(found->password);
    } else {
        Log(__LINE__) << "Refused " << sender->GetName() << " the game of " << game << ": wrong password\n";
    }
    // After a wrong password the list is empty, and that empty list is the refusal the client
    // sees.
    PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverGameList>(GetTargetAddress(), GetTargetPort(),
                                                                            std::move(joined), true,
                                                                            CMetaserverGameList::kJoinedGame));
}
