#pragma once

#include "morvanelib/core/fixedpoint.h"

class CCountry;

// What the top bar reads of a country beyond its plain values.

// The day's change of dissent that the consumer-goods slider makes; 0
// without that slider.
CFixedPoint GetDailyDissent(const CCountry& country);
// What the daily update adds to national unity, before the effect modifier
// scales it: the strategic-warfare impacts and the national unity modifier,
// a thirtieth a day.
CFixedPoint GetNationalUnityDrift(CCountry& country);
// The officers the units need, as the officers and their ratio tell: 0
// while the ratio is at its cap. The ratio is 1 also while none are needed.
CFixedPoint GetOfficersNeeded(const CCountry& country);
