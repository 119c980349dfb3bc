/*
 * Derives list names from save files and composes the name suggested for a new save.
 */
#include "source/app/savegamenames.h"

#include "source/game/kovdate.h"

CString GetSaveGameDisplayName(const CString& fileName)
{
    const int end = fileName.Find(CString(".brel"), 0);
    // "a.brel.brel" is found at 1 and gives "a".
    return end < 0 ? fileName : fileName.Mid(0, end);
}

CString SuggestSaveGameName(const CString& countryName, const CKovDate& date, bool multiplayer)
{
    CString name = countryName;
    name.Replace(CString(" "), CString("_"));
    name += date.ToFileNameText();
    return multiplayer ? "mp_" + name : name;
}
