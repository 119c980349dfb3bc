#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/country/country.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/idcounters.h"
#include "source/game/savegamefile.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/units/airorder.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

// Berlin in the sample world.
constexpr int kBerlin = 89;

class CombatSampleTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
        m_game.SetUp(77);
    }

    // A division of two infantry brigades of the country in the province.
    static CUnit& Division(const char* tag, int province)
    {
        auto* unit = new CArmy();
        unit->SetOwner(LookupCountryTag(tag));
        unit->SetName(CString(tag) + " Division");
        const CSubUnitDefinition& infantry = *GetSubUnitDataBase().FindByKey("infantry_brigade");
        RegisterUnitIdentity(AddSubUnitOf(*unit, infantry));
        RegisterUnitIdentity(AddSubUnitOf(*unit, infantry));
        RegisterUnitIdentity(*unit);
        unit->SetLocation(GetCurrentGameState().GetProvince(province));
        LookupCountryTag(tag).GetCountry()->AddUnit(unit);
        return *unit;
    }

    CHeadlessGame m_game;
};

TEST_F(CombatSampleTest, ARebelBattleInTheSampleWorldSurvivesSavingAndLoading)
{
    CUnit& army = Division("GER", kBerlin);
    Division("REB", kBerlin);
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    manager.EngageUnitsInProvince(army, GetCurrentGameState().GetProvince(kBerlin));
    manager.HourlyCombatUpdate();
    ASSERT_EQ(manager.GetCombats().GetSize(), 1);
    // The sample's own armies in Berlin join the German side.
    const int attackers = manager.GetCombats().GetHeadData()->GetAttacker()->GetUnits().GetSize();
    WriteSaveGame(m_game.GetState(), "save games/battle.brel");
    EXPECT_THAT(ReadGameFile("save games/battle.brel"), ::testing::HasSubstr("land_combat"));

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/battle.brel"));
    m_game.Launch();
    ASSERT_EQ(manager.GetCombats().GetSize(), 1);
    const CCombat& battle = *manager.GetCombats().GetHeadData();
    EXPECT_EQ(battle.GetAttacker()->GetUnits().GetSize(), attackers);
    EXPECT_EQ(battle.GetDefender()->GetUnits().GetSize(), 1);
    EXPECT_EQ(GetCurrentGameState().GetProvince(kBerlin)->GetCombats().GetSize(), 1);
    // The brigades made here take their names and their saved form from
    // the first load on; the battle reads back as written from then on.
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/loaded.brel"));
    m_game.Launch();
    WriteSaveGame(m_game.GetState(), "save games/reloaded.brel");
    EXPECT_EQ(ReadGameFile("save games/reloaded.brel"), ReadGameFile("save games/loaded.brel"));
}

// Hours of the battles alone, without the rest of the game's hour.
void FightHours(int hours)
{
    for (int hour = 0; hour < hours; ++hour)
        GetCurrentGameState().GetCombatManager().HourlyCombatUpdate();
}

TEST_F(CombatSampleTest, ABattleLoadedInMidFightGoesOnAsTheGameThatSavedIt)
{
    CUnit& army = Division("GER", kBerlin);
    Division("REB", kBerlin);
    GetCurrentGameState().GetCombatManager().EngageUnitsInProvince(army, GetCurrentGameState().GetProvince(kBerlin));
    FightHours(3);
    ASSERT_EQ(GetCurrentGameState().GetCombatManager().GetCombats().GetSize(), 1);
    WriteSaveGame(m_game.GetState(), "save games/first.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/first.brel"));
    m_game.Launch();
    WriteSaveGame(m_game.GetState(), "save games/middle.brel");
    EXPECT_THAT(ReadGameFile("save games/middle.brel"), ::testing::HasSubstr("front"));
    FightHours(6);
    WriteSaveGame(m_game.GetState(), "save games/ran.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/middle.brel"));
    m_game.Launch();
    FightHours(6);
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/ran.brel"));
}

// The sample's Hungarian division stands in Brno beside a Czechoslovak
// one: Hungary's declaration of war on the first day, before the
// Czechoslovak AI has sent its division to the German border, starts a
// battle there, fought until one side falls back or is destroyed.
TEST_F(CombatSampleTest, TheSampleWarFightsABattleInBrnoUntilOneSideGivesWay)
{
    constexpr int kBrno = 219;
    CLogRecorder log;
    const CProvince& brno = *GetCurrentGameState().GetProvince(kBrno);
    CDeclareWarAction action(LookupCountryTag("HUN"), LookupCountryTag("CZE"), m_game.GetState().GetDate());
    m_game.GetGameSession().PostCommand(action.CreateCommand().release());
    ASSERT_TRUE(m_game.RunUntil(CKovDate(1936, 1, 1, 3)));
    ASSERT_EQ(brno.GetCombats().GetSize(), 1);
    // The hour it ends, before the AI sends the winner on.
    for (CKovDate hour = m_game.GetState().GetDate(); !brno.GetCombats().IsEmpty() && hour < CKovDate(1936, 4, 1);) {
        hour.AddHours(1);
        ASSERT_TRUE(m_game.RunUntil(hour));
    }
    EXPECT_TRUE(brno.GetCombats().IsEmpty());
    // The winner may attack from a neighbour and not have moved in yet.
    std::set<std::string> standing;
    for (const auto* node = brno.GetUnits().GetHead(); node; node = node->next) {
        if (node->value->IsArmy() && !node->value->IsRetreating())
            standing.insert(node->value->GetOwner().GetString().GetString());
    }
    EXPECT_LE(standing.size(), 1u) << "one side gave way";
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{});
}

// The block of the first battle of a save, from its key to its brace.
std::string FirstBlock(const std::string& text, const std::string& key)
{
    const std::size_t start = text.find(key + "={");
    if (start == std::string::npos)
        return std::string();
    int depth = 0;
    for (std::size_t at = start + key.size() + 1; at < text.size(); ++at) {
        depth += text[at] == '{' ? 1 : text[at] == '}' ? -1 : 0;
        if (depth == 0)
            return text.substr(start, at + 1 - start);
    }
    return std::string();
}

// A unit serves one raid at a time: one that a save names in two stays in
// the first, and the second loses it.
TEST_F(CombatSampleTest, AUnitThatASaveNamesInTwoRaidsStaysInTheFirst)
{
    CUnit& army = Division("GER", kBerlin);
    Division("REB", kBerlin);
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    manager.EngageUnitsInProvince(army, GetCurrentGameState().GetProvince(kBerlin));
    manager.HourlyCombatUpdate();
    WriteSaveGame(m_game.GetState(), "save games/battle.brel");
    std::string text = ReadGameFile("save games/battle.brel");
    const std::string battle = FirstBlock(text, "land_combat");
    ASSERT_FALSE(battle.empty());
    std::string raid = "land_bombing" + battle.substr(std::string("land_combat").size());
    // A raid has no lines of battle.
    for (const char* key : {"front", "reserves", "retreat"}) {
        for (std::string block = FirstBlock(raid, key); !block.empty(); block = FirstBlock(raid, key))
            raid.erase(raid.find(block), block.size());
    }
    text.replace(text.find(battle), battle.size(), raid + "\r\n" + raid);
    WriteGameFile("save games/raids.brel", text);

    CLogRecorder log;
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/raids.brel"));
    m_game.Launch();
    ASSERT_EQ(manager.GetCombats().GetSize(), 2);
    const CCombat& first = *manager.GetCombats().GetHeadData();
    const CCombat& second = *manager.GetCombats().GetHead()->next->value;
    ASSERT_TRUE(first.IsBombing());
    for (const CCombatant* side : {first.GetAttacker(), first.GetDefender()}) {
        EXPECT_FALSE(side->GetUnits().IsEmpty());
        for (const auto* node = side->GetUnits().GetHead(); node; node = node->next)
            EXPECT_EQ(node->value->GetBombingRaid(), &first);
    }
    EXPECT_TRUE(second.GetAttacker()->GetUnits().IsEmpty());
    EXPECT_TRUE(second.GetDefender()->GetUnits().IsEmpty());
    EXPECT_THAT(log.GetLines(LOG_ERROR), ::testing::Contains(::testing::HasSubstr("more than one raid")));
}

// An air group of the country in the province, of two wings of the type,
// under a new order of the kind aimed at the province.
CUnit& AirGroup(const char* tag, int province, const char* wingType, int order)
{
    auto* unit = new CAir();
    unit->SetOwner(LookupCountryTag(tag));
    unit->SetName(CString(tag) + " " + wingType);
    const CSubUnitDefinition& wing = *GetSubUnitDataBase().FindByKey(wingType);
    RegisterUnitIdentity(AddSubUnitOf(*unit, wing));
    RegisterUnitIdentity(AddSubUnitOf(*unit, wing));
    RegisterUnitIdentity(*unit);
    CProvince* place = GetCurrentGameState().GetProvince(province);
    unit->SetLocation(place);
    LookupCountryTag(tag).GetCountry()->AddUnit(unit);
    auto* mission = static_cast<CAirOrder*>(CreateOrderByType(unit, order, place));
    mission->AddTargetProvince(place);
    unit->SetOrder(mission);
    return *unit;
}

// Over Vlore, in the sample's Italian-Albanian war, fighters of both sides
// meet and Italian bombers strike the Albanian troops: saved in mid-fight,
// both read back as written and go on as in the game that saved them.
TEST_F(CombatSampleTest, AnAirBattleAndALandBombingLoadedInMidFightGoOnAsTheGameThatSavedThem)
{
    constexpr int kVlore = 252;
    CProvince* vlore = GetCurrentGameState().GetProvince(kVlore);
    Division("ALB", kVlore);
    CUnit& fighters = AirGroup("ITA", kVlore, "interceptor", kKeywordAirSuperiority);
    AirGroup("ALB", kVlore, "interceptor", kKeywordAirSuperiority);
    CUnit& bombers = AirGroup("ITA", kVlore, "tactical_bomber", kKeywordGroundAttack);
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    EXPECT_EQ(manager.StartBattle(*vlore, fighters), kCombatAir);
    EXPECT_EQ(manager.StartBombing(*vlore, bombers), kCombatLandBombing);
    FightHours(2);
    ASSERT_EQ(manager.GetCombats().GetSize(), 2);
    WriteSaveGame(m_game.GetState(), "save games/first.brel");
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/first.brel"));
    m_game.Launch();
    WriteSaveGame(m_game.GetState(), "save games/middle.brel");
    const std::string middle = ReadGameFile("save games/middle.brel");
    EXPECT_THAT(middle, ::testing::HasSubstr("air_combat="));
    EXPECT_THAT(middle, ::testing::HasSubstr("land_bombing="));
    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/middle.brel"));
    m_game.Launch();
    WriteSaveGame(m_game.GetState(), "save games/reloaded.brel");
    EXPECT_EQ(ReadGameFile("save games/reloaded.brel"), middle);
    FightHours(3);
    WriteSaveGame(m_game.GetState(), "save games/ran.brel");

    ASSERT_TRUE(m_game.GetState().LoadSaveFile("save games/middle.brel"));
    m_game.Launch();
    FightHours(3);
    WriteSaveGame(m_game.GetState(), "save games/loaded.brel");
    EXPECT_EQ(ReadGameFile("save games/loaded.brel"), ReadGameFile("save games/ran.brel"));
}

// A strike on ships over Bari, whose naval base holds the Italian fleets in
// its port, brings every docked fleet into the raid; a strike on the
// province alone leaves them out.
TEST_F(CombatSampleTest, APortStrikeReachesTheFleetsDockedInThePort)
{
    constexpr int kBari = 141;
    CProvince& bari = *GetCurrentGameState().GetProvince(kBari);
    ASSERT_NE(bari.GetPort(), nullptr);
    const CList<CUnit*> docked = bari.GetPort()->GetUnits();
    ASSERT_FALSE(docked.IsEmpty());
    CCombatManager& manager = GetCurrentGameState().GetCombatManager();
    for (const int order : {kKeywordPortStrike, kKeywordStrategicBomb}) {
        CUnit& bombers = AirGroup("ALB", kBari, "tactical_bomber", order);
        ASSERT_EQ(manager.StartBombing(bari, bombers), kCombatGroundBombing) << order;
        CCombat* raid = bari.GetMainCombat();
        ASSERT_NE(raid, nullptr);
        for (const auto* node = docked.GetHead(); node; node = node->next) {
            EXPECT_EQ(raid->GetDefender()->GetUnits().Contains(node->value), order == kKeywordPortStrike)
                << node->value->GetName().GetString();
        }
        manager.RemoveBattle(raid);
        GetCurrentGameState().DeleteUnit(&bombers);
    }
}

} // namespace
