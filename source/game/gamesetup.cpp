/*
 * Looks up the set-up screen; an object of another type gives null.
 */
#include "source/game/gamesetup.h"

#include "morvanelib/tokens/id.h"

CGameSetup* FindGameSetup()
{
    return dynamic_cast<CGameSetup*>(LookupPersistentObject(CGameSetup::kID));
}
