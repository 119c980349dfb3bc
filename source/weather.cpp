/*
 * Gives the weather billboard kinds their one definition each, so that the whole program shares
 * the same objects.
 */
#include "source/weather.h"

const CString kWeatherThunderstorm = "weather_thunderstorm";
const CString kWeatherSnowStorm = "weather_snow_storm";
const CString kWeatherSnow = "weather_snow";
const CString kWeatherRain = "weather_rain";
const CString kWeatherCloud = "weather_cloud";
const CString kWeatherPartialCloud = "weather_partialcloud";
const CString kWeatherNone;
