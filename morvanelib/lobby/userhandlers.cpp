// The server's handling of the lobby requests about users and lists:
// finding and banning users, handing a game to another owner, the in-game
// login and the list requests. Each acts for its verified sender only.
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
#include "morvanelib/lobby/usermessages.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

constexpr int kLadderListLength = 20;
constexpr int kFindPlain = 0;
constexpr int kFindWithLadder = 1;
// Counted from zero in the joined row of the ranking query, where the rank follows all columns of
// users and of the ladder table. The value holds only while those two have 13 columns together; a
// column added to either moves the rank.
constexpr int kRankColumn = 13;

CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

// Goes by the type kept in the user object since its login, so a changed database row does not
// matter until that type is set again.
bool IsStaff(const CMetaserverUser& user)
{
    return user.GetUserType() == 1 || user.GetUserType() == 2;
}

// Returned as a statement and not run here, so that a caller can still log its text after a
// failure.
CLobbyStatement UserByName(const CString& name)
{
    return CLobbyStatement("SELECT * FROM " + GetLobbyUserTable() + " WHERE username = ?;").Text(name);
}

// A failed query looks like one without rows, so callers treat it as "not found" and go on.
CQueryResult FindUserRows(const CLobbyStatement& statement)
{
    try {
        return ExecuteLobbyStatement(statement);
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "CFindUser Query: " << statement.ToLogText() << " caused exception,\n";
        return CQueryResult();
    }
}

// Looks a user up by name, with ladder values if asked for and if the lobby runs the default game.
// A user missing from the ladder falls through to the plain query, and one not found at all gives
// a default record with an empty name.
CMetaserverUserInfo FindUserInfo(const CString& name, int kind)
{
    const bool withLadder = kind == kFindWithLadder && IsDefaultLobbyGame();
    if (kind == kFindWithLadder) {
        const CQueryResult ranked = FindUserRows(
            CLobbyStatement("SELECT *, (SELECT COUNT(score) AS position from vellary_ladder WHERE score > x.score ) "
                            "as rank from users, vellary_ladder x WHERE x.user = users.id AND users.username = ?;")
                .Text(name));
        if (!ranked.IsEmpty() && withLadder) {
            CMetaserverUserInfo user = ReadLobbyLadderRow(ranked.GetRow(0));
            // The query counts the users with a higher score, so the rank is one more: two better
            // users make rank 3, none makes rank 1. Equal scores share a rank.
            user.rank = ranked.GetCell(0, kRankColumn).ToInt() + 1;
            return user;
        }
        // Found in the ladder but for another lobby game: the row is read as a plain user, without
        // ladder values.
        if (!ranked.IsEmpty())
            return ReadLobbyUserRow(ranked.GetRow(0));
    } else if (kind != kFindPlain) {
        // A kind that is neither plain nor ladder gets the default record without a query.
        return CMetaserverUserInfo();
    }
    const CQueryResult plain = FindUserRows(UserByName(name));
    return plain.IsEmpty() ? CMetaserverUserInfo() : ReadLobbyUserRow(plain.GetRow(0));
}

// May the sender hand the game to the new owner?
bool MayChangeOwner(const CMetaserverUser& sender, unsigned int game, const CString& ownerId,
                    const CQueryResult& owner)
{
    // An unknown game gives the empty text here, which does not equal the name of a user, so only
    // staff get past the next test.
    const bool isCreator = ExecuteLobbyStatement(CLobbyStatement("SELECT creator FROM created_vellary_games WHERE id = ?;")
                                                     .Unsigned(game))
                               .GetCell(0, 0) == sender.GetName();
    if (!isCreator && !IsStaff(sender))
        return false;
    // Asks about the new owner, not the sender: does that user take part in the game?
    const bool plays = !ExecuteLobbyStatement(CLobbyStatement("SELECT * FROM users_in_vellarygames WHERE game = ? AND "
                                                              "user = ?;")
                                                  .Unsigned(game)
                                                  .Number(ownerId.ToInt()))
                            .IsEmpty();
    const CString ownerType = owner.GetCell(0, GetLobbyUserColumns().type);
    // The creator's own right is not enough: a creator who is not staff can hand the game to
    // somebody who plays in it, while a staff sender is free of that condition.
    return plays || IsStaff(sender) || ownerType == "ostrelle" || ownerType == "administrator";
}

// Sends a user list back to the peer and session the request came from. The type tells the client
// which list it is: 0 for all users, 1 for the ladder.
void PostUserList(const CMetaserverListRequest& request, std::vector<CMetaserverUserInfo> users, int type)
{
    PostLobbyMessage(request.GetSenderName(),
                     std::make_unique<CMetaserverAllUserList>(request.GetTargetAddress(), request.GetTargetPort(),
                                                              std::move(users), type));
}

// The game pointers move into the message, so callers pass copies or freshly read games, not the
// application's live ones, and leave them alone afterwards.
void PostGameList(const CMetaserverListRequest& request, std::vector<CMetaserverGame*> games, int type)
{
    PostLobbyMessage(request.GetSenderName(),
                     std::make_unique<CMetaserverGameList>(request.GetTargetAddress(), request.GetTargetPort(),
                                                           std::move(games), true, type));
}

// The announced games as others see them: no password, no address.
std::vector<CMetaserverGame*> CopyAnnouncedGames()
{
    std::vector<CMetaserverGame*> games;
    for (const CMetaserverGame* game : CMetaserverApplication::Get()->GetGames()) {
        auto copy = new CMetaserverGame(*game);
        copy->players = game->players;
        // Only the copy is changed; the live game keeps the hash that joiners are checked against
        // and the address they are given.
        copy->password = MaskGamePassword(game->password);
        copy->address = 0;
        games.push_back(copy);
    }
    return games;
}

void ListAllUsers(const CMetaserverListRequest& request)
{
    CQueryResult rows;
    try {
        rows = ExecuteLobbyStatement(CLobbyStatement("SELECT * FROM " + GetLobbyUserTable() + ";"));
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Failed to get userlist\n";
        // The client gets no answer after a failure, whereas a table without rows is answered with
        // an empty list.
        return;
    }
    std::vector<CMetaserverUserInfo> users;
    for (int row = 0; row < rows.GetRowCount(); ++row)
        users.push_back(ReadLobbyUserRow(rows.GetRow(row)));
    PostUserList(request, std::move(users), 0);
}

// Appends to the caller's vector instead of returning a new one: if a later statement throws, the
// games read before are still in the caller's hands and can be freed. The status is set from the
// one queried for.
void AppendGames(std::vector<CMetaserverGame*>& games, const CLobbyStatement& statement, int status)
{
    for (CMetaserverGame* game : ReadLobbyGameRows(ExecuteLobbyStatement(statement), false)) {
        game->status = status;
        games.push_back(game);
    }
}

void ListOwnGames(const CMetaserverListRequest& request, const CMetaserverUser& sender)
{
    std::vector<CMetaserverGame*> games;
    // One statement variable serves both queries, so the log below shows the one that was run
    // last.
    CLobbyStatement statement("SELECT * FROM " + GetCreatedGamesTable() + " WHERE creator = ? AND status = ?;");
    statement.Text(sender.GetName()).Text(GameStatusText(kGameStatusSaved));
    try {
        AppendGames(games, statement, kGameStatusSaved);
        // Finished tournaments are added for the default game only, since the second query names
        // that game's table directly.
        if (IsDefaultLobbyGame()) {
            statement = CLobbyStatement(
                "SELECT * FROM created_vellary_games WHERE creator = ? AND status = ? AND type = ?;");
            statement.Text(sender.GetName())
                .Text(GameStatusText(kGameStatusFinished))
                .Text(GameKindText(kGameKindTournament));
            AppendGames(games, statement, kGameStatusFinished);
        }
    } catch (const CDatabaseException&) {
        // Nothing will be posted, so the games the first query may have brought are still owned
        // here and have to be deleted.
        for (CMetaserverGame* game : games)
            delete game;
        Log(__LINE__) << "Failed own games request. Query " << statement.ToLogText() << "\n";
        return;
    }
    PostGameList(request, std::move(games), CMetaserverGameList::kOwnGames);
}

void ListPlayedGames(const CMetaserverListRequest& request, const CMetaserverUser& sender)
{
    CQueryResult rows;
    try {
        rows = ExecuteLobbyStatement(CLobbyStatement("select creator,id from created_vellary_games, "
                                                     "users_in_vellarygames where  users_in_vellarygames.game = "
                                                     "created_vellary_games.id AND users_in_vellarygames.user = ?;")
                                         .Number(sender.GetId()));
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Failed to find users games\n";
        return;
    }
    std::vector<CMetaserverGame*> games;
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        const CMetaserverGame* game = CMetaserverApplication::Get()->FindGame(rows.GetCell(row, 0));
        // The application finds a game by creator, but the rows can hold several games of one
        // creator. With rows for ids 7 and 9 and a live game of identity 9, the lookup finds that
        // game both times and the comparison lets only the second row through. Games that are not
        // live are left out.
        if (game != nullptr && game->identity == rows.GetCell(row, 1).ToInt()) {
            games.push_back(new CMetaserverGame(*game));
            games.back()->password = MaskGamePassword(game->password);
        }
    }
    // Goes out under the same list type as the saved games of the sender, so the client cannot
    // tell the two lists apart by type.
    PostGameList(request, std::move(games), CMetaserverGameList::kOwnGames);
}

void ListLadder(const CMetaserverListRequest& request)
{
    CQueryResult rows;
    // The limit in the statement and kLadderListLength are both 20; a longer ladder needs both
    // changed, as the smaller one wins.
    if (!TryLobbyStatement(CLobbyStatement("SELECT * FROM users, vellary_ladder WHERE users.id = vellary_ladder.user "
                                           "ORDER BY vellary_ladder.score DESC LIMIT 20;"),
                           rows, "Failed to get ladder"))
        return;
    std::vector<CMetaserverUserInfo> users;
    for (int row = 0; row < rows.GetRowCount() && row < kLadderListLength; ++row) {
        users.push_back(ReadLobbyLadderRow(rows.GetRow(row)));
        // The rank is the place in the sorted list, starting at 1. Users with equal scores
        // therefore get different ranks here, unlike in the search for a single user.
        users.back().rank = row + 1;
    }
    PostUserList(request, std::move(users), 1);
}

} // namespace

void CMetaserverInGameLogin::Execute()
{
    int userId = 0;
    // The user id is needed only as an argument; neither it nor the result is used, and no answer
    // is posted from here.
    CheckLobbyLogin(name, password, userId, GetTargetAddress(), GetTargetPort());
}

void CMetaserverFindUser::Execute()
{
    if (VerifyLobbyRequest(*this) == nullptr)
        return;
    // The name is trimmed before the search, and the requested kind is sent back with the answer.
    // A name nobody has is answered too, with the default record.
    PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverFindUserResponse>(
                                          FindUserInfo(user.Trim(), type), GetTargetAddress(), GetTargetPort(), type));
}

// Sets or lifts a ban, logs a banned user out, and answers with the user's row. Only staff may do
// so; the right is tested before anything is written.
void CMetaserverBanUser::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    if (!IsStaff(*sender)) {
        Log(__LINE__) << "Refused a ban of " << user << " by " << sender->GetName() << ": no right to ban\n";
        return;
    }
    try {
        ExecuteLobbyStatement(CLobbyStatement("UPDATE " + GetLobbyUserTable() + " SET status = ? WHERE username = ?;")
                                  .Text(type ? "ban" : "normal")
                                  .Text(user));
    } catch (const CDatabaseException&) {
        // Not the end of the request: the logout and the answer below still follow.
        Log(__LINE__) << "Failed to ban user " << user << "\n";
    }
    CMetaserverApplication* application = CMetaserverApplication::Get();
    // Lifting a ban logs nobody out, and staff who ban themselves stay logged in, which also keeps
    // the sender from being logged out in the middle of its own request.
    if (CMetaserverUser* banned = application->FindUser(user); type && banned != nullptr && banned != sender)
        application->LogoutUser(banned);
    // The row is read again after the update, so the answer shows the status the database really
    // holds, also when the update failed. A name without a row gets no answer.
    const CLobbyStatement find = UserByName(user);
    CQueryResult rows;
    try {
        rows = ExecuteLobbyStatement(find);
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Query " << find.ToLogText() << " cause exception\n";
        return;
    }
    if (!rows.IsEmpty())
        PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverFindUserResponse>(
                                              ReadLobbyUserRow(rows.GetRow(0)), GetTargetAddress(), GetTargetPort(), 0));
}

// Rewrites the creator of a game's row once the new owner is found and the sender's right is
// settled. An unknown new owner ends the request silently.
void CMetaserverChangeOwner::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    // Holds the statement this method runs at the moment, declared outside the try block so that
    // the handler at the end can log it.
    CLobbyStatement last("SELECT * FROM users WHERE username = ?;");
    last.Text(newOwner);
    try {
        const CQueryResult owner = ExecuteLobbyStatement(last);
        if (owner.IsEmpty())
            return;
        // The statements of this check can throw as well; the same handler catches that, with the
        // owner lookup still in the variable.
        if (!MayChangeOwner(*sender, game, owner.GetCell(0, 0), owner)) {
            Log(__LINE__) << "Refused the change of owner of game " << game << " by " << sender->GetName() << "\n";
            return;
        }
        last = CLobbyStatement("UPDATE created_vellary_games set creator = ? WHERE id = ?;");
        last.Text(newOwner).Unsigned(game);
        ExecuteLobbyStatement(last);
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "User " << sender->GetName() << "failed to set gameowner to " << newOwner << "\n";
        Log(__LINE__) << "Query: " << last.ToLogText() << "\n";
    }
}

// Picks the list by the request's number and leaves the reply to the chosen branch. Cases 4 and 5
// depend on who asks and so take the sender; the others use the request only for its return
// address. An unknown number gets no answer.
void CMetaserverListRequest::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    CMetaserverApplication* application = CMetaserverApplication::Get();
    switch (type) {
    case 1:
        PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverChannelListReply>(
                                              application->GetChannels(), GetTargetAddress(), GetTargetPort()));
        break;
    case 2:
        // Works on copies made for this one reply, so the live games are not changed by it.
        PostGameList(*this, CopyAnnouncedGames(), CMetaserverGameList::kAnnouncedGames);
        break;
    case 3:
        ListAllUsers(*this);
        break;
    case 4:
        ListOwnGames(*this, *sender);
        break;
    case 5:
        ListPlayedGames(*this, *sender);
        break;
    case 6:
        ListLadder(*this);
        break;
    default:
        break;
    }
}
