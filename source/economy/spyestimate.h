#pragma once

#include "morvanelib/core/fixedpoint.h"

class CSimpleRandom;

// What spies report of a value: the truth plus an error whose spread shrinks
// as the spies' level rises. The screens and the AI draw from generators of
// their own, so that a report stays the same within a month.

// One error of about ± magnitude × spread / 2; one draw. The float steps
// are fixed so that every machine shows the same report.
CFixedPoint SpyEstimateError(CSimpleRandom& random, float spread, CFixedPoint magnitude);
// The error of one draw of 0 to 1.
CFixedPoint SpyErrorOfDraw(float draw, float spread, CFixedPoint magnitude);
// value + one error, not below the floor.
CFixedPoint SpyEstimateAtLeast(CFixedPoint value, CSimpleRandom& random, float spread, CFixedPoint floor,
                               CFixedPoint magnitude);
// value + one error of magnitude high, within low and high.
CFixedPoint SpyEstimateClamped(CFixedPoint value, CSimpleRandom& random, float spread, CFixedPoint low,
                               CFixedPoint high);
// (1 - visibility) + least, within least and 1.
float GetSpySpread(float visibility, double least);

// A detection chance in whole percent: 100 × define × level, both in
// thousandths.
int GetSpyChance(CFixedPoint define, int level);
// An effective level raised by a mission's bonus.
int GetSpyLevelWithBonus(int level, CFixedPoint bonus);
// A roll below `revealed` shows a unit's level 8, below `named` 4, below
// `located` 2, and below the chance 1.
struct CSpyRollBounds
{
    int revealed = 0;
    int named = 0;
    int located = 0;
};
CSpyRollBounds GetSpyRollBounds(int chance);
