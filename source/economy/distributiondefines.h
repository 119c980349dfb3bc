#pragma once

#include <algorithm>

#include "morvanelib/core/fixedpoint.h"
#include "source/config/defineindex.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/modifiers/modifier.h"

// What the sliders' steps and texts read: economy defines by index, the
// country's national modifier, and the 0.01 of the percentages.

inline CFixedPoint Hundredth()
{
    CFixedPoint hundredth;
    hundredth.SetRaw(10);
    return hundredth;
}

inline CFixedPoint EconomyDefine(int index)
{
    return GetDefines()->GetEconomy(index);
}

inline CFixedPoint NationalModifier(const CCountry& country, int type)
{
    return country.GetGlobalModifier().GetValue(type);
}

inline CFixedPoint AtLeastZero(CFixedPoint value)
{
    return std::max(value, CFixedPoint());
}
