#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"

// A save being read brings its own battles; reevaluating while its factions
// and wars are read would start battles the save does not hold.
void CCountry::OnWarStateChanged()
{
    if (!IsReadingSaveGame())
        GetCurrentGameState().GetCombatManager().ReevaluateCombatsOfCountry(this);
}
