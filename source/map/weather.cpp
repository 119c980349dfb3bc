#include "source/map/weather.h"

#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

const CString kWeatherThunderstorm = "weather_thunderstorm";
const CString kWeatherSnowStorm = "weather_snow_storm";
const CString kWeatherSnow = "weather_snow";
const CString kWeatherRain = "weather_rain";
const CString kWeatherCloud = "weather_cloud";
const CString kWeatherPartialCloud = "weather_partialcloud";
const CString kWeatherNone;

namespace {

const CFixedPoint kDefaultPressure(1013);

} // namespace

// In the order of the save block.
const CWeather::CField CWeather::kFields[] = {
    {1293, &CWeather::m_humidity},      {1294, &CWeather::m_pressure},  {1295, &CWeather::m_windSpeed},
    {1296, &CWeather::m_temperature},   {1297, &CWeather::m_precipitation}, {1298, &CWeather::m_muddyness},
    {1300, &CWeather::m_frozen},        {1303, &CWeather::m_cloudCoverage},
};

void CWeather::Reset()
{
    for (const CField& field : kFields)
        this->*field.member = CFixedPoint();
    m_pressure = kDefaultPressure;
}

void CWeather::WriteFields(CTokenWriter& writer)
{
    for (const CField& field : kFields) {
        const CFixedPoint start = field.member == &CWeather::m_pressure ? kDefaultPressure : CFixedPoint();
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
