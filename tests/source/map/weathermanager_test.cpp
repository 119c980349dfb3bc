#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/random.h"
#include "morvanelib/text/textdatabase.h"
#include "source/map/provincetemplate.h"
#include "source/map/weatherconstants.h"
#include "source/map/weatherfront.h"
#include "source/map/weathergeometry.h"
#include "source/map/weathermanager.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/map/provinceworld.h"

namespace {

CFixedPoint Raw(int thousandths)
{
    CFixedPoint value;
    value.SetRaw(thousandths);
    return value;
}

TEST(WeatherGeometryTest, BearingsWrapTheMapAndWindowsWrapOnlyAtTheirEnds)
{
    // From the east edge 20 pixels east across the seam, and back west;
    // due north and due south, y growing northward. The arc tangent is
    // a quick one, a thousandth off at the quarters.
    EXPECT_EQ(GetBearing(990, 50, 10, 50, 1000), Raw(500));
    EXPECT_EQ(GetBearing(10, 50, 990, 50, 1000), Raw(999));
    EXPECT_EQ(GetBearing(100, 50, 100, 60, 1000), Raw(251));
    EXPECT_EQ(GetBearing(100, 60, 100, 50, 1000), Raw(749));
    EXPECT_EQ(FixedAtan2(CFixedPoint(0), CFixedPoint(0)), Raw(785) - Raw(785) * Raw(-1));

    struct CCase
    {
        int direction;
        int bearing;
        int width;
        bool inside;
    };
    const CCase cases[] = {
        {980, 50, 200, false}, // -0.150 to 0.250: the heading is not taken modulo a turn
        {100, 50, 200, true},   {950, 900, 200, true}, {0, 900, 200, true}, // 0.700 to 0.100 wraps
        {500, 900, 200, false}, {250, 50, 200, true},  {251, 50, 200, false},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(IsInAngleWindow(Raw(c.direction), Raw(c.bearing), Raw(c.width)), c.inside)
            << c.direction << " in " << c.bearing << " +- " << c.width;
}

class WeatherTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateEnglishTexts("DIR_WEST;west;x\nDIR_NORTHWEST;north-west;x\nDIR_EAST;east;x\nDIR_SOUTHWEST;south-west;x\n"
                           "WEATHER_FRONT;A front heading $DIR$;x\nTEMPERATURE;Temperature;x\nPRESSURE;Pressure;x\n"
                           "WINDSPEED;Wind;x\nHUMIDITY;Humidity;x\nOVERCAST;Overcast;x\n"
                           "PRECIPITATION;Precipitation;x\nMUDDY;Mud;x\nFROZEN;Frost;x\n");
    }
    void TearDown() override { SetTextDatabase(nullptr); }
};

TEST_F(WeatherTextsTest, HeadingsAreNamedBySectorAndTheTooltipHasALinePerValue)
{
    const std::pair<int, const char*> names[] = {
        {980, "west"}, {100, "north-west"}, {63, "west"}, {64, "north-west"}, {563, "east"}, {938, "south-west"},
        {-20, "west"},
    };
    for (const auto& [raw, name] : names)
        EXPECT_EQ(GetDirectionName(Raw(raw)), name) << raw;

    CWeather weather;
    weather.SetTemperature(CFixedPoint(-3.25f));
    weather.SetHumidity(CFixedPoint(55.5f));
    weather.SetCloudCoverage(CFixedPoint(0.456f));
    weather.SetFrozen(CFixedPoint(1));
    EXPECT_EQ(weather.GetTooltip(), "Temperature: -3.3C\nPressure: 1013.0mb\nWind: 0.0kph\nHumidity: 55.50%\n"
                                    "Overcast: 45.60%\nPrecipitation: 0.00%\nMud: 0.00%\nFrost: 100.00%\n");
}

// The test world's zones: high pressure over the Open Sea; low pressure over
// the Narrows, which is summer all year, and over the Still Bay, far south,
// whose summer role comes in its winter, January; both spawn in summer.
class WeatherFrontTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        SetWeatherDefines("30", "4");
        SetGlobalRandomSeed(11);
        ResyncGlobalRandom();
        StartAt(CKovDate(1936, 7, 1));
    }

    void SetWeatherDefines(const char* threshold, const char* delay, const char* offset = "5")
    {
        ReadFromText(*GetDefines(), DefinesGroupText("weather", CDefines::kWeatherCount,
                                                     {{kPressureMin, "940"},
                                                      {kPressureMax, "1060"},
                                                      {kPressureDefault, "1013"},
                                                      {kPressureStep, "2"},
                                                      {kPressureReduction, "5"},
                                                      {kPressurePropagation, "1"},
                                                      {kPressureThreshold, threshold},
                                                      {kMaxHumidity, "100"},
                                                      {kMaxFromEachPressure, "2"},
                                                      {kWeatherMovementDelay, delay},
                                                      {kLowPressureBase, "10"},
                                                      {kLowPressureOffset, offset}}) +
                                        "}");
    }

    void StartAt(const CKovDate& date)
    {
        GetCurrentGameState().SetDate(date);
        GetCurrentGameState().StartProvinceTime();
    }

    static CWeatherManager& Manager() { return GetCurrentGameState().GetWeather(); }
    CFixedPoint Pressure(int id) { return Province(id).GetWeather().GetPressure(); }
};

TEST_F(WeatherFrontTest, AZoneInSeasonSpawnsAFrontThatLowersItsHomeAndMovesOn)
{
    Manager().HourlyUpdate();
    ASSERT_EQ(Manager().GetFronts().size(), 1u);
    const CWeatherFront& front = *Manager().GetFronts()[0];
    EXPECT_EQ(front.GetHome(), &Province(kNarrows));
    // Raised a step by the high pressure next door before the drop.
    EXPECT_GE(Pressure(kNarrows), CFixedPoint(1014 - 14));
    EXPECT_LE(Pressure(kNarrows), CFixedPoint(1014 - 10));
    EXPECT_EQ(front.GetRotation(), Raw(-10 * 800 / 1000)) << "northern fronts turn clockwise";
    EXPECT_GE(Manager().GetSpawnCooldowns()[0], 24);
    EXPECT_LE(Manager().GetSpawnCooldowns()[0], 71);
    // The front left its home for the neighbours in its cone, which it marks.
    EXPECT_EQ(Province(kNarrows).GetWeatherFront(), nullptr);
    for (const CProvince* covered : front.GetProvinces())
        EXPECT_EQ(covered->GetWeatherFront(), &front);

    // Between moves it keeps its provinces and marks them again each hour.
    const std::vector<CProvince*> covered = front.GetProvinces();
    for (int hour = 0; hour < 3 && !covered.empty(); ++hour) {
        Manager().HourlyUpdate();
        ASSERT_EQ(Manager().GetFronts().size(), 1u);
        EXPECT_EQ(Manager().GetFronts()[0]->GetProvinces(), covered);
    }
}

TEST_F(WeatherFrontTest, AnOffsetBelowOneDropsThePressureByTheBaseAndStillDraws)
{
    SetWeatherDefines("30", "4", "0.5");
    Manager().HourlyUpdate();
    ASSERT_EQ(Manager().GetFronts().size(), 1u);
    EXPECT_EQ(Pressure(kNarrows), CFixedPoint(1014 - 10));
    EXPECT_EQ(GetGlobalRandomCount(), 3) << "heading, cool-down and drop";
}

TEST_F(WeatherFrontTest, ZonesSpawnOnlyInTheirSeasons)
{
    // A zone that spawned has a heading.
    Manager().HourlyUpdate();
    EXPECT_NE(Manager().GetZoneDirections()[0], CFixedPoint());
    EXPECT_EQ(Manager().GetZoneDirections()[1], CFixedPoint()) << "the Still Bay's winter is in July";

    Manager().Clear();
    StartAt(CKovDate(1936, 1, 1));
    Manager().HourlyUpdate();
    EXPECT_NE(Manager().GetZoneDirections()[0], CFixedPoint());
    EXPECT_NE(Manager().GetZoneDirections()[1], CFixedPoint());
}

TEST_F(WeatherFrontTest, AFrontThatFindsNoNeighbourDiesAndItsZoneSpawnsTheNextHalfATurnAway)
{
    SetWeatherDefines("1", "4");
    Manager().HourlyUpdate();
    EXPECT_TRUE(Manager().GetFronts().empty());
    EXPECT_EQ(Manager().GetSpawnCooldowns()[0], 0);
    const CFixedPoint first = Manager().GetZoneDirections()[0];

    Manager().HourlyUpdate();
    CFixedPoint second = first + Raw(500);
    if (second > CFixedPoint(1))
        second -= CFixedPoint(1);
    EXPECT_EQ(Manager().GetZoneDirections()[0], second);
}

TEST_F(WeatherFrontTest, ASavedFrontMarksItsProvincesAndRefusesIdsOutsideTheMap)
{
    for (int hour = 0; hour < 9; ++hour)
        Manager().HourlyUpdate();
    ASSERT_FALSE(Manager().GetFronts().empty());
    const std::string saved = WriteToText(Manager());

    CGameState copy;
    std::vector<CProvince*> provinces;
    std::vector<std::unique_ptr<CProvince>> scratch;
    for (int id = 0; id < kProvinceCount; ++id) {
        scratch.push_back(std::make_unique<CProvince>(id, CProvince::kLeavesWorld));
        provinces.push_back(scratch.back().get());
    }
    copy.SetProvinces(provinces);
    ReadFromText(copy.GetWeather(), saved + "}");
    EXPECT_EQ(WriteToText(copy.GetWeather()), saved);
    const CWeatherFront& front = *copy.GetWeather().GetFronts()[0];
    for (const CProvince* covered : front.GetProvinces())
        EXPECT_EQ(covered->GetWeatherFront(), &front);
    copy.GetWeather().Clear();
    for (const auto& province : scratch)
        EXPECT_EQ(province->GetWeatherFront(), nullptr);

    const char* const refused[] = {
        "front = { home = 15 provinces = { 12 } } }",
        "front = { home = 12 provinces = { 12 0 } } }",
        "counter = { 1 2 3 } heading = { 1 2 3 } }",
        "counter = { 1 2 } }",
    };
    for (const char* text : refused) {
        EXPECT_THROW(ReadFromText(copy.GetWeather(), text), CFileException) << text;
        copy.GetWeather().Clear();
    }
}

TEST_F(WeatherFrontTest, HighPressureClimbsAroundItsZoneByDistance)
{
    ReadFromText(*GetDefines(), DefinesGroupText("weather", CDefines::kWeatherCount,
                                                 {{kPressureMin, "940"},
                                                  {kPressureMax, "1060"},
                                                  {kPressureDefault, "1013"},
                                                  {kPressureReduction, "5"},
                                                  {kPressurePropagation, "1"}}) +
                                    "}");
    const CAdjacency& next = Province(kOpenSea).GetTemplate()->GetAdjacency(0);
    CProvince& neighbour = Province(next.province);
    for (int hour = 1; hour <= 3; ++hour) {
        Manager().HourlyUpdate();
        EXPECT_EQ(Pressure(kOpenSea), CFixedPoint(1060));
        EXPECT_EQ(Pressure(next.province), CFixedPoint(1013 + hour)) << "no fronts without a share per zone";
    }
    EXPECT_EQ(neighbour.GetPressureDistance(), CProvince::kNoPressureDistance) << "the walk leaves no distances";
    EXPECT_TRUE(Manager().GetFronts().empty());
}

} // namespace
