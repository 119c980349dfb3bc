/*
 * Checks a calendar kept as one count of hours, in which years have 365 days and no leap day, and
 * month and day count from 0. The tests derive fields from the count, move dates through the
 * setters and let the count wrap.
 */
#include "morvanelib/core/gregoriandate.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kHoursPerYear = 365 * 24;

TEST(GregorianDate, DerivesFieldsFromHours)
{
    struct Case
    {
        int hours;
        int year;
        int month;
        int day;
        int hour;
    };
    // Hour 0 lies 5000 years before year 0, and 5000 * 8760 is 43800000. Each case adds or
    // subtracts hours from there.
    const Case cases[] = {
        {43800000, 0, 0, 0, 0},
        {43800000 + 59 * 24 + 23, 0, 2, 0, 23},      // 1 March, the day after 28 February
        {43800000 + 364 * 24, 0, 11, 30, 0},          // 31 December
        {43800000 - 24, 0, 0, -1, 0},                 // the day before year 0
        {43800000 - kHoursPerYear - 5, -1, 0, 0, -5},  // fields before year 0 are negative
        {0, -5000, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const CGregorianDate date(c.hours);
        EXPECT_EQ(date.GetYear(), c.year) << c.hours;
        EXPECT_EQ(date.GetMonthOfYear(), c.month) << c.hours;
        EXPECT_EQ(date.GetDayOfMonth(), c.day) << c.hours;
        EXPECT_EQ(date.GetHour(), c.hour) << c.hours;
    }
}

TEST(GregorianDate, SettersKeepTheOtherFieldsAndRunOver)
{
    // The day is carried as an index: 30 in a February of 28 days leaves 2, the third of March.
    CGregorianDate date(43800000 + 1936 * kHoursPerYear + 30 * 24 + 6); // 31 January 1936, 6:00
    date.SetMonth(1);                                                   // no 31 February: 3 March
    EXPECT_EQ(date.GetMonthOfYear(), 2);
    EXPECT_EQ(date.GetDayOfMonth(), 2);
    EXPECT_EQ(date.GetHour(), 6);
    date.SetYear(1940);
    EXPECT_EQ(date.GetYear(), 1940);
    EXPECT_EQ(date.GetMonthOfYear(), 2);
    date.SetDayOfMonth(-1); // the last day of the previous month
    EXPECT_EQ(date.GetMonthOfYear(), 1);
    EXPECT_EQ(date.GetDayOfMonth(), 27);
    date.SetMonth(12); // January of the following year
    EXPECT_EQ(date.GetYear(), 1941);
    EXPECT_EQ(date.GetMonthOfYear(), 0);
}

TEST(GregorianDate, ArithmeticWrapsInsteadOfOverflowing)
{
    CGregorianDate date(2147483647 - 10);
    date.AddDays(1);
    // The sum is formed unsigned because signed overflow is undefined; 2147483661 comes back as
    // -2147483635.
    EXPECT_EQ(date.GetHourCount(), static_cast<int>(2147483647u - 10u + 24u));
}
} // namespace
