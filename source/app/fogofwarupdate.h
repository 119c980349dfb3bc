#pragma once

#include <vector>

class CCountryTag;
class CCurrentGameState;
class CGameState;

// Which provinces, by index, the player does not see: its own and its
// controlled provinces and their neighbours are seen, so are the provinces
// of its war partners, allies, overlords and of countries that lifted their
// fog for it, and every province its or an ally's units stand in with its
// neighbours. Reads the game, changes nothing.
std::vector<bool> ComputeHiddenProvinces(const CGameState& state, const CCountryTag& player);

// The provinces' fog flags (their visible flags, the inverse) set to what
// the player sees; with fog of war off every province is seen. Only
// provinces whose flag changes ask the map to redraw.
void ApplyFogOfWar(CCurrentGameState& state, const CCountryTag& player);
