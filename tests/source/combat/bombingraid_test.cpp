/*
 * Checks bombing raids from start to finish: which kind of raid a mission begins, who may join it,
 * what it damages, what the defenders' fire does, and how it ends, reports and is saved. The
 * fixture gives France the bombed province and builds German bombers from a mission description.
 * Some tests run whole hours through the combat manager; others drive one side by hand, calling
 * PrepareHour before Attack, so that dice can be counted exactly. Raids are removed before their
 * units are deleted, so a raid does not outlive the groups in it.
 */
#include "source/combat/bombingraid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/core/random.h"
#include "morvanelib/core/sourcelocation.h"
#include "source/app/messagehandler.h"
#include "source/combat/combatmanager.h"
#include "source/combat/sunkshiplist.h"
#include "source/common/localisedtext.h"
#include "source/economy/strategicwarfare.h"
#include "source/economy/technologystatus.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/leader.h"
#include "source/units/unitbase.h"
#include "source/units/subunit.h"
#include "tests/source/combat/airworld.h"

namespace {

using ::testing::HasSubstr;

// These numbers select the military defines that the tests override through SetMilitaryDefines.
// Fixing the defines keeps the expected results independent of the values the game data happens to
// hold.
constexpr int kBombStrategicResources = 35;
constexpr int kBombStrategicProduction = 36;
constexpr int kBombStrategicBuildings = 37;
constexpr int kStratBombingPenalty = 67;
constexpr int kChanceToAvoidHitAtNoDef = 3;

class BombingRaidTest : public CAirWorldTest
{
protected:
    void SetUp() override
    {
        CAirWorldTest::SetUp();
        // France both owns and controls Riverbend, so a raid on the province has France as the
        // defending country without a French unit being there.
        SetHolders(kRiverbend, kFra, kFra);
        GetCurrentGameState().SetFogOfWar(false);
    }

    CAir& Bombers(const CTestMissionSpec& mission, int province = kRiverbend, const std::string& flags = "")
    {
        // All wings made here have a strategic attack of 1. Tests that need another strength, or
        // another kind of attack, build their group with AirGroup directly.
        return AirGroup(kGer, province, WingType({{kStatStrategicAttack, 1}}, flags), mission);
    }

    // Fills in just the type and the province flag. The other targets, such as armies, ships,
    // goods or a building, keep the defaults of the description until a test sets them.
    static CTestMissionSpec Mission(int type, bool bombsProvince)
    {
        CTestMissionSpec spec;
        spec.type = type;
        spec.bombsProvince = bombsProvince;
        return spec;
    }

    // The country's technologies gain the values of the text.
    void AddTechnology(int country, const std::string& text)
    {
        // Values go through the text reader, as they would from a data file, and are then added at
        // a scale of 1, so they come on top of what the country already has.
        CTechStatistics values;
        ReadFromText(values, text);
        Country(country).GetTechnologyStatus().AddScaled(values, CFixedPoint(1));
    }

    CCombat& OnlyRaid()
    {
        // EXPECT is used because the fatal ASSERT macros return without a value and so cannot
        // stand in a function that returns a reference.
        EXPECT_EQ(Manager().GetCombats().GetSize(), 1);
        return *Manager().GetCombats().GetHeadData();
    }
};

TEST_F(BombingRaidTest, TheMissionDecidesWhichRaidStarts)
{
    const struct
    {
        const char* name;
        int province;
        bool bombsProvince;
        bool attacksLand;
        bool attacksShips;
        int target; // 0 none, 1 army, 2 fleet
        int kind;
    } cases[] = {
        {"the province of an enemy controller", kRiverbend, true, false, false, 0, kCombatGroundBombing},
        {"an own province", kMidfield, true, false, false, 0, 0},
        {"an enemy army", kMidfield, false, true, false, 1, kCombatLandBombing},
        {"an army the mission does not strike", kMidfield, false, false, true, 1, 0},
        {"an enemy fleet at sea", kOpenSea, false, false, true, 2, kCombatNavalBombing},
    };
    for (const auto& entry : cases) {
        // The mission type is the same in all cases, so the flags for province, land and ships,
        // together with what is present in the province, decide the outcome.
        CTestMissionSpec mission = Mission(kKeywordAirSuperiority, entry.bombsProvince);
        mission.attacksLand = entry.attacksLand;
        mission.attacksShips = entry.attacksShips;
        CAir& bombers = Bombers(mission, entry.province);
        // Stays null for a raid on the province itself. The later check then expects that the
        // defending side does not contain a null unit, while a real target must be among its
        // units.
        CUnit* target = nullptr;
        if (entry.target == 1)
            target = &Deploy(kFra, entry.province);
        else if (entry.target == 2)
            target = &Deploy<CNavy>(kFra, entry.province);
        // The return value is the kind of raid begun, or 0 when there is nothing to bomb. With 0
        // the province must have no main combat either.
        EXPECT_EQ(Manager().StartBombing(Province(entry.province), bombers), entry.kind) << entry.name;
        CCombat* raid = Province(entry.province).GetMainCombat();
        EXPECT_EQ(raid != nullptr, entry.kind != 0) << entry.name;
        if (raid) {
            EXPECT_EQ(bombers.GetBombingRaid(), raid) << entry.name;
            EXPECT_EQ(raid->GetDefender()->GetUnits().Contains(target), target != nullptr) << entry.name;
            EXPECT_EQ(raid->GetDefender()->GetCountries().GetHeadData(), Tag(kFra)) << entry.name;
            EXPECT_EQ(Manager().StartBombing(Province(entry.province), bombers), 0) << "once in a raid";
            // The raid goes first, while its units still exist. Deleting them afterwards leaves
            // the province empty for the next case, whose outcome depends on the units present.
            Manager().RemoveBattle(raid);
        }
        GetCurrentGameState().DeleteUnit(&bombers);
        if (target)
            GetCurrentGameState().DeleteUnit(target);
    }
}

TEST_F(BombingRaidTest, AStrategicBombingWeighsOnTheBombedController)
{
    SetMilitaryDefines({{kStratBombingPenalty, "0.5"}});
    CAir& bombers = Bombers(Mission(kKeywordStrategicBomb, true));
    ASSERT_EQ(Manager().StartBombing(Province(kRiverbend), bombers), kCombatGroundBombing);
    // Fixed-point values have three decimals, so raw 500 is 0.5, the whole define. It is charged
    // to the controller that is bombed and not to the country that bombs.
    EXPECT_EQ(Country(kFra).GetStrategicWarfare().GetBombingImpact(), CFixedPoint::FromRawSaturated(500));
    EXPECT_EQ(Country(kGer).GetStrategicWarfare().GetBombingImpact(), CFixedPoint());
}

TEST_F(BombingRaidTest, UnitsJoinOnlyTheRaidsTheyCanTakePartIn)
{
    CAir& bombers = Bombers(Mission(kKeywordAirSuperiority, true));
    ASSERT_EQ(Manager().StartBombing(Province(kRiverbend), bombers), kCombatGroundBombing);
    // This group is made after the raid began, so it is not swept in at the start and has to join
    // by itself.
    CAir& second = Bombers(Mission(kKeywordAirSuperiority, true));
    CArmy& army = Deploy(kGer, kRiverbend);
    EXPECT_EQ(Manager().JoinBombingRaid(Province(kRiverbend), second), kCombatGroundBombing);
    EXPECT_EQ(Manager().JoinBombingRaid(Province(kRiverbend), second), 0) << "already in the raid";
    EXPECT_EQ(Manager().JoinBombingRaid(Province(kRiverbend), army), 0) << "an army joins only a land bombing";
    EXPECT_EQ(Manager().JoinBombingRaid(Province(kMidfield), army), 0) << "no raid there";
    CAir& defenders = AirGroup(kFra, kRiverbend, WingType({}), CTestMissionSpec{});
    EXPECT_EQ(Manager().JoinBombingRaid(Province(kRiverbend), defenders), 0) << "the bombed country's own group";
    const CCombat& raid = OnlyRaid();
    // The first bombers and the second group make two. The repeated join, the army and the French
    // group were refused and must have left no trace on the attacking side.
    EXPECT_EQ(raid.GetAttacker()->GetUnits().GetSize(), 2);
}

// Every pass of a wing draws its dice and strikes what the mission names;
// the province loses at most what it holds.
TEST_F(BombingRaidTest, BombingDamagesWhatTheMissionTargets)
{
    SetMilitaryDefines({{kBombStrategicResources, "1"}, {kBombStrategicProduction, "1"}, {kBombStrategicBuildings, "1"}});
    const struct
    {
        float strategicAttack;
        int stockpile;
        int production;
        bool building;
        // The passes are the whole part of the strategic attack, but at least one: 2.5 gives two
        // draws, 1 gives one, and 0 still gives one.
        int draws;
    } cases[] = {
        {1, 2, -1, false, 1},
        {1, -1, 3, false, 1},
        {1, -1, -1, true, 1},
        {0, -1, -1, false, 1}, // at least one pass, with no effect
        {2.5f, 2, 3, true, 2},
    };
    CBuilding* roads = Building("roads");
    for (const auto& entry : cases) {
        CProvince& province = Province(kRiverbend);
        // Holdings are below 1 so that a single pass with attack 1 takes all of them. That shows
        // the cap: the damage noted equals what was there, 0.5, 0.25 or 0.75, and the province
        // ends at zero, not below. They are set again in each case because the case before may
        // have emptied them.
        province.GetPool().Set(2, CFixedPoint(0.5f));
        province.GetCurrentProducing().Set(3, CFixedPoint(0.25f));
        province.GetProvinceBuilding(roads)->SetLevel(CFixedPoint(0.75f));
        CTestMissionSpec mission = Mission(kKeywordAirSuperiority, true);
        // A value of -1 means that no good is targeted. The wing still draws its dice, and the
        // holdings must stay as they were.
        mission.stockpile = entry.stockpile;
        mission.production = entry.production;
        mission.building = entry.building ? roads : nullptr;
        CAir& bombers = AirGroup(kGer, kRiverbend, WingType({{kStatStrategicAttack, entry.strategicAttack}}), mission);
        ASSERT_EQ(Manager().StartBombing(province, bombers), kCombatGroundBombing);
        CCombat& raid = OnlyRaid();
        // Seeding comes after the raid has started, so the count starts again and covers just the
        // hour's own draws.
        Reseed(9);
        raid.GetAttacker()->PrepareHour(*raid.GetDefender());
        raid.GetAttacker()->Attack(*raid.GetDefender());
        EXPECT_EQ(GetGlobalRandomCount(), entry.draws) << entry.strategicAttack;
        // The cast relies on the attacking side of a bombing raid being a CBomberCombatant, which
        // keeps the damage by good and by building. The assertion on the raid's kind above guards
        // it.
        const auto& side = static_cast<const CBomberCombatant&>(*raid.GetAttacker());
        const bool stockpile = entry.stockpile == 2;
        const bool production = entry.production == 3;
        EXPECT_EQ(side.GetStockpileDamage(2), stockpile ? CFixedPoint(0.5f) : CFixedPoint());
        EXPECT_EQ(province.GetPool().Get(2), stockpile ? CFixedPoint() : CFixedPoint(0.5f));
        EXPECT_EQ(side.GetProductionDamage(3), production ? CFixedPoint(0.25f) : CFixedPoint());
        EXPECT_EQ(province.GetCurrentProducing().Get(3), production ? CFixedPoint() : CFixedPoint(0.25f));
        EXPECT_EQ(side.GetBuildingDamage(roads->GetIndex()), entry.building ? CFixedPoint(0.75f) : CFixedPoint());
        EXPECT_EQ(province.GetProvinceBuilding(roads)->GetLevel(), entry.building ? CFixedPoint() : CFixedPoint(0.75f));
        Manager().RemoveBattle(&raid);
        GetCurrentGameState().DeleteUnit(&bombers);
    }
}

// The province's side is never beaten, so the raid runs its four hours;
// the player who bombed hears of it, and spent rockets are gone.
TEST_F(BombingRaidTest, AGroundBombingEndsAfterItsFourthHourWithItsReport)
{
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    CAir& bombers = Bombers(Mission(kKeywordAirSuperiority, true));
    // The rockets are never passed to StartBombing. Starting the raid with the bombers also draws
    // in the other group in the province with a fitting mission, as the check below confirms.
    CAir& rockets = Bombers(Mission(kKeywordAirSuperiority, true), kRiverbend, "is_rocket = yes");
    ASSERT_EQ(Manager().StartBombing(Province(kRiverbend), bombers), kCombatGroundBombing);
    const CCombat* raid = &OnlyRaid();
    EXPECT_TRUE(raid->GetAttacker()->GetUnits().Contains(&rockets));
    // Creating the raid has not announced it yet. The start message comes with the hourly updates,
    // so it falls after this count and makes the first of the two messages expected.
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    for (int hour = 1; hour <= 3; ++hour) {
        Manager().HourlyCombatUpdate();
        // Compares the address alone. The raid may be gone after the fourth update, so the pointer
        // is not followed after this loop.
        ASSERT_EQ(Province(kRiverbend).GetMainCombat(), raid) << hour;
    }
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 1) << "the start message only";
    Manager().HourlyCombatUpdate();
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown + 2);
    EXPECT_EQ(CMessageHandler::GetInstance().GetLastMessageType(), CString("BOMBENDTHEM"));
    // The group itself still exists, but its sub-units are gone, whereas the ordinary bombers that
    // flew the same raid keep theirs.
    EXPECT_EQ(rockets.GetSubUnitCount(), 0) << "a rocket is spent by its raid";
    EXPECT_EQ(bombers.GetSubUnitCount(), 1);
}

TEST_F(BombingRaidTest, ARaidOfAMissionWithoutOrdersTellsNoOne)
{
    GetCurrentGameState().SetPlayerCountry(Tag(kGer));
    CAir& bombers = Bombers(Mission(kKeywordNone, true));
    ASSERT_EQ(Manager().StartBombing(Province(kRiverbend), bombers), kCombatGroundBombing);
    CCombat& raid = OnlyRaid();
    const int shown = CMessageHandler::GetInstance().GetShownMessageCount();
    // Ends the raid directly, without running its hours. Since the mission has no orders, the
    // player gets no report although Germany, the player's country, did the bombing.
    Manager().RemoveBattle(&raid);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownMessageCount(), shown);
}

TEST_F(BombingRaidTest, RaidsAndAirBattlesReadBackAsTheyWereWritten)
{
    SetMilitaryDefines({{kBombStrategicResources, "1"}});
    CTestMissionSpec mission = Mission(kKeywordAirSuperiority, true);
    mission.stockpile = 2;
    // The stock is large enough for an hour of bombing to leave a damage above zero, which is then
    // written with the raid and can be checked after loading.
    Province(kRiverbend).GetPool().Set(2, CFixedPoint(40));
    CAir& bombers = Bombers(mission);
    ASSERT_EQ(Manager().StartBombing(Province(kRiverbend), bombers), kCombatGroundBombing);
    CTestMissionSpec land = Mission(kKeywordAirSuperiority, false);
    land.attacksLand = true;
    CAir& tactical = Bombers(land, kMidfield);
    CArmy& army = Deploy(kFra, kMidfield);
    // The save refers to the army by its identity, so the army needs one before the manager is
    // written, or the loaded raid could not find it again.
    RegisterUnitIdentity(army);
    ASSERT_EQ(Manager().StartBombing(Province(kMidfield), tactical), kCombatLandBombing);
    CAir& fighters = AirGroup(kGer, kSandreach, WingType({{kStatAirAttack, 1}}), CTestMissionSpec{});
    CAir& enemy = AirGroup(kFra, kSandreach, WingType({}), CTestMissionSpec{});
    Manager().CreateCombat(Province(kSandreach), kCombatAir, fighters, &enemy);
    // One hour is played before writing so that the text holds damage and progress, not merely
    // freshly created battles.
    Manager().HourlyCombatUpdate();
    const std::string written = WriteToText(Manager());
    for (const char* key : {"ground_bombing=", "land_bombing=", "air_combat=", "pool=", "current_producing=",
                            "building="})
        EXPECT_THAT(written, HasSubstr(key));
    ForgetBattles();
    ASSERT_TRUE(ReadManager(written));
    // Writing the loaded battles again and comparing the texts covers every value the writer puts
    // out. The checks after it cover what the text cannot show: the links from provinces and units
    // back to their battles.
    EXPECT_EQ(WriteToText(Manager()), written);
    EXPECT_NE(Province(kRiverbend).GetMainCombat(), nullptr);
    EXPECT_TRUE(bombers.IsInBombing());
    EXPECT_TRUE(army.IsInBombing());
    EXPECT_TRUE(fighters.IsInCombat());
    const CCombat& raid = *Province(kRiverbend).GetMainCombat();
    EXPECT_EQ(raid.GetDefender()->GetCountries().GetHeadData(), Tag(kFra)) << "fought against the controller";
    EXPECT_GT(static_cast<const CBomberCombatant&>(*raid.GetAttacker()).GetStockpileDamage(2), CFixedPoint());
}

// Half the friendly guns' air attack and the province's own defence,
// raised by the controller's technology, fire; every shot hits here and
// draws five times (target, hit, three dice).
TEST_F(BombingRaidTest, AntiAircraftFireCountsTheGunsAndTheProvincesOwnDefence)
{
    // With the chance to avoid a hit at 0, each shot hits and uses the same number of draws, so
    // the number of shots can be read from the random count.
    SetMilitaryDefines({{kChanceToAvoidHitAtNoDef, "0"}});
    const CSubUnitDefinition guns = MakeSubUnitType({{kStatAirAttack, 4}});
    CArmy& army = Deploy(kFra, kRiverbend);
    AddSubUnitOf(army, guns);
    // The army's statistics are sums over its sub-units and have to be worked out again after the
    // guns are added. The total of 4 comes from the guns alone; the regiment from Deploy adds
    // nothing.
    army.RecalculateStatistics();
    ASSERT_EQ(army.GetStatistics().GetStatistic(kStatAirAttack), CFixedPoint(4));
    CProvince& province = Province(kRiverbend);
    province.AddTimedModifier("flak", -1);
    ASSERT_EQ(province.GetModifierTotal(kModifierLocalAntiAir), CFixedPoint(2));
    AddTechnology(kFra, "provincial_aa_efficiency = 0.5\n");
    CAir& bombers = Bombers(Mission(kKeywordAirSuperiority, true));
    ASSERT_EQ(Manager().StartBombing(province, bombers), kCombatGroundBombing);
    CCombat& raid = OnlyRaid();
    Reseed(9);
    raid.GetDefender()->PrepareHour(*raid.GetAttacker());
    raid.GetDefender()->Attack(*raid.GetAttacker());
    // Half of the guns' 4 gives 2 shots. The province's 2, raised by half through technology,
    // gives 3. Five shots with five draws each make 25.
    EXPECT_EQ(GetGlobalRandomCount(), (4 / 2 + 2 * 3 / 2) * 5);
    Manager().RemoveBattle(&raid);
    // Takes the modifier off again so that the province's defence is back to what it was before
    // this test.
    province.RemoveTimedModifiersOf(GetStaticModifierDataBase().GetModifier("flak"));
}

TEST_F(BombingRaidTest, ARaidThatDidNothingReportsNone)
{
    // No hour is played, so no damage is noted on the attacking side, and the report must give the
    // localised word for nothing instead of an empty text.
    CAir& bombers = Bombers(Mission(kKeywordAirSuperiority, true));
    ASSERT_EQ(Manager().StartBombing(Province(kRiverbend), bombers), kCombatGroundBombing);
    auto& side = static_cast<CBomberCombatant&>(*OnlyRaid().GetAttacker());
    EXPECT_EQ(side.GetDamageText(), GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "NONE"));
}

// Each ship that a carrier's planes sink counts once for the carrier's
// battle and once in the raid's report.
TEST_F(BombingRaidTest, ShipsSunkByCarrierPlanesCountForTheCarriersBattleAndTheRaid)
{
    const CSubUnitDefinition carrierType = MakeSubUnitType({{kStatCarrierSize, 2}}, "test_carrier");
    CNavy& carriers = Deploy<CNavy>(kGer, kOpenSea);
    auto& carrier = static_cast<CShip&>(AddSubUnitOf(carriers, carrierType));
    CNavy& prey = Deploy<CNavy>(kFra, kOpenSea);
    // One ship comes with Deploy and two are added, which makes three, matching the three names. A
    // different number would read past the name table or leave a name without a ship.
    AddSubUnits(prey, 2);
    const char* const names[] = {"Ancre", "Boussole", "Compas"};
    int named = 0;
    for (const auto* node = prey.GetSubUnitList().GetHead(); node; node = node->next) {
        // Very little strength is left in each ship, so a few hits sink it and the loop below can
        // finish within its bound.
        node->value->SetStrength(CFixedPoint(0.1f));
        node->value->SetName(names[named++]);
        RegisterUnitIdentity(*node->value);
    }
    // The naval battle has to exist before the raid, as the carrier's fleet must already be in it
    // when its planes sink ships.
    const CCombat& sea = *Manager().CreateCombat(Province(kOpenSea), kCombatNaval, carriers, &prey);
    CTestMissionSpec strike = Mission(kKeywordAirSuperiority, false);
    strike.attacksShips = true;
    CAir& planes = AirGroup(kGer, kOpenSea, WingType({{kStatSeaAttack, 5}}, "is_cag = yes"), strike, 3);
    // Basing the planes on the carrier is the link by which their sinkings are credited to the
    // carrier's own battle as well as to the raid.
    planes.SetBase(&carrier.GetCarrierBase());
    CLeader leader;
    leader.SetSkill(10);
    planes.SetLeader(&leader);
    ASSERT_EQ(Manager().StartBombing(Province(kOpenSea), planes), kCombatNavalBombing);
    CCombat& raid = *Province(kOpenSea).GetMainCombat();
    auto& bombing = static_cast<CBomberCombatant&>(*raid.GetAttacker());
    // Stops as soon as all three ships are sunk. The limit of 20 hours keeps a failure from
    // looping forever; the checks below then report the missing ships.
    for (int hour = 0; hour < 20 && bombing.GetSunkShips().GetSize() < 3; ++hour) {
        bombing.PrepareHour(*raid.GetDefender());
        bombing.Attack(*raid.GetDefender());
    }
    EXPECT_EQ(bombing.GetSunkShips().GetSize(), 3);
    EXPECT_EQ(sea.GetAttacker()->GetSunkShips().GetSize(), 3);
    // Sinkings are listed with the side that achieved them, so the losing fleet's list in the
    // naval battle stays empty.
    EXPECT_TRUE(sea.GetDefender()->GetSunkShips().IsEmpty());
    const CString sunk = FormatSunkShipList(bombing.GetSunkShips());
    EXPECT_EQ(bombing.GetDamageText(),
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "BOMB_SINK_SHIP", "SUNK", sunk));
    const std::string listed = sunk.GetString();
    // A second search, starting just after the first match, must fail. This catches a ship that
    // was entered twice, once for the battle and once for the raid.
    for (const char* name : names) {
        const std::size_t first = listed.find(name);
        EXPECT_NE(first, std::string::npos) << listed;
        EXPECT_EQ(listed.find(name, first + 1), std::string::npos) << name << " once: " << listed;
    }
    // The leader is a local object, so the planes must let go of it before it is destroyed at the
    // end of the test.
    planes.SetLeader(nullptr);
    ForgetBattles();
}

} // namespace
