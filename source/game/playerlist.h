#pragma once

#include "morvanelib/core/list.h"
#include "source/game/player.h"

// An owning list of copies of player records: the game's players as the
// chat window and the multiplayer handler walk them.
using CPlayerList = CList<CPlayer>;
