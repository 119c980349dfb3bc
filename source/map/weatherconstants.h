#pragma once

#include <array>

#include "morvanelib/core/fixedpoint.h"

// The weather constants by their index in the defines' weather group. The
// weather steps read copies of the first ones, taken by CopyWeatherDefines;
// the billboard limits are read from the defines at each use.
enum EWeatherConstant
{
    kPressureMin,
    kPressureMax,
    kPressureDefault,
    kPressureStep,
    kPressureReduction,
    kPressurePropagation,
    kPressureThreshold,
    kMaxHumidity,
    kMinHumidity,
    kMaxFromEachPressure,
    kHighTemperatureAttritionThreshold,
    kLowTemperatureAttritionThreshold,
    kWindAttritionThreshold,
    kCloudCoverageTemperatureDrop,
    kLandRainImpactModifier,
    kLandRainImpactCap,
    kLandLowTemperatureThreshold,
    kLandLowTemperatureImpact,
    kLandHighTemperatureThreshold,
    kLandHighTemperatureImpact,
    kAirLowTemperatureThreshold,
    kAirLowTemperatureImpact,
    kAirHighTemperatureThreshold,
    kAirHighTemperatureImpact,
    kAirWindSpeedModifier,
    kAirCloudModifier,
    kAirRainModifier,
    kBombLowTemperatureThreshold,
    kBombLowTemperatureImpact,
    kBombHighTemperatureThreshold,
    kBombHighTemperatureImpact,
    kBombWindSpeedModifier,
    kBombCloudModifier,
    kBombRainModifier,
    kNavalWindSpeedModifier,
    kNavalRainModifier,
    kMuddynessMovementModifier,
    kHourlyFrozenIncrease,
    kHourlyThaw,
    kTemperatureChangeSpeed,
    kWeatherMovementDelay,
    kLowPressureBase,
    kLowPressureOffset,
    kAllowedToFlyThreshold,
    kSpottingCloudModifier,
    kSpottingRainModifier,
    kMuddynessSupplyTaxModifier,
    kFiringRangeModifier,
    kCopiedWeatherConstants,
    kGfxRainLimit = kCopiedWeatherConstants,
    kGfxSnowLimit,
    kGfxStormLimit,
    kGfxSnowStormLimit,
    kGfxPartialCloudLimit,
    kGfxCloudLimit,
};

// A fixed-point value given in thousandths, as the weather's constants are.
inline CFixedPoint Thousandths(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

// The copies behind GetWeatherConstant, which every province's hourly step
// reads a dozen times: inline, the read is one load.
extern std::array<CFixedPoint, kCopiedWeatherConstants> g_weatherConstants;

// The copy of a constant; built-in values until the first copy.
inline CFixedPoint GetWeatherConstant(EWeatherConstant index)
{
    return g_weatherConstants[index];
}
// Copies every constant before the billboard limits from the defines; one
// missing from the defines file becomes 0.
void CopyWeatherDefines();
