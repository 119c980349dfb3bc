#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CProvince;
class CWeatherFront;

// The weather billboard kinds drawn over a province. Each kind is one object,
// and the weather code tells the kinds apart by which of them a province
// holds; kWeatherNone, empty, stands for no billboard.
extern const CString kWeatherThunderstorm;
extern const CString kWeatherSnowStorm;
extern const CString kWeatherSnow;
extern const CString kWeatherRain;
extern const CString kWeatherCloud;
extern const CString kWeatherPartialCloud;
extern const CString kWeatherNone;

// The name of a heading given as a fraction of a full turn (0 west, 0.25
// north, 0.5 east, 0.75 south), in the player's language.
CString GetDirectionName(CFixedPoint direction);

// The weather of one province: humidity (in percent), pressure (millibar),
// wind (km/h), temperature (degrees), and precipitation, mud, frost and
// cloud cover as shares of 1. The constants are those of
// source/map/weatherconstants.h.
class CWeather : public CPersistent
{
public:
    CWeather() { Reset(); }

    // Default pressure, everything else 0.
    void Reset();
    // Every value back into its range.
    void Clamp();

    // The hour's step of the province's weather, after the fronts moved:
    // evaporation, clouds, precipitation, mud, frost, temperature and
    // pressure. One random draw, for the target temperature.
    void HourlyUpdate(const CProvince& province);
    // Climate, season, cloud and night, plus 0 to 2 degrees drawn.
    CFixedPoint GetTargetTemperature(const CProvince& province);

    // The weather's share in what other subsystems compute.
    CFixedPoint GetAttritionFactor() const;
    CFixedPoint GetLandCombatModifier() const;
    CFixedPoint GetAirCombatModifier() const;
    CFixedPoint GetBombingModifier() const;
    CFixedPoint GetNavalCombatModifier() const;
    CFixedPoint GetPrecipitationImpact() const;
    // Frozen ground carries whatever its mud.
    CFixedPoint GetMudMovementModifier() const;
    CFixedPoint GetMudSupplyTax() const;
    CFixedPoint GetSpottingModifier() const;
    bool IsFlyingAllowed() const;
    bool IsFreezing() const { return m_temperature < CFixedPoint(); }
    // One of the weather billboard kinds above.
    const CString& GetGraphicalType() const;
    // Eight lines, one per value, each with its label and unit.
    CString GetTooltip() const;

    // A front hands its humidity on to the neighbours it reached, each of
    // which takes its temperature and, where higher, its pressure, the drop
    // becoming wind. The humidity given leaves even when none was reached.
    void SpreadTo(const std::vector<CWeather*>& neighbours);

    CFixedPoint GetHumidity() const { return m_humidity; }
    CFixedPoint GetPressure() const { return m_pressure; }
    CFixedPoint GetWindSpeed() const { return m_windSpeed; }
    CFixedPoint GetTemperature() const { return m_temperature; }
    CFixedPoint GetPrecipitation() const { return m_precipitation; }
    CFixedPoint GetMuddyness() const { return m_muddyness; }
    CFixedPoint GetFrozen() const { return m_frozen; }
    CFixedPoint GetCloudCoverage() const { return m_cloudCoverage; }
    // The fronts set what they carry over the province.
    void SetPressure(CFixedPoint pressure) { m_pressure = pressure; }
    void SetWindSpeed(CFixedPoint windSpeed) { m_windSpeed = windSpeed; }
    void SetHumidity(CFixedPoint humidity) { m_humidity = humidity; }
    void SetTemperature(CFixedPoint temperature) { m_temperature = temperature; }
    void SetCloudCoverage(CFixedPoint cloudCoverage) { m_cloudCoverage = cloudCoverage; }
    void SetPrecipitation(CFixedPoint precipitation) { m_precipitation = precipitation; }
    void SetMuddyness(CFixedPoint muddyness) { m_muddyness = muddyness; }
    void SetFrozen(CFixedPoint frozen) { m_frozen = frozen; }

    // Values at their start value are left out.
    void WriteFields(CTokenWriter& writer) override;
    // Other keys are ignored.
    void ReadField(CTokenReader& reader, int key) override;

private:
    struct CFlightConstants;
    CFixedPoint GetFlightModifier(const CFlightConstants& constants) const;
    void Evaporate(const CProvince& province);
    void FormClouds(const CProvince& province);
    void Precipitate(bool isLand);
    void UpdateMud(const CProvince& province);
    void UpdateFrost();
    void UpdateTemperature(const CProvince& province);

    struct CField
    {
        int keyword;
        CFixedPoint CWeather::*member;
    };
    static const CField kFields[];

    CFixedPoint m_humidity;
    CFixedPoint m_pressure;
    CFixedPoint m_windSpeed;
    CFixedPoint m_temperature;
    CFixedPoint m_precipitation;
    CFixedPoint m_muddyness;
    CFixedPoint m_frozen;
    CFixedPoint m_cloudCoverage;
    const CWeatherFront* m_front = nullptr;
};
