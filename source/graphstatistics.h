#pragma once

#include "source/standinblock.h"

// A statistics series of the ledger; saved as a block of the game state.
class CGraphStatistics : public CStandInBlock
{
};
