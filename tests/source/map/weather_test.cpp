#include <gtest/gtest.h>

#include <set>

#include "source/map/weather.h"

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
    EXPECT_EQ(texts.size(), std::size(kinds));
    EXPECT_TRUE(kWeatherNone.IsEmpty());
    EXPECT_NE(&kWeatherNone, &GetEmptyString());
    EXPECT_EQ(kWeatherPartialCloud, "weather_partialcloud");
}

} // namespace
