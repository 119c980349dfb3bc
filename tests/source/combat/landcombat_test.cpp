/*
 * Plays out land battles between German and French divisions and checks stacking, shots,
 * deployment, reserves, retreat, road damage and combat events. A case sets the military defines,
 * creates divisions, has the manager open a battle and calls Start, which splits the units into
 * front line and reserve. It then drives single steps, PrepareHour and FireUnit, or a whole
 * HourlyRound. Where chance matters, the global generator is seeded and a copy on the same seed
 * foretells its draws. Battles belong to the manager and units to their countries, so a case that
 * loops over set-ups removes both between them.
 */
#include "source/combat/landcombat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/combat/combatevent.h"
#include "source/config/defineindex.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/economy/technologystatus.h"
#include "source/game/idcounters.h"
#include "source/units/subunit.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/common/blockbytes.h"
#include "tests/source/common/tokentext.h"

namespace {

// Positions of the military defines the cases set.
constexpr int kBaseCombatWidth = 54;
constexpr int kBaseStackingPenalty = 59;
constexpr int kCombatEventDuration = 61;
constexpr int kOrgDice = 69;
constexpr int kStrDice = 70;
constexpr int kStrArmourDice = 71;
constexpr int kOrgArmourDice = 72;
constexpr int kOrgDamage = 74;

// Fixed-point values count in thousandths: Raw(500) is 0.5 and Raw(29980) is 29.98. Expected
// results written this way are exact, with no float to round.
CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

// Unlike Deploy of the base, Division lets a case choose the brigade's type and also registers the
// unit's identity.
class LandCombatTest : public CCombatWorldTest
{
protected:
    void SetUp() override
    {
        // The base builds the world first; the war needs its countries to exist.
        CCombatWorldTest::SetUp();
        DeclareWar(kGer, kFra);
    }

    // A division of one brigade of the type, fully supplied.
    CArmy& Division(int country, int province, const CSubUnitDefinition& type)
    {
        // The country takes the bare pointer over in AddUnit and deletes the unit later, so a case
        // must not delete what it gets back.
        auto* army = new CArmy();
        army->SetOwner(Tag(country));
        AddSubUnitOf(*army, type).SetOrganisation(CFixedPoint(30));
        army->SetLocation(&Province(province));
        army->SetSupplies(CFixedPoint(1));
        Country(country).AddUnit(army);
        RegisterUnitIdentity(*army);
        return *army;
    }

    // The battle is fought where the defender stands, so the defender needs a location; the
    // attacker may stand elsewhere. The manager owns the battle, and the reference is good until
    // it is removed.
    CLandCombat& Fight(CUnit& attacker, CUnit& defender)
    {
        auto* battle = Manager().CreateCombat(*defender.GetLocationProvince(), kCombatLand, attacker, &defender);
        return static_cast<CLandCombat&>(*battle);
    }

    // The cast is unchecked and holds because Fight opens battles of the land kind.
    static CLandCombatant& Side(CCombatant* side) { return static_cast<CLandCombatant&>(*side); }

    // The battle and every unit go, for the next case.
    void Clear(CCombat& battle)
    {
        // The battle goes before the units, so that it does not hold pointers to deleted ones. The
        // loop below takes the head until the list is empty, which relies on DeleteUnit taking the
        // unit off its country's list.
        Manager().RemoveBattle(&battle);
        for (int country : {kGer, kFra}) {
            while (!Country(country).GetUnits().IsEmpty())
                GetCurrentGameState().DeleteUnit(Country(country).GetUnits().GetHeadData());
        }
    }

    // No statistics are given, for cases where numbers, organisation or position decide.
    const CSubUnitDefinition m_plain = MakeSubUnitType({});
};

// The penalty compounds and is cut to thousandths at each step: 1000, 950, 902, 856 and so on
// reach 595 after 10 steps and 435 after 16. One direction leaves 3 of the 20 units free, three
// directions leave 9, and the first unit beyond those costs nothing.
TEST_F(LandCombatTest, StackingWeighsTheFrontlineAgainstTheAttackDirections)
{
    SetMilitaryDefines({{kBaseCombatWidth, "1"}, {kBaseStackingPenalty, "-0.05"}});
    const struct
    {
        std::vector<int> provinces;
        int factor;
    } cases[] = {
        {{kMidfield}, 435},                          // 17 units beyond the free ones: 16 steps
        {{kMidfield, kRiverbend, kSandreach}, 595},  // 11: 10 steps
    };
    for (const auto& item : cases) {
        CArmy& defender = Division(kFra, kMidfield, m_plain);
        CLandCombat& battle = Fight(Division(kGer, kMidfield, m_plain), defender);
        // Counting starts at 1 because Fight has already put the first attacker in, which makes
        // 20. The remainder deals the others out over the provinces in turn.
        for (int count = 1; count < 20; ++count)
            battle.AddAttackerUnit(
                Division(kGer, item.provinces[count % item.provinces.size()], m_plain));
        battle.Start();
        CLandCombatant& attackers = Side(battle.GetAttacker());
        ASSERT_EQ(attackers.GetFrontline().GetSize(), 20);
        // The factors are worked out here, against the front line that Start has filled; read
        // earlier they would not show the stacking.
        attackers.PrepareHour(*battle.GetDefender());
        EXPECT_TRUE(attackers.HasModifierFlag(5));
        for (const auto* node = attackers.GetUnits().GetHead(); node; node = node->next) {
            EXPECT_EQ(node->value->GetAttackFactor(), Raw(item.factor));
            EXPECT_EQ(node->value->GetDefenceFactor(), Raw(item.factor));
        }
        Clear(battle);
    }
}

// Soft attack 3, hard attack 1 on softness 0.6: 2.2 shots, a third when the
// second draw is below 20 in a hundred. Every shot hits without a chance to
// avoid it, and draws twice for the hit and twice for the dice.
TEST_F(LandCombatTest, AUnitFiresItsWholeShotsAndByChanceOneMore)
{
    SetMilitaryDefines({{kBaseCombatWidth, "8"}});
    // At softness 0.6 the attack is 3 x 0.6 + 1 x 0.4 = 2.2: two whole shots and a chance of 20 in
    // 100 for the third.
    const CSubUnitDefinition gun = MakeSubUnitType({{kStatSoftAttack, 3.0f}, {kStatHardAttack, 1.0f}});
    const CSubUnitDefinition target = MakeSubUnitType({{kStatSoftness, 0.6f}});
    CArmy& attacker = Division(kGer, kMidfield, gun);
    CLandCombat& battle = Fight(attacker, Division(kFra, kMidfield, target));
    battle.Start();
    battle.GetAttacker()->PrepareHour(*battle.GetDefender());
    int thirdShots = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        SetGlobalRandomSeed(seed);
        ResyncGlobalRandom();
        // The copy runs on the same seed as the global generator and foretells its draws. The
        // first is passed over, as the second decides the third shot.
        CSimpleRandom copy;
        copy.Seed(seed);
        copy.GetInteger();
        const int shots = copy.GetInteger() % 100 < 20 ? 3 : 2;
        thirdShots += shots == 3;
        Side(battle.GetAttacker()).FireUnit(Side(battle.GetDefender()), attacker);
        // Two shots make 10 draws and three make 14. The count is compared as it stands, so
        // seeding has to start it again from 0.
        EXPECT_EQ(GetGlobalRandomCount(), 2 + 4 * shots) << seed;
    }
    // Without a third shot among the 40 seeds the case would prove half of its rule.
    EXPECT_GT(thirdShots, 0);
}

// Armour firing on soft targets throws its own dice; a target of softness
// exactly 0.5 is not soft.
TEST_F(LandCombatTest, ArmourDiceOnlyAgainstTargetsSofterThanHalf)
{
    // The ordinary dice have one side and roll 1, while the armour die for organisation has 50. A
    // loss other than 0.02 therefore shows that the armour die was thrown.
    SetMilitaryDefines({{kBaseCombatWidth, "8"}, {kOrgDice, "1"}, {kStrDice, "1"}, {kStrArmourDice, "1"},
                        {kOrgArmourDice, "50"}, {kOrgDamage, "1"}});
    const CSubUnitDefinition tank = MakeSubUnitType({{kStatHardAttack, 1.0f}, {kStatSoftAttack, 1.0f}});
    for (const float softness : {0.5f, 0.6f}) {
        const CSubUnitDefinition target = MakeSubUnitType({{kStatSoftness, softness}});
        CArmy& attacker = Division(kGer, kMidfield, tank);
        CArmy& defender = Division(kFra, kMidfield, target);
        CLandCombat& battle = Fight(attacker, defender);
        battle.Start();
        battle.GetAttacker()->PrepareHour(*battle.GetDefender());
        bool varied = false;
        for (int seed = 1; seed <= 10; ++seed) {
            SetGlobalRandomSeed(seed);
            ResyncGlobalRandom();
            CSubUnit& brigade = *defender.GetSubUnitList().GetHeadData();
            // Organisation is put back to 30 for each seed, so that the loss measured below is
            // that of one shot.
            brigade.SetOrganisation(CFixedPoint(30));
            Side(battle.GetAttacker()).FireUnit(Side(battle.GetDefender()), attacker);
            // FireUnit leaves the damage pending on the target; it has to be applied before the
            // organisation is read.
            defender.ApplyPendingDamage();
            // One shot of multiplier 2.0 and organisation roll 1: 0.02 lost.
            varied = varied || brigade.GetOrganisation() != Raw(29980);
        }
        EXPECT_EQ(varied, softness > 0.5f) << softness;
        Clear(battle);
    }
}

TEST_F(LandCombatTest, DeploymentFillsTheWidthWithTheStrongestAndKeepsTheRestInReserve)
{
    SetMilitaryDefines({{kBaseCombatWidth, "0.02"}});
    const CSubUnitDefinition strong = MakeSubUnitType({{kStatSoftAttack, 5.0f}});
    CArmy& weak = Division(kGer, kMidfield, m_plain);
    CArmy& best = Division(kGer, kMidfield, strong);
    CArmy& spent = Division(kGer, kMidfield, strong);
    // An organisation of 0.5 leaves the unit unable to fight, so its strong type must not earn it
    // a place in the line.
    spent.GetSubUnitList().GetHeadData()->SetOrganisation(Raw(500));
    CArmy& second = Division(kGer, kMidfield, m_plain);
    CLandCombat& battle = Fight(weak, Division(kFra, kMidfield, m_plain));
    // Fight names one attacker, yet the four German divisions in the province are all in the
    // battle.
    ASSERT_EQ(battle.GetAttacker()->GetUnits().GetSize(), 4);
    battle.Start();
    const CLandCombatant& attackers = Side(battle.GetAttacker());
    // Width 0.02 takes two units of 0.01 and, as the last one is not
    // counted before it enters, a third.
    ASSERT_EQ(attackers.GetFrontline().GetSize(), 3);
    EXPECT_EQ(attackers.GetFrontline().GetHeadData(), &best);
    EXPECT_EQ(attackers.GetFrontline().GetHead()->next->value, &weak) << "equal scores keep their order";
    EXPECT_EQ(attackers.GetFrontline().GetTailData(), &second);
    ASSERT_EQ(attackers.GetReserves().GetSize(), 1);
    EXPECT_EQ(attackers.GetReserves().GetHeadData(), &spent) << "a unit that cannot fight waits";

    // A unit that arrives after Start does not enter the line directly but queues at the end of
    // the reserve.
    CArmy& late = Division(kGer, kMidfield, m_plain);
    battle.AddAttackerUnit(late);
    EXPECT_EQ(attackers.GetReserves().GetTailData(), &late) << "with or without an interface";
}

// A frontline unit that can no longer fight falls back; the reserve fills
// its place from the second combat hour on.
TEST_F(LandCombatTest, NoReserveMovesUpInTheFirstCombatHour)
{
    SetMilitaryDefines({{kBaseCombatWidth, "0.01"}});
    // The chance is set so high that the reserve's move does not hang on a draw; what holds it
    // back in the first hour is the hour alone.
    Country(kGer).GetTechnologyStatus().SetValue(kTechReinforceChance, CFixedPoint(1000));
    CArmy& first = Division(kGer, kMidfield, m_plain);
    Division(kGer, kMidfield, m_plain);
    CArmy& reserve = Division(kGer, kMidfield, m_plain);
    CLandCombat& battle = Fight(first, Division(kFra, kMidfield, m_plain));
    battle.Start();
    const CLandCombatant& attackers = Side(battle.GetAttacker());
    ASSERT_EQ(attackers.GetFrontline().GetSize(), 2);
    ASSERT_EQ(attackers.GetReserves().GetHeadData(), &reserve);
    // It is spent after Start, since a unit that cannot fight would have been left in reserve from
    // the outset.
    first.GetSubUnitList().GetHeadData()->SetOrganisation(Raw(500));
    // HourlyRound returns false while the battle goes on and true once it is over.
    EXPECT_FALSE(battle.HourlyRound());
    EXPECT_TRUE(first.IsRetreating());
    EXPECT_EQ(attackers.GetFrontline().GetSize(), 1);
    EXPECT_EQ(attackers.GetReserves().GetSize(), 1);
    EXPECT_FALSE(battle.HourlyRound());
    EXPECT_EQ(attackers.GetFrontline().GetTailData(), &reserve);
    EXPECT_TRUE(attackers.GetReserves().IsEmpty());
}

TEST_F(LandCombatTest, ABeatenSideFallsBackAndAnAttackerFromOutsideStaysWhereItStands)
{
    SetMilitaryDefines({{kBaseCombatWidth, "8"}});
    CArmy& defender = Division(kFra, kMidfield, m_plain);
    CArmy& attacker = Division(kGer, kMidfield, m_plain);
    CArmy& across = Division(kGer, kRiverbend, m_plain);
    CLandCombat& battle = Fight(attacker, defender);
    // This division stands in another province than the battle, so it is added by hand.
    battle.AddAttackerUnit(across);
    battle.Start();
    // Marking the side beaten ends the battle in the next round without any fighting having to
    // decide it.
    battle.GetAttacker()->SetBeaten();
    EXPECT_TRUE(battle.HourlyRound());
    EXPECT_FALSE(attacker.IsInCombat());
    EXPECT_TRUE(attacker.IsRetreating());
    EXPECT_FALSE(attacker.GetPath().IsEmpty());
    EXPECT_FALSE(across.IsRetreating());
    EXPECT_TRUE(across.GetPath().IsEmpty());
    EXPECT_EQ(across.GetLocation(), kRiverbend);
    // The round reports the end but does not free the battle, so its sides can still be read here.
    EXPECT_TRUE(battle.GetAttacker()->GetUnits().IsEmpty());
}

TEST_F(LandCombatTest, ADisorganisedUnitWithNowhereToGoIsDeletedFromEveryBattle)
{
    SetMilitaryDefines({{kBaseCombatWidth, "8"}});
    CArmy& defender = Division(kFra, kMidfield, m_plain);
    defender.GetSubUnitList().GetHeadData()->SetOrganisation(Raw(500));
    CLandCombat& battle = Fight(Division(kGer, kMidfield, m_plain), defender);
    CLandCombat& other = Fight(Division(kGer, kMidfield, m_plain), Division(kFra, kMidfield, m_plain));
    // The same defender is put into a second battle, to show that its deletion reaches battles
    // other than the one that beat it.
    other.AddDefenderUnit(&defender);
    ASSERT_EQ(defender.GetCombats().GetSize(), 2);
    battle.Start();
    EXPECT_TRUE(battle.HourlyRound()) << "the defenders are disorganised";
    // The unit has been deleted by now, so its address may be compared but the reference must not
    // be read through.
    EXPECT_FALSE(Country(kFra).GetUnits().Contains(&defender)) << "all neighbours are enemy land";
    EXPECT_FALSE(other.GetDefender()->GetUnits().Contains(&defender));
}

// A defender pushed back damages the province's roads by chance, and the
// province's totals follow the roads at once, as a loaded game's would.
TEST_F(LandCombatTest, ADefenderPushedBackDamagesTheRoadsAndTheProvinceTotalsFollow)
{
    SetMilitaryDefines({{kBaseCombatWidth, "8"},
                        {kMilitaryCombatPushbackDamage, "0.1"},
                        {kMilitaryCombatPushbackChanceForDamage, "100"}});
    CProvince& province = Province(kMidfield);
    CProvinceBuilding& roads = *province.GetProvinceBuilding(Building("roads"));
    roads.SetSize(CFixedPoint(2));
    roads.SetLevel(CFixedPoint(2));
    // The totals are brought up to date first, so that the value kept in before includes the new
    // roads.
    province.RecalculateModifiers();
    const CFixedPoint before = province.GetModifierTotal(kModifierInfrastructure);
    CArmy& defender = Division(kFra, kMidfield, m_plain);
    CLandCombat& battle = Fight(Division(kGer, kMidfield, m_plain), defender);
    battle.Start();
    // Disorganised once it stands in the front line, it is pushed back.
    defender.GetSubUnitList().GetHeadData()->SetOrganisation(Raw(500));
    battle.HourlyRound();
    // The define of 0.1 takes a tenth of 2, which leaves 1.8; a chance of 100 makes the damage
    // certain.
    EXPECT_EQ(roads.GetLevel(), CFixedPoint(1.8f));
    // The total is read as the round left it and compared with a fresh calculation. Were the round
    // not to refresh it, the two would differ.
    const CFixedPoint held = province.GetModifierTotal(kModifierInfrastructure);
    province.RecalculateModifiers();
    EXPECT_LT(held, before);
    EXPECT_EQ(held, province.GetModifierTotal(kModifierInfrastructure));
}

TEST_F(LandCombatTest, AnEventLastsTheDurationsWholeHoursAfterItsOwnAndOutlivesAReloadWhileBattlesRun)
{
    // The duration of 2.9 is cut to 2 whole hours, which the counter shows once the event has
    // come.
    SetMilitaryDefines({{kBaseCombatWidth, "8"}, {kCombatEventDuration, "2.9"}});
    CTempDirectory directory;
    WriteFileBytes(directory / "combat_events.txt", "delay = { combat_width = -2 movement_speed = 0.1 }\n");
    LoadCombatEvents(OpenDataFile((directory / "combat_events.txt").c_str()));
    CLandCombat& battle = Fight(Division(kGer, kMidfield, m_plain), Division(kFra, kMidfield, m_plain));
    int hours = 0;
    // The event comes by chance, so hours are drawn until it does; the limit keeps a failure from
    // looping without end.
    while (!battle.GetEvent()->IsValid() && hours < 100000) {
        DrawCombatEvent(battle);
        ++hours;
    }
    ASSERT_TRUE(battle.GetEvent()->IsValid());
    EXPECT_NE(WriteToText(battle).find("combat_event=delay\n"), std::string::npos);
    EXPECT_EQ(WriteNamedBlock("combat", battle, true).find("delay"), std::string::npos)
        << "binary saves carry the event's keyword id";
    EXPECT_EQ(battle.GetEventCounter(), 2);
    // The width of 8 and the event's -2 give 6.
    EXPECT_EQ(battle.GetCombatWidth(), CFixedPoint(6));
    const int draws = GetGlobalRandomCount();
    // Two calls use up the counter of 2 without drawing; the third is the first to draw again.
    DrawCombatEvent(battle);
    DrawCombatEvent(battle);
    EXPECT_TRUE(battle.GetEvent()->IsValid());
    EXPECT_EQ(GetGlobalRandomCount(), draws) << "no draw while the event lasts";
    DrawCombatEvent(battle);
    EXPECT_EQ(GetGlobalRandomCount(), draws + 1);

    CLogRecorder log;
    // The file is now empty, so a reload that went through would drop the event the battle still
    // points to. It is refused with one error instead.
    WriteFileBytes(directory / "combat_events.txt", "");
    LoadCombatEvents(OpenDataFile((directory / "combat_events.txt").c_str()));
    EXPECT_EQ(GetDataBaseCount(GetCombatEventDataBase()), 2) << "battles would hold deleted events";
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 1u);
    // The battle goes before the event database, because it holds one of its events.
    Manager().RemoveBattle(&battle);
    DestroyCombatEventDataBase();
}

} // namespace
