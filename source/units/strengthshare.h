#pragma once

#include "morvanelib/core/fixedpoint.h"

class CUnit;

// The unit's strength over its full strength, three decimals; -0.001 for a
// unit without any full strength. What the shatter threshold is held
// against.
CFixedPoint GetStrengthShare(const CUnit& unit);
