#pragma once

#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/lobby/lobbystatement.h"
#include "morvanelib/lobby/queryresult.h"

class CMetaserverGame;
class CMetaserverUser;
class CMetaserverUserInfo;

// What the server's request handlers share.

// The largest save the server stores.
constexpr int kLobbyMaxSaveBytes = 16 * 1024 * 1024;

// "created_<game>_games" of the served game.
CString GetCreatedGamesTable();

// Runs the statement; on a database failure logs the failure line and the
// statement and gives false.
bool TryLobbyStatement(const CLobbyStatement& statement, CQueryResult& result, const CString& failure);

// True when the sender created the game of that id; a refusal is logged.
bool IsOwnLobbyGame(const CMetaserverUser& sender, int identity, const CString& what);

// The announced game of that id, or null.
CMetaserverGame* FindAnnouncedGame(int identity);

// The logged-in user of a player's name; a player who is not logged in is
// logged and gives null.
CMetaserverUser* FindLoggedInPlayer(const CString& name);

// A users row as the lists show it, in the served game's column layout.
CMetaserverUserInfo ReadLobbyUserRow(const CQueryResult::CRow& row);
// The same, with the ladder columns that follow a users row.
CMetaserverUserInfo ReadLobbyLadderRow(const CQueryResult::CRow& row);

// Game records of rows of "created_<game>_games", for a game list to own.
std::vector<CMetaserverGame*> ReadLobbyGameRows(const CQueryResult& rows, bool lastFirst);

// A game's password as the server keeps it: a slow hash bound to the
// creator; the empty text stays empty.
CString HashGamePassword(const CString& creator, const CString& password);
// A game's password as others see it: "*" when it has one.
CString MaskGamePassword(const CString& stored);
