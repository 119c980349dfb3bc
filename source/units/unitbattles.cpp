#include "source/units/unitbattles.h"

#include "source/combat/combatmanager.h"
#include "source/game/gamestate.h"

void EngageUnitsInProvince(CUnit& unit, CProvince& province)
{
    GetCurrentGameState().GetCombatManager().EngageUnitsInProvince(unit, &province);
}
