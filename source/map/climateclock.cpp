/*
 * Holds one process-wide month and hour, both 0 until SetClimateClock first copies them from a
 * date.
 */
#include "source/map/climateclock.h"

#include "morvanelib/core/gregoriandate.h"

namespace {

int s_month = 0;
int s_hour = 0;

} // namespace

void SetClimateClock(const CGregorianDate& date)
{
    s_month = date.GetMonthOfYear();
    s_hour = date.GetHour();
}

int GetClimateMonth()
{
    return s_month;
}

int GetClimateHour()
{
    return s_hour;
}
