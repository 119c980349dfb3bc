#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/common/rawblock.h"
#include "source/game/kovdate.h"

// Stand-in until combat comes: the effects of strategic warfare on a
// country, kept as their saved block.
class CStrategicWarfare : public CRawBlock
{
public:
    void DailyUpdate(const CKovDate&) {}
    // The sum of the three effects it has accumulated.
    CFixedPoint GetAccumulatedEffects() const { return CFixedPoint(); }
};
