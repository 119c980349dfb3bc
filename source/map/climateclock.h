#pragma once

class CGregorianDate;

// The month (0 to 11) and hour of day (0 to 23) that the provinces' night
// and weather read. The game state's hourly step sets them from the date
// before the weather and the provinces are updated; nothing else may, so
// that every machine's provinces see the same hour.
void SetClimateClock(const CGregorianDate& date);
int GetClimateMonth();
int GetClimateHour();
