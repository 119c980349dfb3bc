#pragma once

#include "morvanelib/core/string.h"

// The game name of the lobby settings chooses the user table and where its
// columns stand: the default game keeps its accounts in "users", any other
// in "<game>_users".
struct CLobbyUserColumns
{
    int id;
    int name;
    int password;
    int idleTime;
    int type;
    int status;
    // -1 where the table has no salt.
    int salt;
};

inline constexpr char kDefaultLobbyGame[] = "vellary";

bool IsDefaultLobbyGame();
// "users" for the default game, else "<game>_users".
CString GetLobbyUserTable();
// "<game>_users" for every game name, the default one too.
CString GetLobbyGameUserTable();
const CLobbyUserColumns& GetLobbyUserColumns();
// A game name goes into table names, so only lower-case letters, digits
// and "_" may make it up.
bool IsLobbyGameNameValid(const CString& game);
