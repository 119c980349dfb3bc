#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "source/game/player.h"

class CCommand;
class CGameState;

// The players of the departed machines that the game knows, in the order
// of the machines.
std::vector<CPlayer> FindLostPlayers(CGameState& state, const CList<int>& machines);
// What the host posts for a lost player: the player taken out of the game,
// then its country given up to the AI.
std::vector<std::unique_ptr<CCommand>> MakeLostPlayerCommands(const CPlayer& player);
