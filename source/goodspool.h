#pragma once

#include "source/rawblock.h"

// Stand-in until the economy comes: one goods ledger of a country, kept as
// its saved block; Clear empties it.
class CGoodsPool : public CRawBlock
{
};
