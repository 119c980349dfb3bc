#pragma once

#include <algorithm>

#include "morvanelib/core/fixedpoint.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"

// The computer players' name for the same table.
using EUnitMilitaryDefine = EMilitaryDefine;

inline CFixedPoint MilitaryDefine(EMilitaryDefine index)
{
    return GetDefines()->GetMilitary(index);
}

// The days of supplies that units keep in store: the whole days of
// SUPPLYPOOL_DAYS, at least one.
inline int GetSupplyPoolDays()
{
    return std::max(MilitaryDefine(kMilitarySupplypoolDays).GetTruncated(), 1);
}
