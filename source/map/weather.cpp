/*
 * Works out the weather over a province hour by hour and what it does to fighting, flying,
 * movement, supply and spotting. HourlyUpdate runs a chain whose order matters: evaporation feeds
 * humidity, humidity builds cloud, cloud falls as rain, rain and cold make mud and frost, then the
 * temperature moves. The steps may overshoot, and one clamp at the end brings the fields back into
 * range. SpreadTo passes weather on to neighbours, and the getters turn the fields into modifiers,
 * a picture type or a tooltip without changing them.
 */
#include "source/map/weather.h"

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/localisedtext.h"
#include "source/config/defines.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/map/weatherconstants.h"

const CString kWeatherThunderstorm = "weather_thunderstorm";
const CString kWeatherSnowStorm = "weather_snow_storm";
const CString kWeatherSnow = "weather_snow";
const CString kWeatherRain = "weather_rain";
const CString kWeatherCloud = "weather_cloud";
const CString kWeatherPartialCloud = "weather_partialcloud";
const CString kWeatherNone;

namespace {

constexpr int kTargetTemperatureSite = 0;

CFixedPoint Constant(EWeatherConstant index)
{
    return GetWeatherConstant(index);
}

CFixedPoint ClampTo(CFixedPoint value, CFixedPoint low, CFixedPoint high)
{
    return value < low ? low : value > high ? high : value;
}

const CFixedPoint kZero;
const CFixedPoint kOne(1);
const CFixedPoint kMostWind(200);
const CFixedPoint kLeastTemperature(-50);
const CFixedPoint kMostTemperature(50);

} // namespace

// The constants of one kind of flight: wind, cold, heat, cloud and rain.
struct CWeather::CFlightConstants
{
    // All seven have one type, so the brace lists of GetAirCombatModifier and GetBombingModifier
    // must keep this order; a swapped pair would still compile.
    EWeatherConstant windSpeed;
    EWeatherConstant lowThreshold;
    EWeatherConstant lowImpact;
    EWeatherConstant highThreshold;
    EWeatherConstant highImpact;
    EWeatherConstant cloud;
    EWeatherConstant rain;
};

// In the order of the save block.
const CWeather::CField CWeather::kFields[] = {
    {1293, &CWeather::m_humidity},      {1294, &CWeather::m_pressure},  {1295, &CWeather::m_windSpeed},
    {1296, &CWeather::m_temperature},   {1297, &CWeather::m_precipitation}, {1298, &CWeather::m_muddyness},
    {1300, &CWeather::m_frozen},        {1303, &CWeather::m_cloudCoverage},
};

// Reset, WriteFields and ReadField all go through kFields, so a field added to that table is
// covered by the three; Clamp lists its fields itself and needs its own line.
void CWeather::Reset()
{
    for (const CField& field : kFields)
        this->*field.member = CFixedPoint();
    m_pressure = Constant(kPressureDefault);
    m_front = nullptr;
}

void CWeather::WriteFields(CTokenWriter& writer)
{
    for (const CField& field : kFields) {
        // Only values that differ from what Reset sets are written. ReadField never touches a
        // field missing from the save, so a weather must hold the reset values before it is read.
        const CFixedPoint start = field.member == &CWeather::m_pressure ? Constant(kPressureDefault) : CFixedPoint();
        if (this->*field.member != start)
            writer.WriteFixedPoint(field.keyword, this->*field.member);
    }
}

void CWeather::ReadField(CTokenReader& reader, int key)
{
    for (const CField& field : kFields) {
        if (field.keyword == key) {
            reader.ReadFixedPoint(this->*field.member);
            return;
        }
    }
    reader.SkipValue();
}

void CWeather::Clamp()
{
    m_windSpeed = ClampTo(m_windSpeed, kZero, kMostWind);
    m_temperature = ClampTo(m_temperature, kLeastTemperature, kMostTemperature);
    m_humidity = ClampTo(m_humidity, Constant(kMinHumidity), Constant(kMaxHumidity));
    m_muddyness = ClampTo(m_muddyness, kZero, kOne);
    m_frozen = ClampTo(m_frozen, kZero, kOne);
    m_precipitation = ClampTo(m_precipitation, kZero, kOne);
    m_cloudCoverage = ClampTo(m_cloudCoverage, kZero, kOne);
    m_pressure = ClampTo(m_pressure, Constant(kPressureMin), Constant(kPressureMax));
}

void CWeather::HourlyUpdate(const CProvince& province)
{
    m_front = province.GetWeatherFront();
    // With no front to drive it the wind halves each hour: 40, 20, 10.
    if (m_front == nullptr)
        m_windSpeed = m_windSpeed * Thousandths(500);
    Evaporate(province);
    // Precipitate has not run yet, so this is last hour's rain, which the clamp held to 1: at most
    // 10 humidity goes.
    if (m_front == nullptr)
        m_humidity -= m_precipitation * CFixedPoint(10);
    FormClouds(province);
    const bool isLand = province.IsLand();
    Precipitate(isLand);
    if (isLand) {
        // Mud goes before frost, so frost that thaws away this hour still makes mud.
        UpdateMud(province);
        UpdateFrost();
    }
    UpdateTemperature(province);
    if (m_pressure < Constant(kPressureDefault) && (isLand || province.GetWeatherFront() == nullptr))
        m_pressure += Constant(kPressureStep);
    Clamp();
}

// Warmer air takes up more water, less of it as the air fills and as the
// pressure rises; the sea gives as if ten degrees warmer.
void CWeather::Evaporate(const CProvince& province)
{
    CFixedPoint warmth = m_temperature > kZero ? m_temperature : kZero;
    CFixedPoint source = kOne;
    if (province.IsLand()) {
        const CTerrain* terrain = province.GetTerrain();
        source = terrain != nullptr ? terrain->GetHumidity() : kZero;
    } else {
        warmth += CFixedPoint(10);
    }
    // Below 1 the division would raise the warmth instead, and at 0 it would divide by zero.
    if (m_humidity >= kOne)
        warmth = warmth / m_humidity;
    const CFixedPoint pressure =
        (m_pressure - Constant(kPressureMin)) / (Constant(kPressureMax) - Constant(kPressureMin));
    // At 20 degrees on land, humidity 50, source 1 and pressure midway between its limits, warmth
    // is 20 / 50 = 0.4 and the gain 0.5 x 0.4 x 0.2 = 0.04.
    m_humidity += ((kOne - pressure) * warmth) * (source / CFixedPoint(5));
}

void CWeather::FormClouds(const CProvince& province)
{
    const CFixedPoint tenth = m_temperature / CFixedPoint(10);
    // At 20 degrees a humidity of 60 gives 60 / 2 = 30. With a terrain precipitation of 0 that is
    // enough on land, where the threshold is 20, but not at sea, where it is 50. Testing the tenth
    // also keeps a quotient that comes out as zero from being divided by.
    const CFixedPoint saturation = tenth > kZero ? m_humidity / tenth : m_humidity;
    const CTerrain* terrain = province.GetTerrain();
    CFixedPoint threshold = CFixedPoint(50) - (terrain != nullptr ? terrain->GetPrecipitation() : kZero);
    if (province.IsLand())
        threshold -= CFixedPoint(30);
    if (saturation >= threshold)
        m_cloudCoverage += Thousandths(100);
}

// Land under no front rains out any cloud; a front holds a quarter, the sea
// half.
void CWeather::Precipitate(bool isLand)
{
    m_precipitation = kZero;
    const CFixedPoint held = !isLand ? Thousandths(500) : m_front != nullptr ? Thousandths(250) : kZero;
    // On land under a front a cover of 0.65 gives (0.65 - 0.25) x 2 = 0.8 and then loses 0.8 x
    // 0.075 = 0.06. The result can pass 1 until the clamp.
    if (m_cloudCoverage > held)
        m_precipitation = (m_cloudCoverage - held) * CFixedPoint(2);
    m_cloudCoverage -= m_precipitation * Thousandths(75);
}

// Roads drain the mud; rain and thawing frost make it.
void CWeather::UpdateMud(const CProvince& province)
{
    const CFixedPoint drain = province.GetInfrastructure();
    // With an infrastructure of 0.4 a wet hour adds 0.6 x 0.05 = 0.03 and a dry one takes 0.4 x
    // 0.05 = 0.02.
    if (m_precipitation > Thousandths(500) || (m_frozen > kZero && m_temperature >= kZero))
        m_muddyness += (kOne - drain) * Thousandths(50);
    else
        m_muddyness -= drain * Thousandths(50);
    if (m_temperature > CFixedPoint(15))
        m_muddyness -= Thousandths(50);
}

void CWeather::UpdateFrost()
{
    const CFixedPoint increase = Constant(kHourlyFrozenIncrease);
    // The first match wins: precipitation below zero can freeze the ground up to the clamp, dry
    // cold below -10 only to about a half and below -2 to about a quarter. At -12, dry and frozen
    // at 0.6, no branch applies and the frost holds.
    if (m_temperature < kZero && m_precipitation > Thousandths(250))
        m_frozen += increase;
    else if (m_temperature < CFixedPoint(-10) && m_frozen < Thousandths(500))
        m_frozen += increase / CFixedPoint(5);
    else if (m_temperature < CFixedPoint(-2) && m_frozen < Thousandths(250))
        m_frozen += increase / CFixedPoint(10);
    else if (m_temperature > kZero)
        m_frozen -= Constant(kHourlyThaw);
}

// Land changes temperature twice as fast as the sea; at its target the
// temperature still rises, and falls back the next hour.
void CWeather::UpdateTemperature(const CProvince& province)
{
    CFixedPoint rate = Constant(kTemperatureChangeSpeed);
    if (province.IsLand())
        rate = rate * CFixedPoint(2);
    if (m_temperature > GetTargetTemperature(province))
        m_temperature -= rate;
    else
        m_temperature += rate;
}

CFixedPoint CWeather::GetTargetTemperature(const CProvince& province)
{
    const CProvinceTemplate* provinceTemplate = province.GetTemplate();
    CFixedPoint target = provinceTemplate != nullptr ? provinceTemplate->GetClimate() : kZero;
    target += CFixedPoint(GetRandomInteger(kTargetTemperatureSite) % 3);
    switch (province.GetSeason()) {
    case 2:
        target += CFixedPoint(5);
        break;
    case 1:
    case 3:
        target += kOne;
        break;
    case 4:
        target -= CFixedPoint(4);
        // The two latitude drops add up: in season 4 a factor of 0.97 gives -4 - 2 - 4 = -10
        // degrees, and 0.7 gives -8.
        if (province.GetLatitudeFactor() > Thousandths(950))
            target -= CFixedPoint(2);
        if (province.GetLatitudeFactor() > Thousandths(650))
            target -= CFixedPoint(4);
        break;
    default:
        break;
    }
    target -= m_cloudCoverage * Constant(kCloudCoverageTemperatureDrop);
    if (province.GetNightFlag())
        target -= CFixedPoint(5);
    return target;
}

CFixedPoint CWeather::GetAttritionFactor() const
{
    const bool extreme = m_temperature >= Constant(kHighTemperatureAttritionThreshold) ||
        m_temperature <= Constant(kLowTemperatureAttritionThreshold);
    return extreme || m_windSpeed >= Constant(kWindAttritionThreshold) ? kOne : kZero;
}

CFixedPoint CWeather::GetLandCombatModifier() const
{
    // The added 5 lets rain count in still air: 0.8 rain with no wind gives 4 before the constant.
    CFixedPoint rain = m_precipitation * (m_windSpeed + CFixedPoint(5)) * Constant(kLandRainImpactModifier);
    // Only the rain is capped; the cold and heat parts below are added on top and grow with each
    // degree past their threshold.
    CFixedPoint modifier = rain < Constant(kLandRainImpactCap) ? rain : Constant(kLandRainImpactCap);
    const CFixedPoint low = Constant(kLandLowTemperatureThreshold);
    if (m_temperature < low)
        modifier += (low - m_temperature) * Constant(kLandLowTemperatureImpact);
    const CFixedPoint high = Constant(kLandHighTemperatureThreshold);
    if (m_temperature > high)
        modifier += (m_temperature - high) * Constant(kLandHighTemperatureImpact);
    return modifier;
}

CFixedPoint CWeather::GetFlightModifier(const CFlightConstants& constants) const
{
    CFixedPoint modifier = m_windSpeed * Constant(constants.windSpeed);
    // Cold and heat are flat steps here, not per degree as in land combat, and apply at the
    // threshold itself.
    if (m_temperature <= Constant(constants.lowThreshold))
        modifier += Constant(constants.lowImpact);
    if (m_temperature >= Constant(constants.highThreshold))
        modifier += Constant(constants.highImpact);
    return modifier + m_cloudCoverage * Constant(constants.cloud) + m_precipitation * Constant(constants.rain);
}

CFixedPoint CWeather::GetAirCombatModifier() const
{
    return GetFlightModifier({kAirWindSpeedModifier, kAirLowTemperatureThreshold, kAirLowTemperatureImpact,
        kAirHighTemperatureThreshold, kAirHighTemperatureImpact, kAirCloudModifier, kAirRainModifier});
}

CFixedPoint CWeather::GetBombingModifier() const
{
    return GetFlightModifier({kBombWindSpeedModifier, kBombLowTemperatureThreshold, kBombLowTemperatureImpact,
        kBombHighTemperatureThreshold, kBombHighTemperatureImpact, kBombCloudModifier, kBombRainModifier});
}

CFixedPoint CWeather::GetNavalCombatModifier() const
{
    return m_windSpeed * Constant(kNavalWindSpeedModifier) + m_precipitation * Constant(kNavalRainModifier);
}

CFixedPoint CWeather::GetPrecipitationImpact() const
{
    return m_precipitation * Constant(kFiringRangeModifier);
}

CFixedPoint CWeather::GetMudMovementModifier() const
{
    // Frost of any amount cancels the mud's effect but leaves m_muddyness as it is, so the mud
    // counts again once the frost is gone.
    return m_frozen != kZero ? kZero : m_muddyness * Constant(kMuddynessMovementModifier);
}

CFixedPoint CWeather::GetMudSupplyTax() const
{
    return m_frozen != kZero ? kZero : m_muddyness * Constant(kMuddynessSupplyTaxModifier);
}

CFixedPoint CWeather::GetSpottingModifier() const
{
    return (m_cloudCoverage * Constant(kSpottingCloudModifier)).Negate() -
        m_precipitation * Constant(kSpottingRainModifier);
}

bool CWeather::IsFlyingAllowed() const
{
    return m_cloudCoverage < Constant(kAllowedToFlyThreshold);
}

// Every province asks each hour; the defines are found once for the six
// limits.
const CString& CWeather::GetGraphicalType() const
{
    const CDefines& defines = *GetDefines();
    const auto limit = [&defines](EWeatherConstant index) { return defines.GetWeather(index); };
    // Snow is asked first. Below zero, precipitation that does not pass the snow limit goes on to
    // the rain and cloud tests as in warm weather.
    if (m_precipitation > limit(kGfxSnowLimit) && m_temperature < kZero)
        return m_windSpeed > limit(kGfxSnowStormLimit) ? kWeatherSnowStorm : kWeatherSnow;
    if (m_precipitation <= limit(kGfxRainLimit)) {
        if (m_cloudCoverage > limit(kGfxCloudLimit))
            return kWeatherCloud;
        return m_cloudCoverage > limit(kGfxPartialCloudLimit) ? kWeatherPartialCloud : kWeatherNone;
    }
    return m_windSpeed <= limit(kGfxStormLimit) ? kWeatherRain : kWeatherThunderstorm;
}

// Neighbours are not clamped here; that comes with their next HourlyUpdate.
void CWeather::SpreadTo(const std::vector<CWeather*>& neighbours)
{
    const CFixedPoint carried = m_humidity * Thousandths(980);
    m_humidity -= carried / CFixedPoint(5);
    for (CWeather* neighbour : neighbours) {
        neighbour->m_humidity += carried;
        if (neighbour->m_pressure > m_pressure) {
            // The wind comes from the pressure difference and must be taken before the next line
            // levels it: 1010 against 990 gives 20 x 0.2 = 4 more wind.
            neighbour->m_windSpeed += (neighbour->m_pressure - m_pressure) * Thousandths(200);
            neighbour->m_pressure = m_pressure;
        }
        neighbour->m_temperature = m_temperature;
    }
}

namespace {

// One line of the tooltip: the label, the value and its unit.
CString TooltipLine(const char* label, CFixedPoint value, int decimals, const char* unit)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), label) + ": " +
           CString::FromFixedPointDecimals(value, decimals) + unit + "\n";
}

} // namespace

CString CWeather::GetTooltip() const
{
    const CFixedPoint percent(100);
    // Humidity is kept on its own scale between kMinHumidity and kMaxHumidity, so unlike the
    // fields that run from 0 to 1 it is not multiplied by 100.
    return TooltipLine("TEMPERATURE", m_temperature, 1, "C") + TooltipLine("PRESSURE", m_pressure, 1, "mb") +
           TooltipLine("WINDSPEED", m_windSpeed, 1, "kph") + TooltipLine("HUMIDITY", m_humidity, 2, "%") +
           TooltipLine("OVERCAST", m_cloudCoverage * percent, 2, "%") +
           TooltipLine("PRECIPITATION", m_precipitation * percent, 2, "%") +
           TooltipLine("MUDDY", m_muddyness * percent, 2, "%") + TooltipLine("FROZEN", m_frozen * percent, 2, "%");
}

// Eight sectors of an eighth of a turn, centred on the compass points; the
// last half sector is west again.
CString GetDirectionName(CFixedPoint direction)
{
    // Bounds are the last raw value of each sector in thousandths of a turn, 125 apart from a
    // first half sector of 62.5 rounded up to 63. The first match wins, so they must ascend: 250
    // passes 63 and 188 and stops at 313, north. 950 passes them all and keeps the west set
    // beforehand.
    static const struct
    {
        int upToRaw;
        const char* key;
    } kSectors[] = {
        {63, "DIR_WEST"},   {188, "DIR_NORTHWEST"}, {313, "DIR_NORTH"}, {438, "DIR_NORTHEAST"},
        {563, "DIR_EAST"},  {688, "DIR_SOUTHEAST"}, {813, "DIR_SOUTH"}, {938, "DIR_SOUTHWEST"},
    };
    const char* key = "DIR_WEST";
    for (const auto& sector : kSectors) {
        if (direction.GetRaw() <= sector.upToRaw) {
            key = sector.key;
            break;
        }
    }
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}
