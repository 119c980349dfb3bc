#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "source/config/defines.h"

// Positions of the military defines that the units' hourly and daily steps
// read.
enum EUnitMilitaryDefine
{
    kMilitaryExpGainLand = 18,
    kMilitaryExpGainNaval = 19,
    kMilitaryExpGainAir = 20,
    kMilitaryExpGainDiv = 21,
    kMilitaryExpGainLeader = 22,
    kMilitaryLandSpeedModifier = 23,
    kMilitaryNavalSpeedModifier = 24,
    kMilitaryAirSpeedModifier = 25,
    kMilitaryUnitDiginCap = 34,
    kMilitaryStratRedepBaseSpeed = 95,
};

inline CFixedPoint MilitaryDefine(EUnitMilitaryDefine index)
{
    return GetDefines()->GetMilitary(index);
}
