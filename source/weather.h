#pragma once

#include "morvanelib/string.h"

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
