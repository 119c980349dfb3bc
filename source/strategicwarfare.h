#pragma once

#include "source/rawblock.h"

// Stand-in until combat comes: the effects of strategic warfare on a
// country, kept as their saved block.
class CStrategicWarfare : public CRawBlock
{
};
