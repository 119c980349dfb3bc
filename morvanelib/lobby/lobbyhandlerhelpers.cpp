/*
 * Turns database rows into game and user records for the request handlers, checks who created a
 * game, and looks up announced games and logged-in users in the running application. Database
 * failures reach callers in two ways: TryLobbyStatement turns them into false, while
 * IsOwnLobbyGame lets the exception through.
 */
#include "morvanelib/lobby/lobbyhandlerhelpers.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/lobbytables.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/lobby/metaserveruserinfo.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/settings/metaserversettings.h"

namespace {

// Takes the line from the caller, since __LINE__ in here would give this helper's own line for
// each entry.
CLogStream Log(int line)
{
    return CLogStream(__FILE__, line, LOG_METASERVER);
}

// The ladder columns that follow the six of a users row.
enum ELadderColumn
{
    kStarted = 7,
    kFinished = 8,
    kWon = 9,
    kLost = 10,
    kDraw = 11,
    kScore = 12,
};

// Reads cells by position, so a query must select id, name, creator, status, ladder flag,
// password, creation time and kind in that order. The password is masked here, which keeps the
// stored hash out of the record.
std::unique_ptr<CMetaserverGame> GameOfRow(const CQueryResult& rows, int row)
{
    auto game = std::make_unique<CMetaserverGame>();
    game->identity = rows.GetCell(row, 0).ToInt();
    game->name = rows.GetCell(row, 1);
    game->creator = rows.GetCell(row, 2);
    game->status = GameStatusFromText(rows.GetCell(row, 3));
    game->ladder = rows.GetCell(row, 4).ToInt() != 0;
    game->password = MaskGamePassword(rows.GetCell(row, 5));
    game->SetCreationTime(ParseDateTime(rows.GetCell(row, 6)));
    game->type = GameKindFromText(rows.GetCell(row, 7));
    return game;
}

} // namespace

CString GetCreatedGamesTable()
{
    return "created_" + GetMetaserverSettings().GetGame() + "_games";
}

// Only a CDatabaseException becomes false; other exceptions pass through. When execution throws,
// the result is not assigned and keeps what the caller had in it.
bool TryLobbyStatement(const CLobbyStatement& statement, CQueryResult& result, const CString& failure)
{
    try {
        result = ExecuteLobbyStatement(statement);
        return true;
    } catch (const CDatabaseException&) {
        Log(__LINE__) << failure << "\n";
        Log(__LINE__) << "Query: " << statement.ToLogText() << "\n";
        return false;
    }
}

bool IsOwnLobbyGame(const CMetaserverUser& sender, int identity, const CString& what)
{
    // A table name cannot be a bound parameter, so it is joined into the text, while the identity
    // is bound. An unknown identity gives no row and is refused like a wrong creator.
    const CQueryResult row = ExecuteLobbyStatement(
        CLobbyStatement("SELECT creator FROM " + GetCreatedGamesTable() + " WHERE id = ?;").Number(identity));
    if (!row.IsEmpty() && row.GetCell(0, 0) == sender.GetName())
        return true;
    Log(__LINE__) << "Refused " << what << " of game " << identity << " by " << sender.GetName()
                  << ": not its creator\n";
    return false;
}

// Searches the application's list only, so a game that exists just as a table row gives null.
CMetaserverGame* FindAnnouncedGame(int identity)
{
    for (CMetaserverGame* game : CMetaserverApplication::Get()->GetGames()) {
        if (game->identity == identity)
            return game;
    }
    return nullptr;
}

CMetaserverUser* FindLoggedInPlayer(const CString& name)
{
    CMetaserverUser* user = CMetaserverApplication::Get()->FindUser(name);
    if (user == nullptr)
        Log(__LINE__) << "Skipped player " << name << ": not logged in\n";
    return user;
}

CMetaserverUserInfo ReadLobbyUserRow(const CQueryResult::CRow& row)
{
    const CLobbyUserColumns& columns = GetLobbyUserColumns();
    // A column beyond the end of a short row reads as empty text, which leaves type 0, not logged
    // in and not banned.
    auto cell = [&row](int column) { return column < row.GetSize() ? row.GetAt(column) : CString(); };
    CMetaserverUserInfo user;
    user.name = cell(columns.name);
    const CString type = cell(columns.type);
    user.type = static_cast<char>(type == "administrator" ? 2 : type == "ostrelle" ? 1 : 0);
    // Only the number 1 in this column counts as logged in.
    user.loggedIn = cell(columns.idleTime).ToInt() == 1;
    user.status = static_cast<char>(cell(columns.status) == "ban" ? 1 : 0);
    return user;
}

// The ladder cells sit at fixed positions, unlike the user cells, whose positions come from
// GetLobbyUserColumns. A missing cell counts as 0.
CMetaserverUserInfo ReadLobbyLadderRow(const CQueryResult::CRow& row)
{
    auto number = [&row](int column) { return column < row.GetSize() ? row.GetAt(column).ToInt() : 0; };
    CMetaserverUserInfo user = ReadLobbyUserRow(row);
    user.started = number(kStarted);
    user.finished = number(kFinished);
    user.wins = number(kWon);
    user.losses = number(kLost);
    user.draws = number(kDraw);
    // The cast drops the fraction, so a stored 1016.9 is shown as 1016.
    user.score = kScore < row.GetSize() ? static_cast<int>(row.GetAt(kScore).ToDouble()) : 0;
    return user;
}

// The records are released from their smart pointers, so the caller must delete them or pass them
// to an owning list. With three rows, lastFirst reads rows 2, 1, 0.
std::vector<CMetaserverGame*> ReadLobbyGameRows(const CQueryResult& rows, bool lastFirst)
{
    std::vector<CMetaserverGame*> games;
    for (int index = 0; index < rows.GetRowCount(); ++index)
        games.push_back(GameOfRow(rows, lastFirst ? rows.GetRowCount() - 1 - index : index).release());
    return games;
}

CString HashGamePassword(const CString& creator, const CString& password)
{
    // An empty password is not hashed, so MaskGamePassword can still tell an open game from a
    // protected one.
    if (password.IsEmpty())
        return password;
    return MakeStoredLobbyPassword(creator, password, CMetaserverApplication::Get()->GetPasswordCost());
}

CString MaskGamePassword(const CString& stored)
{
    return stored.IsEmpty() ? CString() : CString("*");
}
