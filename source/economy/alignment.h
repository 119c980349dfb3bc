#pragma once

#include "source/common/rawblock.h"

// Stand-in until factions come: a country's position in the faction
// triangle, kept as its saved block.
class CAlignment : public CRawBlock
{
};
