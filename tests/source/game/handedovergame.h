#pragma once

#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/history/historydatabase.h"

// A new game of the world loaded, with the scenario history's wars and
// relations handed to the game as its start does before play.
inline void StartHandedOverGame(CHeadlessGame& game)
{
    game.StartNewGame();
    GetHistoryDataBase().MoveToGameState(GetCurrentGameState().GetDate());
}

// The war in which the two countries fight each other; null at peace or
// for a country not in the game.
inline CWar* WarBetween(const char* first, const char* second)
{
    const CCountry* country = LookupCountryTag(first).GetCountry();
    const CDiplomacyStatus* status = country ? country->GetRelation(LookupCountryTag(second)) : nullptr;
    return status ? status->GetWar() : nullptr;
}
