// The server's handling of the lobby requests about games: announcing,
// launching, storing and fetching saves, and a game's status and ladder.
// Only a game's creator changes it or reads its save.
#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/laddercalculator.h"
#include "morvanelib/lobby/lobbyhandlerhelpers.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/lobbyoutbox.h"
#include "morvanelib/lobby/lobbytables.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/settings/metaserversettings.h"

namespace {

// The caller passes its own __LINE__, because the macro used in here would name this line in each
// entry.
CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

// A missing save counts as small enough, so callers that need one test for null themselves. The
// limit is inclusive: a buffer of exactly kLobbyMaxSaveBytes is accepted. The bytes are counted
// before base64, which makes the stored text about a third longer (3 bytes become 4 characters).
bool IsSaveTooLarge(const std::unique_ptr<CByteBuffer>& save, int identity)
{
    if (!save || save->GetSize() <= kLobbyMaxSaveBytes)
        return false;
    Log(__LINE__) << "Refused a save of " << save->GetSize() << " bytes for game " << identity << "\n";
    return true;
}

// Keeps one row per game: the SELECT decides between INSERT and UPDATE, so launching a game again
// replaces its save. Database errors aren't caught here; they reach the catch in
// CMetaserverLaunch::Execute, which then ends the launch without an answer.
void StoreSave(int identity, const CByteBuffer& save)
{
    const CString text = save.EncodeBase64();
    const CQueryResult stored =
        ExecuteLobbyStatement(CLobbyStatement("SELECT * FROM vellary_stored_games WHERE id=?;").Number(identity));
    // The two statements bind in opposite order, id then text for the INSERT and text then id for
    // the UPDATE, following their question marks.
    if (stored.IsEmpty())
        ExecuteLobbyStatement(
            CLobbyStatement("INSERT INTO vellary_stored_games values (?,?);").Number(identity).Text(text));
    else
        ExecuteLobbyStatement(CLobbyStatement("UPDATE vellary_stored_games set games = ? WHERE id = ?;")
                                  .Text(text)
                                  .Number(identity));
}

// Reads the counter and writes it back one higher, so a stored 4 becomes 5. The column is joined
// into the SQL text, as a placeholder can stand for a value but not for a column name; pass only
// fixed names from the code, as CountStarts does.
void RaiseCounter(const CString& column, int userId)
{
    const CString table = GetLobbyGameUserTable();
    const int count = ExecuteLobbyStatement(
                          CLobbyStatement("SELECT " + column + " FROM " + table + " WHERE id = ?;").Number(userId))
                          .GetCell(0, 0)
                          .ToInt();
    ExecuteLobbyStatement(
        CLobbyStatement("UPDATE " + table + " SET " + column + "=? WHERE id = ?;").Number(count + 1).Number(userId));
}

// The launcher starts the game; every other player joins it.
void CountStarts(const CMetaserverGame& game, const CString& launcher)
{
    // Players who aren't logged in are skipped, since the user id comes from the logged-in record.
    for (const CString& name : game.players) {
        if (const CMetaserverUser* player = FindLoggedInPlayer(name))
            RaiseCounter(name == launcher ? "started_games" : "joined_games", player->GetId());
    }
}

// False when the launch must end without an answer.
bool OpenLadderRow(int userId, const CString& name, int identity)
{
    // This result is fetched once and decides both steps below. It stays empty after the INSERT,
    // and that is how the later test knows the row is new.
    CQueryResult row;
    if (!TryLobbyStatement(CLobbyStatement("SELECT * FROM vellary_ladder WHERE user = ?;").Number(userId), row,
                           "Failed to access ladder_table"))
        return false;
    try {
        // A new row starts with 1 in the started column, so this launch is already counted. The
        // columns after it are finished, won, lost and draw, the order in which EnterOutcome reads
        // them.
        if (row.IsEmpty())
            ExecuteLobbyStatement(CLobbyStatement("INSERT INTO vellary_ladder VALUES (?,1,0,0,0,0,1000);").Number(userId));
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Failed to access ladder_table\n";
        return false;
    }
    // Returning here keeps a new player from being counted twice, and keeps the code below from
    // reading a cell of an empty result. For an existing row with 3 started games the UPDATE
    // writes 4.
    if (row.IsEmpty())
        return true;
    try {
        ExecuteLobbyStatement(CLobbyStatement("UPDATE vellary_ladder SET started = ? WHERE user = ?;")
                                  .Number(row.GetCell(0, 1).ToInt() + 1)
                                  .Number(userId));
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Failed to enter user " << name << " in game " << identity << "\n";
        return false;
    }
    return true;
}

// The game's players and, for a ladder game, their ladder rows.
bool EnterPlayers(const CMetaserverGame& game, int identity)
{
    // Clearing the game's old entries first lets a repeated launch enter its players afresh. A
    // failure here doesn't stop the launch.
    CQueryResult ignored;
    TryLobbyStatement(CLobbyStatement("DELETE FROM users_in_vellarygames WHERE game = ?;").Number(identity), ignored,
                      "Failed to remove users from game.");
    for (const CString& name : game.players) {
        const CMetaserverUser* player = FindLoggedInPlayer(name);
        // A player skipped here gets no row in users_in_vellarygames. PlayersOfGame won't list
        // that player later, so the outcome can't name them and their ladder row stays as it is.
        if (player == nullptr)
            continue;
        try {
            ExecuteLobbyStatement(
                CLobbyStatement("INSERT INTO users_in_vellarygames values (?,?);").Number(player->GetId()).Number(identity));
        } catch (const CDatabaseException&) {
            // A failed insert is only logged and the loop goes on, whereas a failed ladder row
            // below ends the launch.
            Log(__LINE__) << "Failed to store user in game. User allready in.\n";
        }
        if (game.ladder && !OpenLadderRow(player->GetId(), name, identity))
            return false;
    }
    return true;
}

// User ids sorted by result, filled by EnterOutcome and handed to the ladder calculator. The
// winner stays -1 when no player's name matches the update's winner.
struct COutcome
{
    int winner = -1;
    CArray<int> losers;
    CArray<int> drawers;
};

// The statement that ends a finished game's ladder rows.
CLobbyStatement PlayersOfGame(int identity)
{
    // The column order matters: IsPlayerName and EnterOutcome take the user id from column 0 and
    // the name from column 1.
    return CLobbyStatement("SELECT id,username FROM users, users_in_vellarygames WHERE users_in_vellarygames.user = "
                           "users.id AND users_in_vellarygames.game = ?;")
        .Number(identity);
}

bool IsPlayerName(const CQueryResult& players, const CString& name)
{
    for (int row = 0; row < players.GetRowCount(); ++row) {
        if (players.GetCell(row, 1) == name)
            return true;
    }
    return false;
}

// The winner and those who drew must have played.
bool IsOutcomeOfPlayers(const CMetaserverUpdateGameStatus& update, const CQueryResult& players)
{
    // An empty winner is valid, as in a draw. With players A and B, no winner and drawers A and B
    // pass, while a winner C is refused. This runs before anything is written, so a refused
    // outcome leaves the game's status and the ladder untouched.
    bool valid = update.winner.IsEmpty() || IsPlayerName(players, update.winner);
    for (const CString& name : update.drawers)
        valid = valid && IsPlayerName(players, name);
    if (!valid)
        Log(__LINE__) << "Refused the outcome of game " << update.identity << ": it names who did not play\n";
    return valid;
}

// False when a failure ends the handler.
bool EnterOutcome(const CMetaserverUpdateGameStatus& update, const CQueryResult& players, COutcome& outcome)
{
    // Each player's result follows from the names in the update: the winner, those who drew, and
    // everyone else as a loser. With players A, B and C, winner A and drawer B, A gains a win, B a
    // draw and C a loss, and all three gain a finished game.
    for (int row = 0; row < players.GetRowCount(); ++row) {
        const int userId = players.GetCell(row, 0).ToInt();
        const CString name = players.GetCell(row, 1);
        CQueryResult ladder;
        try {
            ladder = ExecuteLobbyStatement(CLobbyStatement("SELECT * FROM vellary_ladder WHERE user = ?;").Number(userId));
        } catch (const CDatabaseException&) {
            Log(__LINE__) << "Failed to access ladder_table\n";
            return false;
        }
        // Cells are read by position because of the SELECT *: 2 is finished, 3 won, 4 lost and 5
        // draw. A change to the table's column order must be followed here and in OpenLadderRow.
        const int finished = ladder.GetCell(0, 2).ToInt() + 1;
        int won = ladder.GetCell(0, 3).ToInt();
        int lost = ladder.GetCell(0, 4).ToInt();
        int draw = ladder.GetCell(0, 5).ToInt();
        const bool isWinner = name == update.winner;
        if (isWinner) {
            ++won;
            outcome.winner = userId;
        }
        bool drew = false;
        for (const CString& drawer : update.drawers) {
            if (drawer == name) {
                ++draw;
                outcome.drawers.Add(userId);
                drew = true;
            }
        }
        // Losers aren't named in the message; they are the players left over.
        if (!isWinner && !drew) {
            ++lost;
            outcome.losers.Add(userId);
        }
        CQueryResult ignored;
        // The statement sets draw before lost, unlike the order of the table's columns, and the
        // bound numbers must follow the statement.
        if (!TryLobbyStatement(
                CLobbyStatement("UPDATE vellary_ladder SET finnished = ?, won = ?, draw = ?, lost = ? WHERE user = ?;")
                    .Number(finished)
                    .Number(won)
                    .Number(draw)
                    .Number(lost)
                    .Number(userId),
                ignored, "Failed to enter user " + name + " in game " + CString::FromInt(update.identity)))
            return false;
    }
    return true;
}

// Returns the stored text, which the caller compares with GameStatusText rather than with a
// number.
CString ReadGameStatus(int identity)
{
    return ExecuteLobbyStatement(
               CLobbyStatement("SELECT status FROM " + GetCreatedGamesTable() + " WHERE id = ?;").Number(identity))
        .GetCell(0, 0);
}

// The game's save of that id, empty when it has none.
std::unique_ptr<CByteBuffer> ReadSave(int identity)
{
    // Column 1 holds the base64 text that StoreSave or a later update wrote; it is decoded into
    // the new buffer.
    auto save = std::make_unique<CByteBuffer>();
    save->AppendBase64(
        ExecuteLobbyStatement(CLobbyStatement("SELECT * FROM vellary_stored_games WHERE id = ?;").Number(identity))
            .GetCell(0, 1));
    return save;
}

// Shared by the two requests that fetch a save; they differ only in the answer type and the log
// text. The request's own game record gets the save and goes back in the answer. When the request
// is refused or the database fails, nothing is posted, so the client must not count on a reply.
template <class TAnswer, class TRequest>
void AnswerSave(TRequest& request, const char* failure)
{
    CMetaserverUser* sender = VerifyLobbyRequest(request);
    if (sender == nullptr)
        return;
    const int identity = request.game.identity;
    try {
        // Ownership is checked before the save is read, so another player's save is never loaded
        // for the answer.
        if (!IsOwnLobbyGame(*sender, identity, "a fetch of the save"))
            return;
        request.game.SetSave(ReadSave(identity));
    } catch (const CDatabaseException& exception) {
        // The failure text stands between the user's name and the game's id, so it needs its own
        // trailing space.
        Log(__LINE__) << "User " << sender->GetName() << failure << identity << "\n";
        Log(__LINE__) << "Query: " << exception.GetText() << "\n";
        return;
    }
    PostLobbyMessage(request.GetSenderName(), std::make_unique<TAnswer>(request.game, request.GetTargetAddress(),
                                                                         request.GetTargetPort()));
}

} // namespace

// Makes the sender's game known to the application. With type set, the game also gets a database
// row, a new id and an answer to its creator; without it, the game keeps the identity it came with
// and no answer is posted.
void CMetaserverAnnounceGame::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    std::unique_ptr<CMetaserverGame> game = TakeGame();
    // A message made in this process shares its game.
    if (!game && GetGame() != nullptr)
        game = std::make_unique<CMetaserverGame>(*GetGame());
    if (sender == nullptr || !game)
        return;
    // The record's creator and players are the client's word: the sender
    // creates, and players join.
    game->creator = sender->GetName();
    game->players.RemoveAll();
    // The creator's name goes into the hash, so the creator must be set before this line. From
    // here on the record holds the hash and not the typed password.
    game->password = HashGamePassword(game->creator, game->password);
    if (type) {
        CMetaserverDateTime now;
        CMetaserverApplication::GetUtcDateTime(now);
        game->SetCreationTime(now);
        const CString table = GetCreatedGamesTable();
        ExecuteLobbyStatement(CLobbyStatement("INSERT INTO " + table + " values (?,?,?,?,?,?,?,?);")
                                  .NewId()
                                  .Text(game->name)
                                  .Text(game->creator)
                                  .Text("created")
                                  .Number(game->ladder ? 1 : 0)
                                  .Text(game->password)
                                  .Text(FormatDateTime(now))
                                  .Text(GameKindText(game->type)));
        // The insert doesn't return the new id, so the creator's rows are read back in id order
        // and the last is taken: with ids 3, 8 and 12 the game becomes 12.
        const CQueryResult ids = ExecuteLobbyStatement(
            CLobbyStatement("SELECT id FROM " + table + " WHERE creator = ?;").Text(game->creator).OrderedById());
        game->identity = ids.GetCell(ids.GetRowCount() - 1, 0).ToInt();
    }
    game->address = GetTargetAddress();
    // The address comes from the request, but the port is the server's configured game port.
    game->port = GetMetaserverSettings().GetGamePort();
    // The pointer is taken before the move, because game must not be used once AddGame has it.
    CMetaserverGame* added = game.get();
    CMetaserverApplication* application = CMetaserverApplication::Get();
    application->AddGame(std::move(game));
    sender->JoinGame(*added);
    if (type) {
        // The answer gets a copy of its own, so masking the password there leaves the hash in the
        // application's record intact.
        auto done = std::make_unique<CMetaserverGame>(*added);
        done->password = MaskGamePassword(done->password);
        PostLobbyMessage(GetSenderName(),
                         std::make_unique<CMetaserverAnnounceDone>(std::move(done), GetTargetAddress(), GetTargetPort()));
    }
    Log(__LINE__) << added->creator << " creates game " << added->name << " with id " << added->identity << "\n";
}

// Replaces the save of a game already in the table; the UPDATE adds no row. A request without data
// is dropped, unlike a launch, which may come without a save. The client gets no answer either
// way.
void CMetaserverUpdateGame::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr || !data || IsSaveTooLarge(data, identity))
        return;
    Log(__LINE__) << "Storing update.\n";
    try {
        if (IsOwnLobbyGame(*sender, identity, "a save"))
            ExecuteLobbyStatement(CLobbyStatement("UPDATE vellary_stored_games SET games = ? WHERE id = ?;")
                                      .Text(data->EncodeBase64())
                                      .Number(identity));
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Failed to store game.\n";
    }
}

void CMetaserverRequestStartOwn::Execute()
{
    AnswerSave<CMetaserverStartOwn>(*this, "Failed to start own game ");
}

void CMetaserverRequestGame::Execute()
{
    AnswerSave<CMetaserverSendGame>(*this, "Failed to collect game ");
}

void CMetaserverRequestUsersGames::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    // The message names a user besides its sender, and the two must match exactly: only one's own
    // games are listed.
    if (!(user == sender->GetName())) {
        Log(__LINE__) << "Refused the games of " << user << " to " << sender->GetName() << "\n";
        return;
    }
    CQueryResult rows;
    // A user without games gets no answer at all, not an empty list.
    if (!TryLobbyStatement(CLobbyStatement("SELECT * FROM created_vellary_games WHERE creator = ?;").Text(user), rows,
                           "User " + sender->GetName() + "failed get games of " + user) ||
        rows.IsEmpty())
        return;
    // The true after the records is the constructor's owned flag: they were read for this answer
    // alone, so the message keeps them.
    PostLobbyMessage(GetSenderName(),
                     std::make_unique<CMetaserverGameList>(GetTargetAddress(), GetTargetPort(),
                                                           ReadLobbyGameRows(rows, true), true,
                                                           CMetaserverGameList::kStoredGames));
}

// Works in two ways. A default lobby game stores its save, becomes RUNNING_LOBBY and has its
// players entered for the later outcome; another game becomes RUNNING and leaves the application's
// list. A game that isn't announced can still be launched, but then no players are counted or
// entered.
void CMetaserverLaunch::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr || IsSaveTooLarge(data, identity))
        return;
    const bool isDefaultGame = IsDefaultLobbyGame();
    const CMetaserverGame* announced = FindAnnouncedGame(identity);
    try {
        if (!IsOwnLobbyGame(*sender, identity, "a launch"))
            return;
        if (isDefaultGame && data)
            StoreSave(identity, *data);
        ExecuteLobbyStatement(CLobbyStatement("UPDATE " + GetCreatedGamesTable() + " set status=? where id =?;")
                                  .Text(isDefaultGame ? "RUNNING_LOBBY" : "RUNNING")
                                  .Number(identity));
        // The start counters need the announced record, so they are raised before
        // RemoveGameOfCreator. After that call the pointer must not be used, and EnterPlayers
        // below runs only for default games, which aren't removed.
        if (announced == nullptr)
            Log(__LINE__) << "failed to find launched game " << identity << "\n";
        else
            CountStarts(*announced, sender->GetName());
        if (!isDefaultGame)
            CMetaserverApplication::Get()->RemoveGameOfCreator(sender->GetName());
    } catch (const CDatabaseException&) {
        Log(__LINE__) << "Failed to store game, game not launched.\n";
        return;
    }
    if (isDefaultGame && announced != nullptr && !EnterPlayers(*announced, identity))
        return;
    PostLobbyMessage(GetSenderName(), std::make_unique<CMetaserverGameLaunched>(GetTargetAddress(), GetTargetPort()));
}

// Checks everything before it writes: a known status, the sender's ownership, a game not yet
// finished and, for a finishing update, an outcome that names only players. Then it stores the
// status, updates the announced record, and for a finished game enters the results and queues the
// ladder calculation.
void CMetaserverUpdateGameStatus::Execute()
{
    CMetaserverUser* sender = VerifyLobbyRequest(*this);
    if (sender == nullptr)
        return;
    Log(__LINE__) << "Changing state...\n";
    const CString text = GameStatusText(status);
    if (text.IsEmpty()) {
        Log(__LINE__) << "Failed to store game. Gamewithout proper status. ID: " << identity << "\n";
        return;
    }
    const bool finishes = status == kGameStatusFinished;
    CQueryResult players;
    try {
        if (!IsOwnLobbyGame(*sender, identity, "a status"))
            return;
        // Finished is final. A second finishing update would otherwise add the same wins, draws
        // and losses to the ladder again.
        if (ReadGameStatus(identity) == GameStatusText(kGameStatusFinished)) {
            Log(__LINE__) << "Refused a status of game " << identity << ": it has finished\n";
            return;
        }
    } catch (const CDatabaseException& exception) {
        Log(__LINE__) << "Failed to store game.\n";
        Log(__LINE__) << "Query: " << exception.GetText() << "\n";
        return;
    }
    // The player list is fetched only for a finishing update, and EnterOutcome reuses the same
    // rows.
    if (finishes && (!TryLobbyStatement(PlayersOfGame(identity), players, "Failed find users.") ||
                     !IsOutcomeOfPlayers(*this, players)))
        return;
    CQueryResult ignored;
    if (!TryLobbyStatement(
            CLobbyStatement("UPDATE " + GetCreatedGamesTable() + " set status=? where id =?;").Text(text).Number(identity),
            ignored, "Failed to store game."))
        return;
    if (CMetaserverGame* announced = CMetaserverApplication::Get()->FindGame(sender->GetName()))
        announced->status = status;
    COutcome outcome;
    // Other statuses end here. The calculator is queued only once every player's row has been
    // updated.
    if (!finishes || !EnterOutcome(*this, players, outcome))
        return;
    CMetaserverApplication::Get()->QueueLadderCalculator(
        std::make_unique<CLadderCalculator>(outcome.winner, outcome.losers, outcome.drawers));
}
