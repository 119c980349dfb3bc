#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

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

// The weather of one province. So far its state with the save block; the
// hourly step and the queries of combat and movement come with the weather
// simulation.
class CWeather : public CPersistent
{
public:
    CWeather() { Reset(); }

    // Default pressure, everything else 0.
    void Reset();

    // The share that mud adds to the supply tax; 0 until the weather
    // simulation sets its factor.
    CFixedPoint GetMudSupplyTax() const { return CFixedPoint(); }

    // Values at their start value are left out.
    void WriteFields(CTokenWriter& writer) override;
    // Other keys are ignored.
    void ReadField(CTokenReader& reader, int key) override;

private:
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
};
