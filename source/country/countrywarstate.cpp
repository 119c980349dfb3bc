#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/unitlist.h"

// A save being read brings its own battles and expelled units; reevaluating
// while its factions and wars are read would start battles the save does not
// hold.
void CCountry::OnWarStateChanged()
{
    if (IsReadingSaveGame())
        return;
    m_ai.SetTheatresDirty(true);
    GetCurrentGameState().GetCombatManager().ReevaluateCombatsOfCountry(this);
    CUnitList(GetUnits()).ExpelFromInaccessibleProvinces();
}
