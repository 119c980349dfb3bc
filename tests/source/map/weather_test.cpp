/*
 * Checks the hourly weather of a province: clouds turn into rain, cold and rain into frost, season
 * and hour into a target temperature, and the result into the billboard to draw. The fixture loads
 * its own weather constants and fixes the random seed, so the expected numbers follow from the
 * values set there. Most tests set a few values on a weather object, run one step or getter and
 * compare fixed-point results; tests that depend on the hour set the date and then start the
 * provinces' time.
 */
#include <gtest/gtest.h>

#include <set>

#include "morvanelib/core/random.h"
#include "source/map/climateclock.h"
#include "source/map/provincetemplate.h"
#include "source/map/weather.h"
#include "source/map/weatherconstants.h"
#include "tests/source/map/provinceworld.h"

namespace {

// The weather code tells the kinds apart by object, so each is one of its
// own, the empty kind included.
TEST(WeatherKindsTest, EachKindIsAnObjectOfItsOwn)
{
    const CString* const kinds[] = {&kWeatherThunderstorm, &kWeatherSnowStorm, &kWeatherSnow, &kWeatherRain,
                                    &kWeatherCloud,        &kWeatherPartialCloud, &kWeatherNone};
    std::set<CString> texts;
    for (const CString* kind : kinds)
        texts.insert(*kind);
    // The set drops equal texts, so its full size shows that the kinds differ in text as well as
    // in address.
    EXPECT_EQ(texts.size(), std::size(kinds));
    EXPECT_TRUE(kWeatherNone.IsEmpty());
    EXPECT_NE(&kWeatherNone, &GetEmptyString());
    EXPECT_EQ(kWeatherPartialCloud, "weather_partialcloud");
}

} // namespace

namespace {

// The weather of the test world's provinces with the sample game's constants
// on their scales: humidity in percent, pressure in millibar.
class ProvinceWeatherTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        ReadFromText(*GetDefines(),
                     DefinesGroupText("weather", CDefines::kWeatherCount,
                                      {{kPressureMin, "940"},
                                       {kPressureMax, "1060"},
                                       {kPressureDefault, "1013"},
                                       {kPressureStep, "2"},
                                       {kMaxHumidity, "100"},
                                       {kMinHumidity, "10"},
                                       {kCloudCoverageTemperatureDrop, "3"},
                                       {kMuddynessMovementModifier, "-0.5"},
                                       {kMuddynessSupplyTaxModifier, "0.5"},
                                       {kHourlyFrozenIncrease, "0.01"},
                                       {kHourlyThaw, "0.02"},
                                       {kTemperatureChangeSpeed, "0.1"},
                                       {kGfxRainLimit, "0.3"},
                                       {kGfxSnowLimit, "0.3"},
                                       {kGfxStormLimit, "0.7"},
                                       {kGfxSnowStormLimit, "0.7"},
                                       {kGfxPartialCloudLimit, "0.3"},
                                       {kGfxCloudLimit, "0.6"}}) +
                         "}");
        // This copies from the group that was just read, so it has to come after ReadFromText.
        CopyWeatherDefines();
        // A fixed seed makes the random draws the same on every run.
        SetGlobalRandomSeed(7);
    }

    CWeather& Weather(int id) { return Province(id).GetWeather(); }

    // Dry, warm air that forms no cloud of its own.
    CWeather& DryWeather(int id, float temperature, float cloud)
    {
        CWeather& weather = Weather(id);
        // 10 is the lower humidity limit from the constants above.
        weather.SetHumidity(CFixedPoint(10));
        weather.SetTemperature(CFixedPoint(temperature));
        weather.SetCloudCoverage(CFixedPoint(cloud));
        return weather;
    }
};

TEST_F(ProvinceWeatherTest, CloudsRainAboveHalfAtSeaAndAnyOnLandWithoutAFront)
{
    // At sea rain falls at twice the cloud above one half: 2 * (0.6 - 0.5) = 0.2. On land without
    // a front it is twice the whole cloud: 2 * 0.1 = 0.2. Both lose 0.015 of cloud in the hour,
    // giving 0.585 and 0.085. The wind of 20 drops to 10.
    CWeather& sea = DryWeather(kOpenSea, 0, 0.6f);
    sea.SetWindSpeed(CFixedPoint(20));
    sea.HourlyUpdate(Province(kOpenSea));
    EXPECT_EQ(sea.GetWindSpeed(), CFixedPoint(10));
    EXPECT_EQ(sea.GetPrecipitation(), CFixedPoint(0.2f));
    EXPECT_EQ(sea.GetCloudCoverage(), CFixedPoint(0.585f));

    CWeather& land = DryWeather(kWestmark, 20, 0.1f);
    land.HourlyUpdate(Province(kWestmark));
    EXPECT_EQ(land.GetPrecipitation(), CFixedPoint(0.2f));
    EXPECT_EQ(land.GetCloudCoverage(), CFixedPoint(0.085f));
    // Last hour's rain leaves the air.
    const CFixedPoint humidity = land.GetHumidity();
    // With the cloud cleared, the second hour starts from the precipitation of the first, which is
    // what lowers the humidity.
    land.SetCloudCoverage(CFixedPoint());
    land.HourlyUpdate(Province(kWestmark));
    EXPECT_LT(land.GetHumidity(), humidity);
}

TEST_F(ProvinceWeatherTest, FrostGrowsWithColdAndPrecipitation)
{
    struct CCase
    {
        float cloud;
        float temperature;
        float frozenBefore;
        float frozenAfter;
    };
    // The full hourly growth is 0.01 and the thaw 0.02. Light precipitation of 0.2 adds a tenth of
    // the growth, 0.001, on bare ground. On ground already frozen to 0.3 it adds nothing at -5 but
    // a fifth, 0.002, at -12. At 5 degrees 0.3 thaws to 0.28.
    const CCase cases[] = {
        {0.2f, -5, 0, 0.01f},      // precipitation 0.4
        {0.1f, -5, 0, 0.001f},     // precipitation 0.2: a tenth while below 0.25
        {0.1f, -5, 0.3f, 0.3f},
        {0.1f, -12, 0.3f, 0.302f}, // a fifth below -10 while below 0.5
        {0, 5, 0.3f, 0.28f},       // thaw
    };
    for (const CCase& c : cases) {
        // All rows share the weather of one province, so each sets its air, cloud and frost anew.
        CWeather& weather = DryWeather(kWestmark, c.temperature, c.cloud);
        weather.SetFrozen(CFixedPoint(c.frozenBefore));
        weather.HourlyUpdate(Province(kWestmark));
        EXPECT_EQ(weather.GetFrozen(), CFixedPoint(c.frozenAfter)) << c.cloud << " " << c.temperature;
    }
}

TEST_F(ProvinceWeatherTest, FrozenGroundHasNoMudEffect)
{
    CWeather& weather = Weather(kWestmark);
    weather.SetMuddyness(CFixedPoint(0.8f));
    // The modifiers scale with the mud: 0.8 * -0.5 = -0.4 for movement and 0.8 * 0.5 = 0.4 for
    // supply. A frost of 0.1 is enough to turn both off entirely instead of reducing them.
    EXPECT_EQ(weather.GetMudMovementModifier(), CFixedPoint(-0.4f));
    EXPECT_EQ(weather.GetMudSupplyTax(), CFixedPoint(0.4f));
    weather.SetFrozen(CFixedPoint(0.1f));
    EXPECT_EQ(weather.GetMudMovementModifier(), CFixedPoint());
    EXPECT_EQ(weather.GetMudSupplyTax(), CFixedPoint());
}

TEST_F(ProvinceWeatherTest, TargetTemperatureFollowsSeasonCloudAndNight)
{
    // Northcape lies at 0.687 north: its winter is 8 degrees colder. Its
    // local noon is at hour 20, its midnight at hour 8.
    struct CCase
    {
        int month;
        float cloud;
        bool night;
        float offset;
    };
    // July adds 5 degrees. Full cloud takes off the 3 of the cloud constant, leaving 2, and night
    // takes off 5, leaving 0. April adds 1.
    const CCase cases[] = {{1, 0, false, -8}, {7, 0, false, 5}, {7, 1, false, 2}, {7, 0, true, 0}, {4, 0, false, 1}};
    CProvince& province = Province(kNorthcape);
    const CFixedPoint climate = province.GetTemplate()->GetClimate();
    for (const CCase& c : cases) {
        GetCurrentGameState().SetDate(CKovDate(1936, c.month, 1, c.night ? 8 : 20));
        // The provinces' time follows from the date, so it is started again after each change of
        // date.
        GetCurrentGameState().StartProvinceTime();
        province.GetWeather().SetCloudCoverage(CFixedPoint(c.cloud));
        // The target includes a random 0, 1 or 2 degrees. Taking away the climate and the expected
        // offset leaves that draw, so any of the three is accepted.
        const CFixedPoint drawn = province.GetWeather().GetTargetTemperature(province) - climate - CFixedPoint(c.offset);
        EXPECT_TRUE(drawn == CFixedPoint(0) || drawn == CFixedPoint(1) || drawn == CFixedPoint(2))
            << c.month << " " << drawn.Get();
    }
}

TEST_F(ProvinceWeatherTest, BillboardsByPrecipitationColdWindAndCloud)
{
    struct CCase
    {
        float precipitation;
        float temperature;
        float wind;
        float cloud;
        const CString* kind;
    };
    // A limit has to be exceeded, not just met: precipitation of 0.3 at a rain limit of 0.3 shows
    // cloud, and cloud of 0.3 at its limit of 0.3 shows nothing. Above the rain limit the
    // temperature chooses snow or rain, and wind of 0.8, over 0.7, makes either a storm.
    const CCase cases[] = {
        {0.5f, -1, 0.8f, 1, &kWeatherSnowStorm}, {0.5f, -1, 0.5f, 1, &kWeatherSnow},
        {0.5f, 1, 0.5f, 1, &kWeatherRain},       {0.5f, 1, 0.8f, 1, &kWeatherThunderstorm},
        {0.3f, -1, 0, 0.7f, &kWeatherCloud},     {0.2f, 5, 0, 0.5f, &kWeatherPartialCloud},
        {0, 5, 0, 0.3f, &kWeatherNone},
    };
    for (const CCase& c : cases) {
        CWeather weather;
        weather.SetPrecipitation(CFixedPoint(c.precipitation));
        weather.SetTemperature(CFixedPoint(c.temperature));
        weather.SetWindSpeed(CFixedPoint(c.wind));
        weather.SetCloudCoverage(CFixedPoint(c.cloud));
        EXPECT_EQ(weather.GetGraphicalType(), *c.kind) << c.precipitation << " " << c.cloud;
    }
}

TEST_F(ProvinceWeatherTest, TheHourlyStepMarksANewBillboardOnce)
{
    GetCurrentGameState().SetDate(CKovDate(1936, 7, 1));
    GetCurrentGameState().StartProvinceTime();
    // Cloud of 0.9 at sea gives a precipitation of 2 * (0.9 - 0.5) = 0.8, well over the rain
    // limit, and 20 degrees keeps it from being snow.
    DryWeather(kOpenSea, 20, 0.9f);
    Province(kOpenSea).HourlyUpdate();
    EXPECT_EQ(Province(kOpenSea).GetWeatherGraphic(), kWeatherRain);
    EXPECT_TRUE(Province(kOpenSea).HasWeatherGraphic());
    // Taking the mark also clears it, so a reader sees each change once and must act on it then.
    EXPECT_TRUE(Province(kOpenSea).TakeWeatherGraphicChanged());
    EXPECT_FALSE(Province(kOpenSea).TakeWeatherGraphicChanged());
}

TEST_F(ProvinceWeatherTest, ClampKeepsEveryValueInItsRange)
{
    CWeather weather;
    weather.SetHumidity(CFixedPoint(150));
    weather.SetPressure(CFixedPoint(800));
    weather.SetWindSpeed(CFixedPoint(-3));
    weather.SetTemperature(CFixedPoint(70));
    weather.SetMuddyness(CFixedPoint(2));
    // Humidity and pressure are pulled back to the limits from the constants, here 100 and 940.
    // The floor of 0 for wind, the top of 50 degrees and the top of 1 for mud are not among the
    // constants set above.
    weather.Clamp();
    EXPECT_EQ(weather.GetHumidity(), CFixedPoint(100));
    EXPECT_EQ(weather.GetPressure(), CFixedPoint(940));
    EXPECT_EQ(weather.GetWindSpeed(), CFixedPoint());
    EXPECT_EQ(weather.GetTemperature(), CFixedPoint(50));
    EXPECT_EQ(weather.GetMuddyness(), CFixedPoint(1));
    // The same value is now tried at the lower end, where 2 rises to 10.
    weather.SetHumidity(CFixedPoint(2));
    weather.Clamp();
    EXPECT_EQ(weather.GetHumidity(), CFixedPoint(10));
}

} // namespace
