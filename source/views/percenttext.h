#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

// A fraction (1.000 the whole) as a percentage with
// the decimals, worked out in 64 bits: 0.750 reads "75" with none.
CString GetPercentText(const CFixedPoint& fraction, int decimals);
