#include "source/game/gamestart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/ai/kovai.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/history/history.h"
#include "source/map/province.h"
#include "source/map/provincehistory.h"
#include "source/map/weather.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/map/provinceworld.h"

namespace
{

using GameStartTest = CProvinceWorldTest;

// Rebels holding a province at the start have held it since the start: the
// first entry giving them control takes the date, another country's entry
// and a later one of theirs keep theirs, and a province without one gets
// one; a province of a country's keeps its history as written.
TEST_F(GameStartTest, AProvinceTheRebelsHoldIsTheirsFromTheStart)
{
    const char* const history = "history = { 1930.1.1 = { controller = \"FRA\" } 1931.1.1 = { controller = \"REB\" } "
                                "1940.1.1 = { controller = \"REB\" } } }";
    ReadFromText(Province(1), history);
    ReadFromText(Province(2), history);
    SetHolders(1, kFra, kReb);
    SetHolders(2, kFra, kFra);
    // Its scenario entries are the history database's, not its own.
    SetHolders(3, kFra, kReb);
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));

    DateRebelControlFromTheStart(GetCurrentGameState());

    const auto dates = [this](int id) {
        std::vector<CKovDate> result;
        for (const auto* node = Province(id).GetHistory().GetEntries().GetHead(); node; node = node->next)
            result.push_back(node->value->GetDate());
        return result;
    };
    EXPECT_EQ(dates(1), (std::vector<CKovDate>{{1930, 1, 1}, {1936, 1, 1}, {1940, 1, 1}}));
    EXPECT_EQ(dates(2), (std::vector<CKovDate>{{1930, 1, 1}, {1931, 1, 1}, {1940, 1, 1}}));
    EXPECT_EQ(dates(3), std::vector<CKovDate>{CKovDate(1936, 1, 1)});
    EXPECT_EQ(Province(3).GetLastControlDate(Province(3).GetController()), CKovDate(1936, 1, 1));
}

// The sample's rebels hold Connacht when a new game starts, by an entry
// dated from the game's first day.
class GameStartSampleTest : public CSampleGameTest
{
};

TEST_F(GameStartSampleTest, TheRebelsHoldConnachtFromTheFirstDay)
{
    constexpr int kConnacht = 23;
    CHeadlessGame game;
    game.StartNewGame();
    game.SetUp(7);
    CProvince& connacht = *GetCurrentGameState().GetProvince(kConnacht);
    EXPECT_EQ(connacht.GetName(), "Connacht");
    EXPECT_TRUE(connacht.GetController().IsRebelTag());
    EXPECT_EQ(connacht.GetOwner(), LookupCountryTag("IRE"));
    std::vector<CKovDate> rebelDates;
    for (const auto* node = connacht.GetHistory().GetEntries().GetHead(); node; node = node->next) {
        const auto* change = dynamic_cast<const CControllerChange*>(node->value);
        if (change != nullptr && change->GetNewValue().IsRebelTag())
            rebelDates.push_back(change->GetDate());
    }
    EXPECT_EQ(rebelDates, std::vector<CKovDate>{CKovDate(1936, 1, 1)});
}

// A loaded save is the game it was: none of a new game's steps (starting
// units, sliders, experience, weather, the first day's goods and supply)
// runs again, and the AIs go on from their saved state. The set-up's Play
// posts the save's own seed and count before the start, which leaves the
// AI's generator as saved too. A convoy item's day's status alone loads as
// 1.0 until its next day.
TEST_F(GameStartSampleTest, ALoadedSaveStartsAsItWasSaved)
{
    for (const bool seedPosted : {false, true}) {
        CHeadlessGame game;
        game.StartNewGame();
        game.SetUp(7);
        ASSERT_TRUE(game.RunUntil(CKovDate(1936, 1, 9, 7)));
        WriteSaveGame(GetCurrentGameState(), "save games/going.brel");
        const std::string saved = ReadGameFile("save games/going.brel");

        ASSERT_TRUE(GetCurrentGameState().LoadSaveFile("save games/going.brel"));
        if (seedPosted)
            CSetRandomSeed(GetGlobalRandomSeed(), GetGlobalRandomCount()).Execute();
        game.Launch();
        WriteSaveGame(GetCurrentGameState(), "save games/launched.brel");
        EXPECT_TRUE(SameSaves(ReadGameFile("save games/launched.brel"), WithConvoyStatusAsLoaded(saved))) << seedPosted;
        const CCountry& germany = *LookupCountryTag("GER").GetCountry();
        EXPECT_NE(GetCurrentGameState().FindAI(germany.GetCountryTag().GetIndex()), nullptr);
    }
}

// Every province's humidity, temperature and wind, in id order.
std::vector<int> WeatherOfEveryProvince()
{
    std::vector<int> weather;
    const CCurrentGameState& state = GetCurrentGameState();
    for (int id = 0; id < state.GetNumProvinces(); ++id) {
        if (CProvince* province = state.GetProvince(id)) {
            const CWeather& own = province->GetWeather();
            weather.insert(weather.end(), {own.GetHumidity().GetRaw(), own.GetTemperature().GetRaw(),
                                           own.GetWindSpeed().GetRaw()});
        }
    }
    return weather;
}

int CountConvoys()
{
    int convoys = 0;
    const CCurrentGameState& state = GetCurrentGameState();
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        if (const CCountry* country = state.GetCountryByIndex(index))
            convoys += country->GetConvoys().GetSize();
    }
    return convoys;
}

// A tutorial skips the weather's warm-up, though its stage is still
// logged, and moves the first day's goods once: the convoys, which the
// second pass sets up, are not there yet.
TEST_F(GameStartSampleTest, ATutorialStartsWithoutWarmingTheWeatherAndWithOneSupplyPass)
{
    struct Case
    {
        bool tutorial;
        bool weatherWarmed;
        bool convoysSetUp;
    };
    for (const Case c : {Case{false, true, true}, Case{true, false, false}}) {
        CHeadlessGame game;
        game.StartNewGame();
        GetCurrentGameState().SetTutorial(c.tutorial);
        const std::vector<int> weather = WeatherOfEveryProvince();
        CLogRecorder log;

        game.SetUp(7);

        std::vector<std::string> weatherStages;
        for (const std::string& line : log.GetLines(LOG_TIMING)) {
            if (line.rfind(" processed weather <", 0) == 0)
                weatherStages.push_back(line);
        }
        EXPECT_EQ(weatherStages.size(), 1u) << c.tutorial;
        EXPECT_EQ(WeatherOfEveryProvince() != weather, c.weatherWarmed) << c.tutorial;
        EXPECT_EQ(CountConvoys() > 0, c.convoysSetUp) << c.tutorial;
        GetCurrentGameState().SetTutorial(false);
    }
}

} // namespace
