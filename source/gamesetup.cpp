/*
 * Looks up the game setup by id, null for another type.
 */
#include "source/gamesetup.h"

#include "morvanelib/id.h"

CGameSetup* FindGameSetup()
{
    return dynamic_cast<CGameSetup*>(LookupPersistentObject(CGameSetup::kID));
}
