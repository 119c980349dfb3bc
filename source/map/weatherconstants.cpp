/*
 * Holds the working copies of the weather constants that GetWeatherConstant reads. They start from
 * a built-in table, and CopyWeatherDefines replaces the whole array with the values of the
 * defines, so nothing built in outlives that call.
 */
#include "source/map/weatherconstants.h"

#include "source/config/defines.h"

namespace {

std::array<CFixedPoint, kCopiedWeatherConstants> BuiltInConstants()
{
    // Constants the table leaves out, such as kMinHumidity and the impact modifiers, stay 0 until
    // the defines are copied.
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

} // namespace

std::array<CFixedPoint, kCopiedWeatherConstants> g_weatherConstants = BuiltInConstants();

void CopyWeatherDefines()
{
    const CDefines& defines = *GetDefines();
    // The enum value is itself the index into the defines, so the order of EWeatherConstant has to
    // match theirs.
    for (int index = 0; index < kCopiedWeatherConstants; ++index)
        g_weatherConstants[index] = defines.GetWeather(index);
}
