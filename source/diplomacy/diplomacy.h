#pragma once

#include "source/common/standinblock.h"

// The relation list and the diplomatic history; saved as a block of the game state.
class CDiplomacy : public CStandInBlock
{
};
