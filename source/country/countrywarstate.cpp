#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"

void CCountry::OnWarStateChanged()
{
    GetCurrentGameState().GetCombatManager().ReevaluateCombatsOfCountry(this);
}
