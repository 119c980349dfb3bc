#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

// The diplomacy define of the index, as the actions read their costs and
// relation changes.
CFixedPoint GetDiplomacyDefine(int index);

// A cost or change as the actions' texts show it.
CString TwoDecimals(CFixedPoint value);

// The text of a neutrality above its limit: the key's "VAL" with two
// decimals and "LIM" in the plain form.
CString NeutralityLimitText(const char* key, CFixedPoint neutrality, CFixedPoint limit);
