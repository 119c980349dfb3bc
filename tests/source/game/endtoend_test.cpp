#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/timer.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/config/defines.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/economy/convoy.h"
#include "source/economy/goodspool.h"
#include "source/events/eventfiring.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "source/game/setupcommands.h"
#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/unit.h"
#include "tests/source/game/continuedgame.h"
#include "tests/source/game/samplegame.h"

namespace
{

// Draws from the shared generator every hour, as the game's model will, so
// that the synchronisation words move with the game.
class CDrawingGame : public CHeadlessGame
{
public:
    bool OnHour() override
    {
        GetRandomInteger(0);
        return true;
    }
};

// The platform with a clock that stands still: the AI's jobs of an hour
// then all run in the frame that queued them, however loaded the machine,
// so that where a save falls never depends on the machine's speed.
class CStillClockSystem : public CSystem
{
public:
    std::unique_ptr<TTimer> CreateTimer() override { return std::make_unique<CNullTimer>(); }
};

class EndToEndTest : public CSampleGameTest
{
protected:
    std::pair<int, int64_t> SyncWords() const
    {
        return {m_game.GetState().GetClock().GetSyncSeed(), m_game.GetState().GetClock().GetSyncCount()};
    }

    // Three wars of the sample, declared today.
    void DeclareWars()
    {
        for (const auto& [actor, recipient] : {std::pair{"HUN", "CZE"}, {"GER", "POL"}, {"SOV", "FIN"}}) {
            CDeclareWarAction war(LookupCountryTag(actor), LookupCountryTag(recipient), m_game.GetState().GetDate());
            m_game.GetGameSession().PostCommand(war.CreateCommand().release());
        }
    }

    CDrawingGame m_game;
};

TEST_F(EndToEndTest, ASavedGameLoadsToTheSameSaveAndGoesOnAsTheGameThatNeverStopped)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    // The start command launched the game: the AI runs every country at the fastest speed.
    EXPECT_EQ(m_game.GetState().GetAIObjectCount(), m_game.GetState().GetNumCountries());
    EXPECT_EQ(m_game.GetState().GetClock().GetSpeed(), CGameClock::kFastestSpeed);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 12, 31, 23)));
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 1, 1)));
    WriteSaveGame(m_game.GetState(), "save games/new year.brel");

    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 2, 5)));
    const auto wordsWithoutStop = SyncWords();
    // Taken as the last hour began: the draws of the 8788 hours before it,
    // one of the game's and one per province of the 422, one per province in
    // each of the 240 warm-up rounds, those of the weather fronts, and those
    // of the event passes.
    EXPECT_EQ(wordsWithoutStop.first, 77);
    EXPECT_GT(wordsWithoutStop.second, 8788 + (8788 + 240) * 422 + 550);
    WriteSaveGame(m_game.GetState(), "save games/without stop.brel");

    CLogRecorder log;
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/new year.brel"));
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{});
    // Loaded at once, the game is the saved one but for its convoy items'
    // day's status; the hours after the load play as the unbroken game.
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_TRUE(SameSaves(ReadGameFile("save games/loaded.brel"),
                          WithConvoyStatusAsLoaded(ReadGameFile("save games/new year.brel"))));

    m_game.Launch();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 2, 5)));
    EXPECT_EQ(SyncWords(), wordsWithoutStop);
    WriteSaveGame(m_game.GetState(), "save games/after load.brel");
    EXPECT_TRUE(SameSaves(ReadGameFile("save games/after load.brel"), ReadGameFile("save games/without stop.brel")));

    // Two loads of one save go on alike, the AI generator included.
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/new year.brel"));
    m_game.Launch();
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1937, 1, 2, 5)));
    WriteSaveGame(m_game.GetState(), "save games/after second load.brel");
    EXPECT_TRUE(SameSaves(ReadGameFile("save games/after second load.brel"), ReadGameFile("save games/after load.brel")));
}

// A command posted and not yet run when the game is saved (as those are
// that the last update's commands post in turn) runs in the loaded game at
// the update where the unbroken game ran it; the save holds it unstamped.
TEST_F(EndToEndTest, ACommandStillInFlightAtTheSaveRunsInTheLoadedGameAsInTheUnbrokenOne)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 5)));
    CArray<int> hardest;
    hardest.Add(CGamePlaySettings::kHardest);
    ASSERT_NE(m_game.GetState().GetGamePlaySettings().GetDifficulty(), CGamePlaySettings::kHardest);
    m_game.GetGameSession().PostCommand(new CSetGamePlayOptions(hardest));
    WriteSaveGame(m_game.GetState(), "save games/in flight.brel");
    const std::string inFlight = ReadGameFile("save games/in flight.brel");
    EXPECT_NE(inFlight.find("commands_in_flight"), std::string::npos);

    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/in flight.brel", CKovDate(1936, 1, 4, 0));
    EXPECT_EQ(m_game.GetState().GetGamePlaySettings().GetDifficulty(), CGamePlaySettings::kHardest);
    EXPECT_TRUE(SameSaves(loaded, unbroken));

    // Loaded over a running game with its own command in flight, the save
    // writes itself again alike, before and after the game starts.
    m_game.GetGameSession().PostCommand(new CSetGamePlayOptions(hardest));
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/in flight.brel"));
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_TRUE(SameSaves(ReadGameFile("save games/loaded.brel"), inFlight));
    m_game.Launch();
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_TRUE(SameSaves(ReadGameFile("save games/loaded.brel"), inFlight));
}

// Saved at odd hours through a year of wars, months' edges among them, the
// game goes on from each save as it did without the stop: nothing it built
// before the save depends on when it was last rebuilt.
TEST_F(EndToEndTest, AGameSavedAtAnyHourOfAYearOfWarsGoesOnAlikeFromEachSave)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1, 0)));
    DeclareWars();
    std::vector<std::string> differing;
    for (CKovDate save(1936, 2, 5, 7); save < CKovDate(1936, 12, 20, 0); save.AddHours(24 * 10 + 11)) {
        ASSERT_TRUE(m_game.RunUntil(save));
        WriteSaveGame(m_game.GetState(), "save games/stop.brel");
        CKovDate later = save;
        later.AddHours(30);
        const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/stop.brel", later);
        if (const auto same = SameSaves(loaded, unbroken); !same)
            differing.push_back(save.ToString().GetString() + std::string(": ") + same.message());
    }
    EXPECT_EQ(differing, std::vector<std::string>{});
}

// Each province's units by id, in the order the province holds them, then
// after a 0 those docked in its port.
std::vector<std::vector<unsigned int>> UnitsByProvince(const CGameState& state)
{
    std::vector<std::vector<unsigned int>> units(state.GetNumProvinces());
    for (int id = 1; id < state.GetNumProvinces(); ++id) {
        const CProvince& province = *state.GetProvince(id);
        for (const auto* node = province.GetUnits().GetHead(); node; node = node->next)
            units[id].push_back(node->value->GetID().number);
        units[id].push_back(0);
        for (const auto* node = province.GetPort() ? province.GetPort()->GetUnits().GetHead() : nullptr; node;
             node = node->next)
            units[id].push_back(node->value->GetID().number);
    }
    return units;
}

// Saved the day after a war began, while fleets of both sides share a sea
// that they came to in another order than their countries' (the save holds
// units by country), the game loads each province's units in the order they
// came, so that the same fleet searches the same enemy first.
TEST_F(EndToEndTest, ALoadedGameKeepsTheOrderInWhichUnitsCameToEachProvince)
{
    m_game.StartNewGame();
    m_game.SetUp(4711);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 1, 0)));
    CDeclareWarAction war(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
    m_game.GetGameSession().PostCommand(war.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 2, 2, 0)));
    WriteSaveGame(m_game.GetState(), "save games/fleets met.brel");
    const auto unitsAtTheSave = UnitsByProvince(m_game.GetState());

    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/fleets met.brel", CKovDate(1936, 2, 4, 0));
    EXPECT_TRUE(SameSaves(loaded, unbroken));
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/fleets met.brel"));
    EXPECT_EQ(UnitsByProvince(m_game.GetState()), unitsAtTheSave);
}

// The year-ahead cases run apart from the others (their label is "year").
class YearAheadTest : public EndToEndTest
{
};

// Saved on days 20, 40, 210 and 300 of a year of wars, one of them while a
// battle is fought, the game goes on from each save to the same year's end
// as the game that never stopped: nothing it holds from hour to hour, nor
// any identity it gave out, is lost in the save.
TEST_F(YearAheadTest, AGameSavedOnAnyDayOfAYearOfWarsEndsTheYearAsTheUnbrokenGame)
{
    const CKovDate stops[] = {CKovDate(1936, 1, 21, 7), CKovDate(1936, 2, 10, 13), CKovDate(1936, 7, 28, 19),
                              CKovDate(1936, 10, 27, 2)};
    SetSystemInterface(new CStillClockSystem());
    const CKovDate warDate(1936, 2, 1, 0);
    const CKovDate yearEnd(1937, 1, 1, 0);
    // The wars come on their date also to a game loaded from before it.
    const auto runTo = [&](const CKovDate& date) {
        if (m_game.GetState().GetDate() < warDate && warDate < date) {
            ASSERT_TRUE(m_game.RunUntil(warDate));
            DeclareWars();
        }
        ASSERT_TRUE(m_game.RunUntil(date));
    };
    m_game.StartNewGame();
    m_game.SetUp(77);
    int stopsInBattle = 0;
    for (const CKovDate& stop : stops) {
        runTo(stop);
        WriteSaveGame(m_game.GetState(), "save games/day " + stop.ToString() + ".brel");
        stopsInBattle += m_game.GetState().GetCombatManager().GetCombats().IsEmpty() ? 0 : 1;
    }
    EXPECT_GE(stopsInBattle, 1);
    runTo(yearEnd);
    WriteSaveGame(m_game.GetState(), "save games/unbroken.brel");
    const std::string unbroken = ReadGameFile("save games/unbroken.brel");

    for (const CKovDate& stop : stops) {
        ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/day " + stop.ToString() + ".brel"));
        m_game.Launch();
        runTo(yearEnd);
        WriteSaveGame(m_game.GetState(), "save games/continued.brel");
        EXPECT_TRUE(SameSaves(ReadGameFile("save games/continued.brel"), unbroken))
            << "stopped on " << stop.ToString().GetString();
    }
}

// The AI that takes over a player's country works in its country's turn,
// as it does once the game is loaded.
TEST_F(EndToEndTest, AGameWhoseCountryTheAITookOverGoesOnAlikeFromItsSave)
{
    m_game.StartNewGame();
    const CCountryTag england = LookupCountryTag("ENG");
    m_game.GetState().SetController(england, CGameState::kRemoteController);
    m_game.SetUp(77);
    ASSERT_EQ(m_game.GetState().FindAI(england.GetIndex()), nullptr);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 3, 0)));
    m_game.GetState().SetAIController(england);
    ASSERT_NE(m_game.GetState().FindAI(england.GetIndex()), nullptr);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 10, 0)));
    WriteSaveGame(m_game.GetState(), "save games/taken over.brel");
    const auto [unbroken, loaded] = SavesWithoutAndWithStop(m_game, "save games/taken over.brel", CKovDate(1936, 2, 10, 0));
    EXPECT_TRUE(SameSaves(loaded, unbroken));
}

// Goods stand along the supply network and the convoys have sailed before
// the first day begins. Every unit starts on its own days of stock where it
// stands, so only a hub that supplies units away from it draws on the first
// day: a fleet at sea based at Cagliari makes Sardinia's hub want its convoy.
TEST_F(EndToEndTest, ANewGameMovesItsFirstDaysGoodsBeforeTheFirstDay)
{
    const std::string fleetAtSea = "navy = { name = \"Squadriglia al Largo\" id = { id = 990001 type = 41 } "
                                   "location = 390 base = 147 ship = { type = destroyer name = \"Al Largo\" } }\n";
    WriteGameFile("history/units/ITA.txt", ReadGameFile("history/units/ITA.txt") + fleetAtSea);
    m_game.StartNewGame();
    m_game.SetUp(77);
    const CCurrentGameState& state = m_game.GetState();
    ASSERT_EQ(state.GetDate(), GetDefines()->GetStartDate());
    int passing = 0;
    for (int id = 1; id < state.GetNumProvinces(); ++id)
        passing += state.GetProvince(id)->GetThroughput().Get(kGoodsSupplies) > CFixedPoint() ? 1 : 0;
    EXPECT_GT(passing, 0);
    int delivered = 0;
    for (int index = 0; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (const auto* node = country ? country->GetConvoys().GetHead() : nullptr; node; node = node->next) {
            for (int goods = 0; goods < kGoodsCount; ++goods)
                delivered += node->value->GetDaily().Get(goods) > CFixedPoint() ? 1 : 0;
        }
    }
    EXPECT_GT(delivered, 0);
}

// Every country's income and expense of each goods today, which the AI's
// ministers read.
std::vector<std::string> DailyFlows(const CCurrentGameState& state)
{
    std::vector<std::string> flows;
    for (int index = 1; index < state.GetNumCountries(); ++index) {
        const CCountry* country = state.GetCountryByIndex(index);
        for (int goods = 0; country && goods < kGoodsCount; ++goods) {
            flows.push_back(std::string(country->GetCountryTag().GetLetters()) + " " + std::to_string(goods) + ": " +
                            std::to_string(country->GetDailyIncome(goods).GetRaw()) + " less " +
                            std::to_string(country->GetDailyExpense(goods).GetRaw()));
        }
    }
    return flows;
}

// A game saved in the day reads the day's goods flows it was saved with: the
// energy converted into oil, the goods convoyed in and the debts repaid.
TEST_F(EndToEndTest, ALoadedGameReadsTheDaysGoodsFlowsItWasSavedWith)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 21, 7)));
    const std::vector<std::string> saved = DailyFlows(m_game.GetState());
    WriteSaveGame(m_game.GetState(), "save games/flows.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/flows.brel"));
    m_game.Launch();
    EXPECT_EQ(DailyFlows(m_game.GetState()), saved);
}

TEST_F(EndToEndTest, ARefusedSaveLeavesTheCountriesTheMapAndTheEventsOfTheRunningGameAlone)
{
    m_game.StartNewGame();
    WriteSaveGame(m_game.GetState(), "save games/start.brel");
    std::string bad = ReadGameFile("save games/start.brel");
    bad.replace(bad.find("\n3={"), 4, "\n3={ core=GER name=\"Nowhere\" ");
    WriteGameFile("save games/bad.brel", bad + "GER={ capital=1 }\r\n");
    const CCountry& germany = *LookupCountryTag("GER").GetCountry();
    const int cores = germany.GetCoreProvinces().GetSize();
    const CString name = m_game.GetState().GetProvince(3)->GetTemplateName();
    AddPendingFiring({1001, 77, germany.GetCountryTag().GetIndex()});

    EXPECT_FALSE(m_game.GetState().LoadSaveFile("save games/bad.brel"));
    EXPECT_EQ(germany.GetCoreProvinces().GetSize(), cores);
    EXPECT_EQ(m_game.GetState().GetProvince(3)->GetTemplateName(), name);
    EXPECT_TRUE(IsFiringPending(1001, 77, germany.GetCountryTag()));
    // Refused only after its events were read.
    std::string withFirings = ReadGameFile("save games/start.brel");
    withFirings.replace(withFirings.rfind("\nevent={"), 8, "\nevent={ seed={ 1001 5 9 } ");
    WriteGameFile("save games/bad end.brel", withFirings + "GER={ capital=1 }\r\n");
    EXPECT_FALSE(m_game.GetState().LoadSaveFile("save games/bad end.brel"));
    EXPECT_TRUE(IsFiringPending(1001, 77, germany.GetCountryTag()));

    m_game.StartNewGame();
    EXPECT_FALSE(IsFiringPending(1001, 77, germany.GetCountryTag()));
}

TEST_F(EndToEndTest, AGameThatFellOutOfStepPausesAndRunsNoFurther)
{
    m_game.StartNewGame();
    m_game.SetUp(77);
    const auto [seed, count] = SyncWords();
    m_game.GetState().HourlyTick(seed + 1, count);
    EXPECT_FALSE(m_game.RunUntil(CKovDate(1936, 2, 1)));
    EXPECT_TRUE(m_game.IsPaused());
    EXPECT_LT(m_game.GetState().GetDate(), CKovDate(1936, 1, 2));
}

} // namespace
