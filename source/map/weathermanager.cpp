#include "source/map/weathermanager.h"

#include "source/map/weatherconstants.h"

void CWeatherManager::HourlyUpdate()
{
    CopyWeatherDefines();
}
