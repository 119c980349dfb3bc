/*
 * Looks up the player's country record through the current game state.
 */
#include "source/views/playercountry.h"

#include "source/country/countrytag.h"
#include "source/game/gamestate.h"

CCountry* GetPlayerCountryRecord()
{
    return GetCurrentGameState().GetPlayerCountry().GetCountry();
}
