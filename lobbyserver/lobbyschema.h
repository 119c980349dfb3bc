#pragma once

#include "morvanelib/core/string.h"

class CMetaserverDatabase;

// How a database makes the id of a new row.
enum class ELobbyIdColumn
{
    // SQLite: a NULL id becomes the next one.
    IntegerPrimaryKey,
    // PostgreSQL: an identity column that DEFAULT fills.
    Identity,
};

// Creates the lobby tables that are missing, in the column order the
// handlers read them by, with user names unique. The settings' game name
// must be valid (IsLobbyGameNameValid).
void CreateLobbyTables(CMetaserverDatabase& database, ELobbyIdColumn idColumn);
// No user is logged in when the server starts.
void ClearLobbyLoginMarks(CMetaserverDatabase& database);
// A new account, its password kept only as the verifier of the login proofs
// at the given cost. Throws CDatabaseException, also for a name in use.
void AddLobbyUser(CMetaserverDatabase& database, const CString& name, const CString& password, int cost);
