#include <gtest/gtest.h>

#include <vector>

#include "source/map/climateclock.h"
#include "source/map/provincetemplate.h"
#include "tests/source/map/provinceworld.h"

namespace {

// The test world is 64 by 32 pixels: its middle row is y 16, and one hour of
// local time spans 64 / 24 pixels of x.
class ProvinceTimeTest : public CProvinceWorldTest
{
protected:
    void MoveUnitPosition(int id, int x, int y) { Province(id).GetTemplate()->SetUnitPosition(x, y); }

    void StartAt(const CKovDate& date)
    {
        GetCurrentGameState().SetDate(date);
        GetCurrentGameState().StartProvinceTime();
    }
};

TEST_F(ProvinceTimeTest, LatitudeFactorIsTheCentreDistanceFromTheMiddleRow)
{
    StartAt(CKovDate(1936, 1, 1));
    // Centres: Open Sea on the middle row, Isle one row below it, Westmark
    // five rows above, Northcape eleven above, Riverbend eleven below.
    EXPECT_EQ(Province(kOpenSea).GetLatitudeFactor(), CFixedPoint(0));
    EXPECT_EQ(Province(kIsle).GetLatitudeFactor(), CFixedPoint(0.062f));
    EXPECT_EQ(Province(kWestmark).GetLatitudeFactor(), CFixedPoint(0.312f));
    EXPECT_EQ(Province(kNorthcape).GetLatitudeFactor(), CFixedPoint(0.687f));
    EXPECT_EQ(Province(kRiverbend).GetLatitudeFactor(), CFixedPoint(0.687f));
}

TEST_F(ProvinceTimeTest, SeasonsByHalfLatitudeAndMonth)
{
    // The middle row counts as southern; one row higher it is northern.
    MoveUnitPosition(kOpenSea, 33, 16);
    MoveUnitPosition(kIsle, 13, 17);
    struct CCase
    {
        int province;
        std::vector<int> seasonByMonth;
    };
    const CCase cases[] = {
        {kOpenSea, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
        {kIsle, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
        // Southern at 0.312: a month of winter, the southern one.
        {kWestmark, {2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 1, 1}},
        {kNorthcape, {4, 4, 4, 1, 1, 2, 2, 2, 3, 3, 4, 4}},
        {kRiverbend, {2, 2, 2, 3, 3, 4, 4, 4, 1, 1, 2, 2}},
    };
    for (int month = 0; month < 12; ++month) {
        StartAt(CKovDate(1936, month + 1, 10));
        for (const CCase& c : cases)
            EXPECT_EQ(Province(c.province).GetSeason(), c.seasonByMonth[month])
                << "province " << c.province << " month " << month;
    }
}

TEST_F(ProvinceTimeTest, NightOnTheMiddleRowFollowsLocalTime)
{
    StartAt(CKovDate(1936, 1, 1));
    MoveUnitPosition(kOpenSea, 0, 16);
    for (int month : {1, 6, 12}) {
        for (const auto& [hour, night] : {std::pair{6, false}, {7, true}, {17, true}, {18, false}})
            EXPECT_EQ(Province(kOpenSea).IsNightAt(CKovDate(1936, month, 3, hour)), night)
                << "month " << month << " hour " << hour;
    }
    // Half the map's width further east the local hour is 12 hours on.
    MoveUnitPosition(kOpenSea, 32, 16);
    EXPECT_FALSE(Province(kOpenSea).IsNightAt(CKovDate(1936, 1, 3, 18)));
    EXPECT_TRUE(Province(kOpenSea).IsNightAt(CKovDate(1936, 1, 3, 19)));
    EXPECT_TRUE(Province(kOpenSea).IsNightAt(CKovDate(1936, 1, 3, 5)));
    EXPECT_FALSE(Province(kOpenSea).IsNightAt(CKovDate(1936, 1, 3, 6)));
}

TEST_F(ProvinceTimeTest, DaysLengthenTowardsThePoleInSummer)
{
    StartAt(CKovDate(1936, 1, 1));
    // Northcape at 0.687 north: 20.244 hours of June light, 3.756 of December.
    SetClimateClock(CKovDate(1936, 6, 1));
    EXPECT_EQ(Province(kNorthcape).GetSunriseHour(), 2);
    EXPECT_EQ(Province(kNorthcape).GetSunsetHour(), 22);
    SetClimateClock(CKovDate(1936, 12, 1));
    EXPECT_EQ(Province(kNorthcape).GetSunriseHour(), 11);
    EXPECT_EQ(Province(kNorthcape).GetSunsetHour(), 13);
    // The southern Riverbend has the northern December in June.
    SetClimateClock(CKovDate(1936, 6, 1));
    EXPECT_EQ(Province(kRiverbend).GetSunriseHour(), 11);
}

// The day's lengths are kept from the start: a unit position moved across
// the middle row afterwards swaps the months of the long days.
TEST_F(ProvinceTimeTest, AUnitPositionMovedAfterTheStartMovesTheDaysLength)
{
    StartAt(CKovDate(1936, 1, 1));
    SetClimateClock(CKovDate(1936, 6, 1));
    const int x = Province(kNorthcape).GetTemplate()->GetUnitPosition().x;
    struct Case
    {
        int y;
        int sunrise;
    };
    for (const Case& c : {Case{10, 11}, Case{20, 2}}) {
        MoveUnitPosition(kNorthcape, x, c.y);
        EXPECT_EQ(Province(kNorthcape).GetSunriseHour(), c.sunrise) << "y " << c.y;
    }
}

TEST_F(ProvinceTimeTest, IsNightAtLeavesTheClockOfTheOtherProvinces)
{
    StartAt(CKovDate(1936, 1, 1));
    MoveUnitPosition(kOpenSea, 0, 16);
    SetClimateClock(CKovDate(1936, 1, 3, 2));
    EXPECT_FALSE(Province(kOpenSea).IsNight());
    EXPECT_TRUE(Province(kNorthcape).IsNightAt(CKovDate(1936, 12, 3, 0)));
    EXPECT_EQ(GetClimateMonth(), 0);
    EXPECT_EQ(GetClimateHour(), 2);
    EXPECT_FALSE(Province(kOpenSea).IsNight());
}

TEST_F(ProvinceTimeTest, HourlyAndStartStepsSetTheNightFlag)
{
    MoveUnitPosition(kOpenSea, 0, 16);
    StartAt(CKovDate(1936, 1, 3, 7));
    EXPECT_TRUE(Province(kOpenSea).GetNightFlag());
    SetClimateClock(CKovDate(1936, 1, 3, 8));
    Province(kOpenSea).HourlyUpdate();
    EXPECT_TRUE(Province(kOpenSea).GetNightFlag());
    SetClimateClock(CKovDate(1936, 1, 3, 18));
    Province(kOpenSea).HourlyUpdate();
    EXPECT_FALSE(Province(kOpenSea).GetNightFlag());
}

TEST_F(ProvinceTimeTest, MonthlyUpdateRefreshesTheSeasonAndWearsNationalismDown)
{
    StartAt(CKovDate(1936, 1, 1));
    EXPECT_EQ(Province(kNorthcape).GetSeason(), 4);
    GetCurrentGameState().SetDate(CKovDate(1936, 7, 1));
    for (const auto& [before, after] : {std::pair{0.05f, 0.0f}, {0.1f, 0.017f}, {0.0f, 0.0f}}) {
        Province(kNorthcape).SetNationalism(CFixedPoint(before));
        Province(kNorthcape).MonthlyUpdate();
        EXPECT_EQ(Province(kNorthcape).GetNationalism(), CFixedPoint(after)) << before;
    }
    EXPECT_EQ(Province(kNorthcape).GetSeason(), 2);
}

} // namespace
