#pragma once

#include "source/combat/combatmanager.h"
#include "source/game/gamestate.h"

// The last member of a world with battles: it ends them first, while the
// texts a battle's end reports with still exist, for the process-wide
// databases go at exit in no set order.
struct CBattlesEndFirst
{
    ~CBattlesEndFirst() { GetCurrentGameState().GetCombatManager().Clear(); }
};
