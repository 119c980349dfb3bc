#pragma once

#include "source/standinblock.h"

// The running battles; saved as a block of the game state.
class CCombatManager : public CStandInBlock
{
};
