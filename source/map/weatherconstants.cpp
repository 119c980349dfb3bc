#include "source/map/weatherconstants.h"

#include <array>

#include "source/config/defines.h"

namespace {

std::array<CFixedPoint, kCopiedWeatherConstants> BuiltInConstants()
{
    std::array<CFixedPoint, kCopiedWeatherConstants> values{};
    const std::pair<EWeatherConstant, int> builtIn[] = {
        {kPressureMin, 870},
        {kPressureMax, 1090},
        {kPressureDefault, 1013},
        {kPressureStep, 5},
        {kPressureReduction, 2},
        {kPressurePropagation, 10},
        {kPressureThreshold, 150},
        {kMaxHumidity, 100},
        {kMaxFromEachPressure, 2},
        {kHighTemperatureAttritionThreshold, 30},
        {kLowTemperatureAttritionThreshold, -10},
        {kWindAttritionThreshold, 30},
        {kCloudCoverageTemperatureDrop, 8},
        {kLandLowTemperatureThreshold, -5},
        {kAirLowTemperatureThreshold, -5},
        {kBombLowTemperatureThreshold, -5},
        {kLandHighTemperatureThreshold, 30},
        {kAirHighTemperatureThreshold, 30},
        {kBombHighTemperatureThreshold, 30},
        {kWeatherMovementDelay, 4},
        {kLowPressureBase, 100},
        {kLowPressureOffset, 100},
    };
    for (const auto& [index, value] : builtIn)
        values[index] = CFixedPoint(value);
    return values;
}

std::array<CFixedPoint, kCopiedWeatherConstants> s_constants = BuiltInConstants();

} // namespace

CFixedPoint GetWeatherConstant(EWeatherConstant index)
{
    return s_constants[index];
}

void CopyWeatherDefines()
{
    const CDefines& defines = *GetDefines();
    for (int index = 0; index < kCopiedWeatherConstants; ++index)
        s_constants[index] = defines.GetWeather(index);
}

CFixedPoint GetWeatherGraphicLimit(EWeatherConstant index)
{
    return GetDefines()->GetWeather(index);
}
