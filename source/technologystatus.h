#pragma once

#include "source/rawblock.h"

// Stand-in until research comes: a country's research state, kept as its
// saved block.
class CTechnologyStatus : public CRawBlock
{
public:
    // Re-applies the researched levels to the country's derived values; there
    // are none before research comes.
    void ReapplyLevels() {}
};
