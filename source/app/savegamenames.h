#pragma once

#include "morvanelib/core/string.h"

class CKovDate;

// A saved game's name in the list: the file name up to its first ".brel",
// the whole name when it holds none.
CString GetSaveGameDisplayName(const CString& fileName);

// The name the save menu offers: the country's name with its first space
// made "_", directly followed by the date's file-name text; "mp_" in front
// in a multiplayer game.
CString SuggestSaveGameName(const CString& countryName, const CKovDate& date, bool multiplayer);
