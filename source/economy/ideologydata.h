#pragma once

#include "source/common/rawblock.h"

// Stand-in until politics comes: a country's party organisation or
// popularity per ideology, kept as its saved block.
class CIdeologyData : public CRawBlock
{
};
