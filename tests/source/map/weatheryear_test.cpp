#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "morvanelib/tokens/id.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/map/weathermanager.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace {

// Watches the weather of the sample world hour by hour: the fronts each
// zone spawns by season, and the land provinces that freeze by month.
class CWeatherWatch : public CHeadlessGame
{
public:
    bool OnHour() override
    {
        const CCurrentGameState& state = GetState();
        const CWeatherManager& weather = const_cast<CCurrentGameState&>(state).GetWeather();
        const auto& zones = GetMap()->GetLowPressureZones();
        // A spawn takes the season of its hour, before a new month's
        // update changed it.
        m_lastSeasons.resize(zones.size(), 0);
        for (std::size_t zone = 0; zone < weather.GetZoneDirections().size(); ++zone) {
            const bool newHeading = zone >= m_headings.size() || m_headings[zone] != weather.GetZoneDirections()[zone];
            const int season = state.GetProvince(zones[zone].first)->GetSeason();
            if (newHeading && weather.GetZoneDirections()[zone] != CFixedPoint())
                m_spawns.insert({zone, m_lastSeasons[zone] != 0 ? m_lastSeasons[zone] : season});
            if ((zones[zone].second & (1 << season)) != 0)
                m_activeSeasons.insert({zone, season});
            m_lastSeasons[zone] = season;
        }
        m_headings = weather.GetZoneDirections();
        const int month = state.GetDate().GetMonthOfYear();
        for (int id = 1; id < state.GetNumProvinces(); ++id) {
            const CProvince* province = state.GetProvince(id);
            if (!province->IsLand())
                continue;
            const CWeather& w = province->GetWeather();
            if (w.GetFrozen() > CFixedPoint())
                m_frozen[month].insert(id);
            if (w.GetPrecipitation() > CFixedPoint(0.3f))
                ++(w.GetTemperature() < CFixedPoint() ? m_snowHours : m_rainHours)[month];
            if (w.GetMuddyness() > CFixedPoint(0.5f))
                ++m_muddyHours[month];
        }
        return true;
    }

    std::set<std::pair<std::size_t, int>> m_spawns;
    std::set<std::pair<std::size_t, int>> m_activeSeasons;
    std::map<int, std::set<int>> m_frozen;
    std::map<int, int> m_rainHours;
    std::map<int, int> m_snowHours;
    std::map<int, int> m_muddyHours;

private:
    std::vector<CFixedPoint> m_headings;
    std::vector<int> m_lastSeasons;
};

class WeatherYearTest : public CSampleGameTest
{
protected:
    // Runs a new game of the seed through 1936 and saves it. A new game goes
    // on with the object ids the process handed out before (the AI's
    // production orders take some), so each run starts from the same ones.
    std::string SaveOfYear(CWeatherWatch& game, const std::string& name)
    {
        constexpr int kFirstIdOfARun = 100000;
        InitIDSystem(kFirstIdOfARun, 1);
        game.StartNewGame();
        game.SetUp(1937);
        EXPECT_TRUE(game.RunUntil(CKovDate(1937, 1, 1)));
        WriteSaveGame(game.GetState(), ("save games/" + name).c_str());
        return ReadGameFile("save games/" + name);
    }
};

// The land provinces of the top fifth of the map.
bool IsFarNorth(const CProvince& province)
{
    return province.GetTemplate()->GetCentre().y > GetMap()->GetMapHeight() * 4 / 5;
}

TEST_F(WeatherYearTest, EachZoneSpawnsOnlyInItsSeasonsTheNorthFreezesInWinterOnlyAndTwoRunsAgree)
{
    CWeatherWatch game;
    const std::string first = SaveOfYear(game, "first.brel");
    EXPECT_NE(first.find("front={"), std::string::npos) << "fronts at the year's end";
    CWeatherWatch again;
    EXPECT_EQ(SaveOfYear(again, "again.brel"), first);

    // The North Atlantic has all four seasons, the Norwegian Sea autumn and
    // winter, the Barents Sea winter and spring. A zone spawns only when
    // fewer than its share of fronts live, and fronts over the sample's small
    // seas hold their low pressure for months, so a zone need not spawn in
    // every season. Each spawns, and never out of season.
    EXPECT_EQ(game.m_activeSeasons.size(), 8u);
    std::set<std::size_t> spawningZones;
    for (const auto& spawn : game.m_spawns) {
        EXPECT_EQ(game.m_activeSeasons.count(spawn), 1u) << "zone " << spawn.first << " in season " << spawn.second;
        spawningZones.insert(spawn.first);
    }
    EXPECT_EQ(spawningZones.size(), GetMap()->GetLowPressureZones().size()) << "a zone that never spawned";
    int farNorthFrozen = 0;
    for (int id : game.m_frozen[0])
        farNorthFrozen += IsFarNorth(*game.GetState().GetProvince(id)) ? 1 : 0;
    EXPECT_GT(farNorthFrozen, 0);
    EXPECT_TRUE(game.m_frozen[6].empty()) << game.m_frozen[6].size() << " provinces froze in July";
    EXPECT_GT(game.m_snowHours[0], 0);
    EXPECT_EQ(game.m_snowHours[6], 0);
    EXPECT_GT(game.m_rainHours[6], 0);
    EXPECT_GT(game.m_muddyHours[3] + game.m_muddyHours[9], 0);
}

TEST_F(WeatherYearTest, AGameSavedAtAnOddHourGoesOnWithTheSameWeatherOnceLoaded)
{
    CWeatherWatch game;
    game.StartNewGame();
    game.SetUp(1936);
    ASSERT_TRUE(game.RunUntil(CKovDate(1936, 10, 14, 17)));
    // On to the next odd hour with fronts: the draws of other steps move them.
    for (int hours = 0; hours < 1000 && game.GetState().GetWeather().GetFronts().empty(); hours += 2) {
        CKovDate next = game.GetState().GetDate();
        next.AddHours(2);
        ASSERT_TRUE(game.RunUntil(next));
    }
    ASSERT_FALSE(game.GetState().GetWeather().GetFronts().empty());
    WriteSaveGame(game.GetState(), "save games/odd hour.brel");
    CKovDate later = game.GetState().GetDate();
    later.AddHours(500);
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(game, "save games/odd hour.brel", later);
    EXPECT_TRUE(SameSaves(loaded, unbroken));
}

} // namespace
