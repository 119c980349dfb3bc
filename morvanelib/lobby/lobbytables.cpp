/*
 * Turns the configured game name into a user table name and the positions of its columns. Table
 * and columns hang on the same default-game test, so they stay matched as long as callers use them
 * together. The settings are asked at each call and nothing is cached.
 */
#include "morvanelib/lobby/lobbytables.h"

#include "morvanelib/settings/metaserversettings.h"

namespace {

// Values follow the field order of CLobbyUserColumns: status, for example, stands at 5 here and at
// 8 in the other tables.
constexpr CLobbyUserColumns kUsersColumns{0, 1, 2, 3, 4, 5, -1};
constexpr CLobbyUserColumns kGameUsersColumns{0, 5, 6, 9, 7, 8, 10};

} // namespace

bool IsDefaultLobbyGame()
{
    return GetMetaserverSettings().GetGame() == kDefaultLobbyGame;
}

CString GetLobbyUserTable()
{
    return IsDefaultLobbyGame() ? CString("users") : GetLobbyGameUserTable();
}

CString GetLobbyGameUserTable()
{
    return GetMetaserverSettings().GetGame() + "_users";
}

const CLobbyUserColumns& GetLobbyUserColumns()
{
    return IsDefaultLobbyGame() ? kUsersColumns : kGameUsersColumns;
}

bool IsLobbyGameNameValid(const CString& game)
{
    // An empty name would give the table "_users".
    if (game.IsEmpty())
        return false;
    for (int index = 0; index < game.GetLength(); ++index) {
        const char character = game.GetAt(index);
        const bool allowed = (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') ||
                             character == '_';
        if (!allowed)
            return false;
    }
    return true;
}
