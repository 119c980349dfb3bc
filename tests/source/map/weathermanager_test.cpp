/*
 * Tests the weather from its geometry up to the hourly update of a small world. The first tests
 * check bearings, angle windows, direction names and the tooltip as plain functions of their
 * input. The rest set pressure defines, a random seed and a date, then call HourlyUpdate and read
 * back fronts, cool-downs, zone headings and pressures. A front lists its provinces and each
 * province points back at a front, and FrontMarks checks that both sides agree after updates,
 * after a load and over a long run. Defines, game state and random numbers are shared globals, so
 * the fixture sets them before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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
    // Bearings are fractions of a turn: west is 0, north 0.25, east 0.5 and south 0.75. Due west
    // comes out just below a full turn here, not at 0, so code that compares bearings has to cope
    // with both ends.
    EXPECT_EQ(GetBearing(10, 50, 990, 50, 1000), Raw(999));
    EXPECT_EQ(GetBearing(100, 50, 100, 60, 1000), Raw(251));
    EXPECT_EQ(GetBearing(100, 60, 100, 50, 1000), Raw(749));
    // Two equal points have no direction between them, yet the call must give a defined angle
    // instead of dividing zero by zero.
    EXPECT_EQ(FixedAtan2(CFixedPoint(0), CFixedPoint(0)), Raw(785) - Raw(785) * Raw(-1));

    // All three numbers are thousandths of a turn. The window is centred on the bearing and
    // reaches the width to either side.
    struct CCase
    {
        int direction;
        int bearing;
        int width;
        bool inside;
    };
    // Both ends belong to the window: 50 + 200 takes in 250 but not 251. Where the upper end
    // passes a full turn, as 900 + 200 = 1100, it goes on from 0 to 100, so 950 and 0 are inside
    // while 500 lies in the gap.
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
    // The database is global, so it is taken away again lest a later test find these texts.
    void TearDown() override { SetTextDatabase(nullptr); }
};

TEST_F(WeatherTextsTest, HeadingsAreNamedBySectorAndTheTooltipHasALinePerValue)
{
    // Each name covers an eighth of a turn around its direction. The edge between west and
    // north-west is at 0.0625, which thousandths can't hold; 63 still counts as west and 64 is the
    // first north-west. The edges 563 and 938 likewise belong to the sector below them, and a
    // heading just under 0 is west.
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
    // Humidity is held as a percentage already, while cloud cover, precipitation, mud and frost
    // are fractions shown times 100: 0.456 becomes 45.60%. The tie -3.25 is printed as -3.3.
    // Pressure was never set, so 1013.0 is what a new CWeather starts with.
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
        // With a fixed seed, drawn headings, cool-downs and drops are the same in each run.
        SetGlobalRandomSeed(11);
        ResyncGlobalRandom();
        StartAt(CKovDate(1936, 7, 1));
    }

    void SetWeatherDefines(const char* threshold, const char* delay, const char* offset = "5")
    {
        // The added brace closes the block being read; the generated text stops short of it. The
        // saved texts further down need the same.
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

// Follows one spawn through a single update: the front is made at its home, lowers the pressure
// there and moves on within the same hour.
TEST_F(WeatherFrontTest, AZoneInSeasonSpawnsAFrontThatLowersItsHomeAndMovesOn)
{
    Manager().HourlyUpdate();
    ASSERT_EQ(Manager().GetFronts().size(), 1u);
    const CWeatherFront& front = *Manager().GetFronts()[0];
    EXPECT_EQ(front.GetHome(), &Province(kNarrows));
    // Raised a step by the high pressure next door before the drop.
    EXPECT_GE(Pressure(kNarrows), CFixedPoint(1014 - 14));
    // The drop is the base of 10 plus a whole draw of 0 to 4 from the offset 5, so 1014 falls to
    // between 1000 and 1004.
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
    // Three further hours stay below the movement delay of 4, so no move falls within the loop.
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
    // An offset of 0.5 leaves no whole number to draw from, so the drop is exactly 10, from 1014
    // to 1004.
    EXPECT_EQ(Pressure(kNarrows), CFixedPoint(1014 - 10));
    // The draw is made even though it can't change the drop. Skipping it would shift each later
    // random number.
    EXPECT_EQ(GetGlobalRandomCount(), 3) << "heading, cool-down and drop";
}

TEST_F(WeatherFrontTest, ZonesSpawnOnlyInTheirSeasons)
{
    // A zone that spawned has a heading.
    Manager().HourlyUpdate();
    // A heading of zero stands for a zone that has not spawned. Index 0 is the Narrows and index 1
    // the Still Bay.
    EXPECT_NE(Manager().GetZoneDirections()[0], CFixedPoint());
    EXPECT_EQ(Manager().GetZoneDirections()[1], CFixedPoint()) << "the Still Bay's winter is in July";

    // Takes away the July front and its marks before the date jumps to January.
    Manager().Clear();
    StartAt(CKovDate(1936, 1, 1));
    Manager().HourlyUpdate();
    EXPECT_NE(Manager().GetZoneDirections()[0], CFixedPoint());
    EXPECT_NE(Manager().GetZoneDirections()[1], CFixedPoint());
}

TEST_F(WeatherFrontTest, AFrontThatFindsNoNeighbourDiesAndItsZoneSpawnsTheNextHalfATurnAway)
{
    // With a threshold of 1 instead of 30 no neighbour takes the front, so it dies in the hour it
    // spawned.
    SetWeatherDefines("1", "4");
    Manager().HourlyUpdate();
    EXPECT_TRUE(Manager().GetFronts().empty());
    // A cool-down of 0 lets the zone spawn again in the very next hour, which the second update
    // relies on.
    EXPECT_EQ(Manager().GetSpawnCooldowns()[0], 0);
    const CFixedPoint first = Manager().GetZoneDirections()[0];

    Manager().HourlyUpdate();
    CFixedPoint second = first + Raw(500);
    // Headings stay within one turn: 0.7 + 0.5 = 1.2 becomes 0.2, while a sum of exactly 1 is left
    // as it is.
    if (second > CFixedPoint(1))
        second -= CFixedPoint(1);
    EXPECT_EQ(Manager().GetZoneDirections()[0], second);
}

// A game state over provinces of its own, as a loaded game has.
struct CScratchWorld
{
    explicit CScratchWorld(int count)
    {
        std::vector<CProvince*> pointers;
        for (int id = 0; id < count; ++id) {
            provinces.push_back(std::make_unique<CProvince>(id, CProvince::kLeavesWorld));
            pointers.push_back(provinces.back().get());
        }
        state.SetProvinces(pointers);
    }

    // Declared before the state and so destroyed after it, since the state works on raw pointers
    // to these provinces.
    std::vector<std::unique_ptr<CProvince>> provinces;
    CGameState state;
};

// For each province of a state, the index of the front that marks it, or -1;
// a mark by a front that does not list the province, or no mark on a
// province that a front lists, fails.
std::vector<int> FrontMarks(CGameState& state)
{
    const auto& fronts = state.GetWeather().GetFronts();
    std::vector<int> marks;
    // The result holds indices, not pointers, so that the marks of two separate states can be
    // compared.
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        const CProvince* province = state.GetProvince(id);
        int mark = -1;
        bool listed = false;
        for (std::size_t index = 0; index < fronts.size(); ++index) {
            const auto& covered = fronts[index]->GetProvinces();
            listed = listed || std::find(covered.begin(), covered.end(), province) != covered.end();
            if (province->GetWeatherFront() == fronts[index].get())
                mark = static_cast<int>(index);
        }
        // Covers both directions at once: a listed province without a mark fails, and so does a
        // marked one that no front lists.
        EXPECT_EQ(mark >= 0, listed) << "province " << id;
        if (mark >= 0) {
            // Several fronts may list one province, so being listed somewhere is not enough; the
            // front that marks it has to list it itself.
            const auto& covered = fronts[mark]->GetProvinces();
            EXPECT_NE(std::find(covered.begin(), covered.end(), province), covered.end()) << "province " << id;
        }
        marks.push_back(mark);
    }
    return marks;
}

TEST_F(WeatherFrontTest, ASavedFrontMarksItsProvincesAndRefusesIdsOutsideTheMap)
{
    for (int hour = 0; hour < 9; ++hour)
        Manager().HourlyUpdate();
    ASSERT_FALSE(Manager().GetFronts().empty());
    const std::string saved = WriteToText(Manager());

    CScratchWorld copy(kProvinceCount);
    ReadFromText(copy.state.GetWeather(), saved + "}");
    // Equal text shows that the values survive the load, and equal marks that loading sets the
    // provinces' pointers again.
    EXPECT_EQ(WriteToText(copy.state.GetWeather()), saved);
    EXPECT_EQ(FrontMarks(copy.state), FrontMarks(GetCurrentGameState()));
    copy.state.GetWeather().Clear();
    for (const auto& province : copy.provinces)
        EXPECT_EQ(province->GetWeatherFront(), nullptr);

    // The first two name provinces 15 and 0, which lie outside the valid ids. The last two break
    // the rule that counters and headings come as one of each per zone: three for two zones, then
    // counters without headings.
    const char* const refused[] = {
        "front = { home = 15 provinces = { 12 } } }",
        "front = { home = 12 provinces = { 12 0 } } }",
        "counter = { 1 2 3 } heading = { 1 2 3 } }",
        "counter = { 1 2 } }",
    };
    for (const char* text : refused) {
        EXPECT_THROW(ReadFromText(copy.state.GetWeather(), text), CFileException) << text;
        // A read that throws may have stored part of its text, so each case starts from cleared
        // weather.
        copy.state.GetWeather().Clear();
    }
}

// Two fronts over the Narrows, the zone's home: the second moves off it while
// the first still holds it, so the zone must not spawn beneath the first.
TEST_F(WeatherFrontTest, AProvinceAFrontLeavesStaysCoveredWhileAnotherFrontListsItAlsoOnceLoaded)
{
    // The second front, with speed 1, moves in the first update, while the one with speed 5 is
    // still there after two. The Narrows' cool-down is 0, so only the cover can hold its spawn
    // back, and the zero headings would show a spawn.
    ReadFromText(Manager(), "front = { direction = 0.25 speed = 5 provinces = { 12 } }\n"
                            "front = { direction = 0.25 speed = 1 provinces = { 12 } }\n"
                            "counter = { 0 9 } heading = { 0 0 } }");
    const CWeatherFront* staying = Manager().GetFronts()[0].get();
    Manager().HourlyUpdate();
    EXPECT_EQ(Province(kNarrows).GetWeatherFront(), staying);
    const std::vector<int> marks = FrontMarks(GetCurrentGameState());

    CScratchWorld loaded(kProvinceCount);
    ReadFromText(loaded.state.GetWeather(), WriteToText(Manager()) + "}");
    EXPECT_EQ(FrontMarks(loaded.state), marks);
    loaded.state.GetWeather().Clear();

    Manager().HourlyUpdate();
    EXPECT_EQ(Manager().GetZoneDirections()[0], CFixedPoint()) << "the Narrows spawned under a front";
    EXPECT_EQ(Manager().GetFronts()[0].get(), staying);
    FrontMarks(GetCurrentGameState());
}

// Fronts spawn, spread, move off and die over ten days: every hour a province
// carries the front that lists it, and none that no front lists.
TEST_F(WeatherFrontTest, EveryHourOnlyTheProvincesAFrontListsCarryIt)
{
    // Counts the hours that end with fewer fronts than the hour before. One is enough to show that
    // the run covered a front's death.
    int deaths = 0;
    std::size_t fronts = 0;
    for (int hour = 0; hour < 240; ++hour) {
        SCOPED_TRACE("hour " + std::to_string(hour));
        Manager().HourlyUpdate();
        FrontMarks(GetCurrentGameState());
        deaths += Manager().GetFronts().size() < fronts ? 1 : 0;
        fronts = Manager().GetFronts().size();
    }
    EXPECT_GT(deaths, 0);
}

// The Open Sea goes straight to the maximum of 1060, while its neighbour gains the propagation of
// 1 each hour: 1014, 1015, 1016. The define for the fronts per zone is left out, so that no front
// disturbs these numbers.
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
    // The distances are scratch values of the walk; one left behind would be taken for a visit by
    // the next walk.
    EXPECT_EQ(neighbour.GetPressureDistance(), CProvince::kNoPressureDistance) << "the walk leaves no distances";
    EXPECT_TRUE(Manager().GetFronts().empty());
}

} // namespace
