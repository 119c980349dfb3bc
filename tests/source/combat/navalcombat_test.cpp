/*
 * Checks naval battles between fleets in one sea zone: who engages whom, where ships are placed,
 * how they choose targets and fire, how fleets break off, and how a battle is saved and read back.
 * Battles start either through EngageUnitsInProvince, which may decline, or through Fight, which
 * opens one directly. An hour is run whole by HourlyCombatUpdate or in steps, with PrepareHour
 * before Attack and ApplyHourLosses after it. Many cases foretell draws with a reference generator
 * on the same seed, so an added or reordered draw in the battle code breaks them. Battles are
 * removed before the units that fight in them.
 */
#include "source/combat/navalcombat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/economy/technologystatus.h"
#include "source/game/idcounters.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/unitlist.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/common/tokentext.h"

namespace {

using ::testing::HasSubstr;

// Positions of the military defines the cases set.
constexpr int kChanceToAvoidHit = 3;
constexpr int kNavalOrgDice = 81;
constexpr int kNavalStrDice = 82;
constexpr int kNavalStrDamage = 85;
constexpr int kNavalOrgDamage = 86;
constexpr int kNavalStackingPenalty = 94;

// One fixed seed for the whole fixture, so that a reference generator can follow the global one
// draw by draw.
constexpr int kSeed = 7;

// The value is in thousandths: Raw(1410) is 1.41.
CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

// A ship type of the statistics with the flags of the text ("capital =
// yes", "is_sub = yes", "priority = 1").
CSubUnitDefinition ShipType(CStatisticValues values, const std::string& flags = "")
{
    CSubUnitDefinition type = MakeSubUnitType(values, "test_ship");
    // A full strength of 100 lets losses read as percentages, and a ship at 20 has lost 0.80 of
    // its strength.
    type.SetStatistic(kStatMaxStrength, CFixedPoint(100));
    if (!flags.empty())
        ReadFromText(type, flags);
    return type;
}

class NavalCombatTest : public CCombatWorldTest
{
protected:
    // Fog of war is off so that fleets find each other without a detection draw; the case about
    // finding nothing turns it on again. Reseeding comes last, after the world is built, so that
    // draws made meanwhile do not shift the case's own.
    void SetUp() override
    {
        CCombatWorldTest::SetUp();
        DeclareWar(kGer, kFra);
        GetCurrentGameState().SetFogOfWar(false);
        Reseed(kSeed);
    }

    // The count goes back to 0 together with the seed. A reference generator on the same seed can
    // then catch up by making as many draws as GetGlobalRandomCount tells.
    static void Reseed(int seed)
    {
        SetGlobalRandomSeed(seed);
        SetGlobalRandomCount(0);
        ResyncGlobalRandom();
    }

    // A fleet of the country in open sea, its ships and itself registered.
    CNavy& Fleet(int country, const CSubUnitDefinition& type, int ships = 1)
    {
        auto* fleet = new CNavy();
        fleet->SetOwner(Tag(country));
        for (int count = 0; count < ships; ++count) {
            CSubUnit& ship = AddSubUnitOf(*fleet, type);
            ship.SetOrganisation(CFixedPoint(30));
            // Ships are registered as well as the fleet, since a battle's list of sunk ships and
            // the saves name them by identity.
            RegisterUnitIdentity(ship);
        }
        fleet->SetLocation(&Province(kOpenSea));
        fleet->SetSupplies(CFixedPoint(1));
        // From here the country owns the fleet and deletes it; the case keeps a mere reference.
        Country(country).AddUnit(fleet);
        RegisterUnitIdentity(*fleet);
        return *fleet;
    }

    // Opens the battle directly in the open sea, past the checks of stance and detection that
    // EngageUnitsInProvince makes, so a case gets its battle for certain.
    CNavalCombat& Fight(CUnit& attacker, CUnit& defender)
    {
        return static_cast<CNavalCombat&>(
            *Manager().CreateCombat(Province(kOpenSea), kCombatNaval, attacker, &defender));
    }

    // An unchecked cast, valid for the sides of a naval battle alone.
    static CNavalCombatant& Side(CCombatant* side) { return static_cast<CNavalCombatant&>(*side); }
    // The fleet must have at least one ship. The ship can be changed even through a const fleet.
    static CSubUnit& FirstShip(const CUnit& fleet) { return *fleet.GetSubUnitList().GetHeadData(); }

    // The battles and every unit go, for the next case.
    void ClearAll()
    {
        // Battles go first, so that none is left pointing to deleted ships. Italy is cleared too,
        // as one case sends an Italian fleet out.
        while (!Manager().GetCombats().IsEmpty())
            Manager().RemoveBattle(Manager().GetCombats().GetHeadData());
        for (int country : {kGer, kFra, kIta}) {
            while (!Country(country).GetUnits().IsEmpty())
                GetCurrentGameState().DeleteUnit(Country(country).GetUnits().GetHeadData());
        }
    }

    // Reads the text into the manager; false when the reader found it bad.
    static bool ReadManager(const std::string& text)
    {
        // Declared before the reader, the directory is destroyed after it, so the file is still
        // there while it is read.
        CTempDirectory directory;
        WriteFileBytes(directory / "save.txt", text);
        const std::unique_ptr<CTokenReader> reader = OpenDataFile((directory / "save.txt").c_str());
        Manager().Read(*reader);
        return reader->IsOk();
    }

    // As a reset does: the battles go, and the sea forgets them.
    void ForgetBattles()
    {
        // Clear drops the battles from the manager, and the sea's own list is emptied separately.
        // The fleets stay, so a save read afterwards finds the units it names.
        Manager().Clear();
        while (!Province(kOpenSea).GetCombats().IsEmpty())
            Province(kOpenSea).RemoveCombat(Province(kOpenSea).GetCombats().GetHeadData());
    }
};

TEST_F(NavalCombatTest, HostileFleetsMakeOneNavalBattleThatAThirdJoinsAndABothWaysEnemyCannot)
{
    const CSubUnitDefinition type = ShipType({});
    CNavy& german = Fleet(kGer, type);
    CNavy& french = Fleet(kFra, type);
    // The German fleet finds a hostile one in its sea, and the battle opens with the arriving
    // fleet as attacker.
    Manager().EngageUnitsInProvince(german, &Province(kOpenSea));
    ASSERT_EQ(Manager().GetCombats().GetSize(), 1);
    CCombat& battle = *Manager().GetCombats().GetHeadData();
    EXPECT_EQ(battle.GetKind(), kCombatNaval);
    EXPECT_TRUE(battle.GetAttacker()->IsNavalSide());
    EXPECT_TRUE(battle.GetAttacker()->GetUnits().Contains(&german));
    EXPECT_TRUE(battle.GetDefender()->GetUnits().Contains(&french));
    EXPECT_EQ(Province(kOpenSea).GetCombats().GetSize(), 1);

    CNavy& second = Fleet(kGer, type);
    Manager().EngageUnitsInProvince(second, &Province(kOpenSea));
    EXPECT_EQ(battle.GetAttacker()->GetUnits().GetSize(), 2) << "joins the side that fights the French";

    // Italy is now at war with both sides, so neither can take its fleet in, and the sea zone
    // already has its battle.
    DeclareWar(kIta, kGer);
    DeclareWar(kIta, kFra);
    CNavy& italian = Fleet(kIta, type);
    Manager().EngageUnitsInProvince(italian, &Province(kOpenSea));
    EXPECT_FALSE(italian.IsInCombat());
    EXPECT_EQ(Manager().GetCombats().GetSize(), 1) << "never a second naval battle in one sea zone";
    ClearAll();
}

// The patrol's setting: 0 engages anything, 2 nothing, 1 only a fleet of a
// lower combat value; any other mission engages whatever it finds.
TEST_F(NavalCombatTest, APatrolEngagesAsItsSettingSays)
{
    struct SCase
    {
        int order;
        int setting;
        int ownShips;
        int enemyShips;
        bool battle;
    };
    // The defensive setting compares combat values, here decided by the number of ships: 2 against
    // 1 engages, while 1 against 1 does not, since equal is not lower. The sortie with a passive
    // setting shows that the setting binds patrols alone.
    const SCase cases[] = {
        {kKeywordPatrol, kStanceAggressive, 1, 2, true},  {kKeywordPatrol, kStancePassive, 2, 1, false},
        {kKeywordPatrol, kStanceDefensive, 2, 1, true},   {kKeywordPatrol, kStanceDefensive, 1, 1, false},
        {kKeywordPatrol, kStanceDefensive, 1, 2, false},  {kKeywordSortie, kStancePassive, 1, 2, true},
    };
    // The hull of 1 gives the ships a combat value to compare.
    const CSubUnitDefinition type = ShipType({{kStatHull, 1}}, "type = naval");
    for (const SCase& test : cases) {
        CNavy& german = Fleet(kGer, type, test.ownShips);
        Fleet(kFra, type, test.enemyShips);
        german.SetOrder(CreateOrderByType(&german, test.order, &Province(kOpenSea)));
        german.GetOrder()->SetStance(test.setting);
        // A new mission costs organisation; the case weighs ship counts.
        for (const auto* node = german.GetSubUnitList().GetHead(); node; node = node->next)
            node->value->SetOrganisation(CFixedPoint(30));
        Manager().EngageUnitsInProvince(german, &Province(kOpenSea));
        EXPECT_EQ(german.IsInCombat(), test.battle) << "setting " << test.setting << ", " << test.ownShips
                                                    << " ships against " << test.enemyShips;
        ClearAll();
    }
}

TEST_F(NavalCombatTest, AMissionsEfficiencyIsItsOwnersForItsKind)
{
    CTechStatistics patrols;
    ReadFromText(patrols, "patrol = { efficiency = 0.3 }\n");
    // The technology gives patrols 0.3, so a patrol reads 300 thousandths, while a sortie of the
    // same fleet reads 0.
    Country(kGer).GetTechnologyStatus().AddScaled(patrols, CFixedPoint(1));
    CNavy& german = Fleet(kGer, ShipType({}));
    german.SetOrder(CreateOrderByType(&german, kKeywordPatrol, &Province(kOpenSea)));
    EXPECT_EQ(german.GetOrder()->GetCountryOrderValue(), Raw(300));
    german.SetOrder(CreateOrderByType(&german, kKeywordSortie, &Province(kOpenSea)));
    EXPECT_EQ(german.GetOrder()->GetCountryOrderValue(), CFixedPoint());
    // Adding the same statistics at scale -1 takes them off the country again.
    Country(kGer).GetTechnologyStatus().AddScaled(patrols, CFixedPoint(-1));
    ClearAll();
}

TEST_F(NavalCombatTest, AFleetThatFindsNothingStartsNothing)
{
    GetCurrentGameState().SetFogOfWar(true);
    const CSubUnitDefinition blind = ShipType({});
    CNavy& german = Fleet(kGer, blind);
    Fleet(kFra, blind);
    // Draws the number the engagement is about to use; the reseeding that follows puts the
    // generator back so that it comes up again. This holds as long as nothing has drawn since
    // SetUp. A remainder of 0 by 10000 means that the pair meets.
    const int found = GetRandomInteger(0) % 10000 == 0 ? 1 : 0;
    Reseed(kSeed);
    Manager().EngageUnitsInProvince(german, &Province(kOpenSea));
    EXPECT_EQ(Manager().GetCombats().GetSize(), found) << "one chance in 10000 for the one pair";
    ClearAll();
}

// Capital ships of distance 2 stand 1 or 2 out; a fleet arriving once the
// battle has fought is placed 100 further out.
TEST_F(NavalCombatTest, AFleetArrivingLateIsPlacedFurtherOut)
{
    const CSubUnitDefinition capital = ShipType({{kStatDistance, 2}}, "capital = yes");
    CNavy& german = Fleet(kGer, capital);
    CNavy& french = Fleet(kFra, capital);
    Fight(german, french);
    for (const CUnit* fleet : {&german, &french}) {
        EXPECT_GE(FirstShip(*fleet).GetCurrentDistance(), CFixedPoint(1));
        EXPECT_LE(FirstShip(*fleet).GetCurrentDistance(), CFixedPoint(2));
    }
    // One hour has to be fought before the third fleet arrives; until then an arrival would not
    // count as late.
    Manager().HourlyCombatUpdate();
    CNavy& late = Fleet(kGer, capital);
    Manager().EngageUnitsInProvince(late, &Province(kOpenSea));
    ASSERT_TRUE(late.IsInCombat());
    // The usual 1 to 2 plus the 100 for a late arrival.
    EXPECT_GE(FirstShip(late).GetCurrentDistance(), CFixedPoint(101));
    EXPECT_LE(FirstShip(late).GetCurrentDistance(), CFixedPoint(102));
    ClearAll();
}

// A joining fleet forms up around its own capital ship as it is placed now,
// not around the place that ship kept from an earlier battle (which a loaded
// game would not know).
TEST_F(NavalCombatTest, AJoiningFleetIgnoresWhereItsShipsStoodInAnEarlierBattle)
{
    const CSubUnitDefinition escort = ShipType({{kStatDistance, 2}});
    const CSubUnitDefinition capital = ShipType({{kStatDistance, 2}}, "capital = yes");
    CNavy& german = Fleet(kGer, escort);
    Fight(german, Fleet(kFra, escort));
    Manager().HourlyCombatUpdate();
    CNavy& late = Fleet(kGer, capital);
    AddSubUnitOf(late, escort).SetOrganisation(CFixedPoint(30));
    // A stale place is planted on the capital ship, far enough from the 101 to 102 where it is put
    // now to be told apart. The escort's place below shows which of the two was used.
    FirstShip(late).SetCurrentDistance(CFixedPoint(50));
    Manager().EngageUnitsInProvince(late, &Province(kOpenSea));
    ASSERT_TRUE(late.IsInCombat());
    const CSubUnit& second = *late.GetSubUnitList().GetHead()->next->value;
    EXPECT_GE(second.GetCurrentDistance(), CFixedPoint(100));
    EXPECT_LE(second.GetCurrentDistance(), CFixedPoint(104));
    ClearAll();
}

// Beaten in one battle while another holds it, a fleet takes the retreat as
// its withdrawal target there and sets out once it may break off.
TEST_F(NavalCombatTest, AFleetBeatenWhileHeldInAnotherBattleWithdrawsFromItLater)
{
    const CSubUnitDefinition type = ShipType({});
    CNavy& german = Fleet(kGer, type);
    CNavy& distant = Fleet(kFra, type);
    distant.SetLocation(&Province(kNarrows));
    // The German fleet stands in the open sea but is entered as defender in the narrows, which
    // gives it the second battle that holds it.
    CCombat& held = *Manager().CreateCombat(Province(kNarrows), kCombatNaval, distant, &german);
    CNavalCombat& beaten = Fight(Fleet(kFra, type), german);
    // The case needs a province to retreat to; without one there would be no withdrawal target to
    // check.
    const CProvince* retreat = german.FindRetreatProvince(false);
    ASSERT_NE(retreat, nullptr);
    Reseed(kSeed);
    // The other battle still holds the fleet, so it does not move: the retreat is noted as its
    // target and the disengage counter starts at 1.
    beaten.GetDefender()->RetreatUnit(german);
    EXPECT_TRUE(german.IsInCombat());
    EXPECT_FALSE(german.IsMoving());
    EXPECT_TRUE(german.IsRetreating());
    EXPECT_EQ(german.GetDisengageCounter(), 1);
    EXPECT_NE(german.GetPossibleRetreat(), 0);
    EXPECT_NE(german.GetPossibleRetreat(), kOpenSea);

    // The counter is pushed to 5, so that the next hour lets the fleet go without waiting for the
    // draws to break off.
    german.SetDisengageCounter(5);
    Manager().HourlyCombatUpdate();
    ASSERT_TRUE(german.IsMoving()) << "the battle that held it lets it go towards its target";
    // The path ends at the target noted when the fleet was beaten.
    EXPECT_EQ(german.GetPath().GetTailData(), german.GetPossibleRetreat());
    // The battle that held it may have ended with it gone, and been freed.
    const bool stillHeld = Manager().GetCombats().Contains(&held) && held.GetDefender()->GetUnits().Contains(&german);
    // Both ends are allowed: the battle goes on with the fleet in it, or the fleet is out of
    // combat. The pointer is looked up in the manager's list before the battle is read, because a
    // finished battle is freed.
    EXPECT_TRUE(stillHeld || !german.IsInCombat());
    ClearAll();
}

// Each fleet that sets out leaves the battle as its turn comes; the walk
// goes on with the fleets that stay, and every one of them sets out.
TEST_F(NavalCombatTest, EveryFleetBreakingOffSetsOutThoughTheFirstLeavesTheBattle)
{
    const CSubUnitDefinition type = ShipType({});
    CNavy& first = Fleet(kGer, type);
    CNavy& second = Fleet(kGer, type);
    CNavy& third = Fleet(kGer, type);
    CNavalCombat& battle = Fight(first, Fleet(kFra, type));
    for (CNavy* fleet : {&second, &third})
        Manager().EngageUnitsInProvince(*fleet, &Province(kOpenSea));
    ASSERT_EQ(battle.GetAttacker()->GetUnits().GetSize(), 3);
    for (CNavy* fleet : {&first, &second, &third}) {
        // A target and a counter of 5 let the three fleets set out in one and the same call to
        // Attack, which takes them off the list it is walking.
        fleet->SetRetreatTarget(kNarrows);
        fleet->SetDisengageCounter(5);
    }
    // Attack is called on its own, so the rest of the hour cannot move the fleets or end the
    // battle.
    Side(battle.GetAttacker()).Attack(*battle.GetDefender());
    for (CNavy* fleet : {&first, &second, &third}) {
        EXPECT_TRUE(fleet->IsMoving());
        EXPECT_FALSE(fleet->IsInCombat());
    }
    ClearAll();
}

// Without commanders each side starts at 0.3 and a hundredth for each of
// the draw's remainder by 20, attackers first.
TEST_F(NavalCombatTest, EachSideStartsWithADrawnPositioning)
{
    const CSubUnitDefinition type = ShipType({});
    CNavalCombat& battle = Fight(Fleet(kGer, type), Fleet(kFra, type));
    // The reference catches up with the draws already made when the battle opened; its next two
    // numbers are those Start will draw.
    CSimpleRandom reference;
    reference.Seed(kSeed);
    for (long long draw = 0; draw < GetGlobalRandomCount(); ++draw)
        reference.GetInteger();
    battle.Start();
    // The order of the sides matters, as each turn takes the reference's next number. The result
    // lies between 0.30 and 0.49; a remainder of 7, for example, gives 0.37.
    for (CCombatant* side : {battle.GetAttacker(), battle.GetDefender()})
        EXPECT_EQ(Side(side).GetPositioning(), Raw(300 + 10 * (reference.GetInteger() % 20)));
    ClearAll();
}

// Experience 50 gives 1.5, then three ships stack at -0.02 each: 1.5 x 0.94.
TEST_F(NavalCombatTest, EveryShipTakesTheHoursModifiersInOrder)
{
    // Three ships at -0.02 each give -0.06, a factor of 0.94. The ship of experience 50 gets 1.5 x
    // 0.94 = 1.41, and a ship without experience stays at 0.94.
    SetMilitaryDefines({{kNavalStackingPenalty, "-0.02"}});
    CNavy& german = Fleet(kGer, ShipType({}), 3);
    CNavalCombat& battle = Fight(german, Fleet(kFra, ShipType({})));
    FirstShip(german).SetExperience(CFixedPoint(50));
    CNavalCombatant& attackers = Side(battle.GetAttacker());
    attackers.PrepareHour(*battle.GetDefender());
    EXPECT_EQ(FirstShip(german).GetAttackFactor(), Raw(1410));
    EXPECT_EQ(FirstShip(german).GetDefenceFactor(), Raw(1410));
    EXPECT_EQ(german.GetSubUnitList().GetTailData()->GetAttackFactor(), Raw(940));
    EXPECT_TRUE(attackers.HasModifierFlag(kBattleModifierExperience));
    EXPECT_TRUE(attackers.HasModifierFlag(kBattleModifierStacking));
    EXPECT_FALSE(attackers.HasModifierFlag(kBattleModifierNight)) << "by day";
    EXPECT_FALSE(attackers.HasModifierFlag(kBattleModifierTerrain)) << "no terrain at sea";
    ClearAll();
}

// Every shot hits and rolls 1 on both dice; each hit draws for the hit, the
// two dice and the critical hit, after one draw for the fraction of shots.
TEST_F(NavalCombatTest, ShotsAndDamageFollowTheAttackTheHullAndTheTarget)
{
    // With no chance to avoid a hit, dice of one side and damages of 1, a hit on a ship without
    // hull costs exactly 1 strength.
    SetMilitaryDefines({{kChanceToAvoidHit, "0"},
                        {kNavalOrgDice, "1"},
                        {kNavalStrDice, "1"},
                        {kNavalStrDamage, "1"},
                        {kNavalOrgDamage, "1"}});
    // The draws are 1 and 4 for each shot: three shots make 13, two make 9 and one makes 5. In the
    // sinking case the attack would allow five shots, but 9 draws show that firing stops after the
    // second. The unarmed ship does not even draw for the fraction.
    const struct
    {
        const char* name;
        float seaAttack;
        float subAttack;
        float convoyAttack;
        bool interception;
        float hull;
        const char* targetFlags;
        float targetStrength;
        float strengthLeft;
        int draws;
        bool sunk;
    } cases[] = {
        {"three whole shots", 3, 0, 0, false, 0, "", 100, 97, 13, false},
        {"a hull of 2 halves the damage", 3, 0, 0, false, 2, "", 100, 98.5f, 13, false},
        {"a submarine takes the sub attack", 5, 1, 0, false, 0, "is_sub = yes", 100, 99, 5, false},
        {"an interception fires the convoy attack", 5, 0, 2, true, 0, "", 100, 98, 9, false},
        {"no shot after the one that sinks", 5, 0, 0, false, 0, "", 1, 0, 9, true},
        {"an unarmed ship neither fires nor moves", 0, 0, 0, false, 0, "", 100, 100, 0, false},
    };
    for (const auto& item : cases) {
        const CSubUnitDefinition gun = ShipType({{kStatSeaAttack, item.seaAttack},
                                                 {kStatSubAttack, item.subAttack},
                                                 {kStatConvoyAttack, item.convoyAttack},
                                                 {kStatDistance, 10},
                                                 {kStatMaximumSpeed, 10}});
        const CSubUnitDefinition hulk = ShipType({{kStatHull, item.hull}}, item.targetFlags);
        CNavy& german = Fleet(kGer, gun);
        CNavy& french = Fleet(kFra, hulk);
        CNavalCombat& battle = Fight(german, french);
        if (item.interception)
            battle.SetInterception();
        CSubUnit& ship = FirstShip(german);
        CSubUnit& target = FirstShip(french);
        // The strength is set once the battle stands, to bring the target to the case's starting
        // point.
        target.SetStrength(CFixedPoint(item.targetStrength));
        // The range is 10, so a ship at 6 stands beyond half of it, 5, and closes by 1. The
        // unarmed ship stays at 6.
        ship.SetCurrentDistance(CFixedPoint(6));
        // The target is given beforehand, so that choosing one does not add to the draws counted
        // below.
        ship.SetTargetUnit(&target);
        CNavalCombatant& attackers = Side(battle.GetAttacker());
        attackers.SetPositioning(CFixedPoint(1));
        attackers.PrepareHour(*battle.GetDefender());
        // Counted after PrepareHour, so that the number below is that of Attack alone.
        const long long before = GetGlobalRandomCount();
        attackers.Attack(*battle.GetDefender());
        EXPECT_EQ(GetGlobalRandomCount() - before, item.draws) << item.name;
        EXPECT_EQ(ship.GetCurrentDistance(), item.seaAttack > 0 ? CFixedPoint(5) : CFixedPoint(6))
            << item.name << ": closes by half a step while beyond half its range";
        EXPECT_EQ(target.GetSunkBy(), item.sunk ? &ship : nullptr) << item.name;
        CCombatant& defenders = *battle.GetDefender();
        // Losses and strength are read after this call, which settles the hour; the mark of who
        // sank the ship is there before it.
        EXPECT_EQ(defenders.ApplyHourLosses(), CFixedPoint()) << "a naval side counts ships, not men";
        EXPECT_EQ(defenders.GetLosses(), CFixedPoint(item.sunk ? 1 : 0)) << item.name;
        EXPECT_EQ(target.GetStrength(), CFixedPoint(item.strengthLeft)) << item.name;
        ClearAll();
    }
}

TEST_F(NavalCombatTest, ASunkShipIsKeptByTheGameAndListedByItsSide)
{
    const CSubUnitDefinition type = ShipType({});
    CNavy& german = Fleet(kGer, type);
    CNavy& french = Fleet(kFra, type, 2);
    CNavalCombat& battle = Fight(german, french);
    // The reference is still used after the ship has left its fleet, which works because the game
    // keeps sunk ships and does not delete them.
    CSubUnit& lost = FirstShip(french);
    lost.SetStrength(CFixedPoint());
    // A strength of 0 makes the ship count as destroyed. The fleet is left with one ship, and the
    // battle side notes the lost one by its identity.
    CUnitList(battle.GetDefender()->GetUnits()).RemoveDestroyedSubUnits(true);
    EXPECT_EQ(french.GetSubUnitCount(), 1);
    ASSERT_EQ(battle.GetDefender()->GetSunkShips().GetSize(), 1);
    EXPECT_EQ(battle.GetDefender()->GetSunkShips().GetHeadData().GetID(), lost.GetID());
    EXPECT_TRUE(GetCurrentGameState().GetSunkShips().Contains(&lost));
    ClearAll();
}

// Well placed (positioning 1.0 gives 100 in 100), a ship picks among the
// enemies in range it can see and hurt.
TEST_F(NavalCombatTest, AWellPlacedShipChoosesAnEnemyInRangeThatItCanSeeAndHurt)
{
    // Range is measured over both places together: the hunter at 4 and a target at 6 make 10, just
    // within its distance of 10, while 7 makes 11 and is out. A submarine must also be one the
    // hunter can hurt: detection of 20 does not help with a sub attack of 0.
    const struct
    {
        const char* name;
        float targetPosition;
        const char* targetFlags;
        float subAttack;
        float subDetection;
        bool chosen;
    } cases[] = {
        {"in range", 6, "priority = 1", 0, 0, true},
        {"out of range", 7, "priority = 1", 0, 0, false},
        {"a submarine it can find and hurt", 6, "is_sub = yes priority = 1", 1, 20, true},
        {"a submarine it cannot hurt", 6, "is_sub = yes priority = 1", 0, 20, false},
    };
    for (const auto& item : cases) {
        const CSubUnitDefinition hunter =
            ShipType({{kStatDistance, 10}, {kStatSubAttack, item.subAttack}, {kStatSubDetection, item.subDetection}});
        CNavy& german = Fleet(kGer, hunter);
        CNavy& french = Fleet(kFra, ShipType({}, item.targetFlags));
        CNavalCombat& battle = Fight(german, french);
        CSubUnit& ship = FirstShip(german);
        ship.SetCurrentDistance(CFixedPoint(4));
        FirstShip(french).SetCurrentDistance(CFixedPoint(item.targetPosition));
        CNavalCombatant& attackers = Side(battle.GetAttacker());
        attackers.SetPositioning(CFixedPoint(1));
        CSubUnit* target = attackers.ChooseTarget(Side(battle.GetDefender()), ship);
        EXPECT_EQ(target, item.chosen ? &FirstShip(french) : nullptr) << item.name;
        // The choice is returned and also stored on the ship; both must agree, including when
        // there is no target.
        EXPECT_EQ(ship.GetTargetUnit(), target) << item.name;
        ClearAll();
    }
}

// Placed below 0 every fresh choice is poor: without a commander one in ten
// fires on its own side, at the drawn place among the other ships.
TEST_F(NavalCombatTest, APoorlyPlacedShipMayFireOnItsOwnSide)
{
    const CSubUnitDefinition type = ShipType({{kStatDistance, 10}});
    for (int seed = 1; seed <= 40; ++seed) {
        CNavy& german = Fleet(kGer, type, 2);
        CNavy& french = Fleet(kFra, type);
        CNavalCombat& battle = Fight(german, french);
        CNavalCombatant& attackers = Side(battle.GetAttacker());
        attackers.SetPositioning(CFixedPoint(-1));
        CSimpleRandom reference;
        reference.Seed(seed);
        // Reseeding comes after the battle is set up, so that the draws for placing the ships do
        // not count.
        Reseed(seed);
        reference.GetInteger();
        CSubUnit* expected = nullptr;
        int draws = 2;
        // The second draw decides whether the ship fires on its own side, below 10 in 100. A third
        // then picks a place: 0 hits the fleet's other ship and 1 finds nobody. In the remaining
        // cases the ship has no target after two draws.
        if (reference.GetInteger() % 100 < 10) {
            ++draws;
            if (reference.GetInteger() % 2 == 0)
                expected = german.GetSubUnitList().GetTailData();
        }
        EXPECT_EQ(attackers.ChooseTarget(Side(battle.GetDefender()), FirstShip(german)), expected) << seed;
        EXPECT_EQ(GetGlobalRandomCount(), draws) << seed;
        ClearAll();
    }
}

TEST_F(NavalCombatTest, PickingTheBestTargetWeighsDamageAndPriority)
{
    CNavy& german = Fleet(kGer, ShipType({{kStatDistance, 100}}));
    CNavy& french = Fleet(kFra, ShipType({}, "priority = 1"), 2);
    CNavy& flagships = Fleet(kFra, ShipType({}, "priority = 2"));
    // The flagships are added to the battle by hand below, so that the two kinds of French ship
    // face the same hunter.
    CNavalCombat& battle = Fight(german, french);
    battle.AddDefenderUnit(&flagships);
    CNavalCombatant& attackers = Side(battle.GetAttacker());
    // With a distance of 100 the three French ships are in range, so the weights alone decide.
    FirstShip(german).SetCurrentDistance(CFixedPoint(1));
    CSubUnit& damaged = *french.GetSubUnitList().GetTailData();
    damaged.SetStrength(CFixedPoint(20));
    attackers.CollectTargets(Side(battle.GetDefender()), FirstShip(german));
    ASSERT_EQ(attackers.GetTargetCandidates().size(), 3u);
    // (0.80 + 0.25) x 1 beats 0.25 x 2 and 0.25 x 1.
    EXPECT_EQ(attackers.PickBestTarget(), &damaged);
    // Once repaired, the ship weighs 0.25 x 1 and loses to the flagship's 0.25 x 2. The candidates
    // are not collected again: the weights are worked out from the ships at each pick.
    damaged.SetStrength(CFixedPoint(100));
    EXPECT_EQ(attackers.PickBestTarget(), &FirstShip(flagships));
    ClearAll();
}

// Nobody fires: the first hour draws the two positionings and four dice,
// later hours two dice, and from the third hour one draw to break off, taken
// below (hours x 1000 + 10000 + 1000 by day) / 1000 in 1000. A counter
// already at 4 lets the German fleet break off at once.
TEST_F(NavalCombatTest, TheFleetsBreakOffFromTheThirdHourWithoutAReport)
{
    const CSubUnitDefinition type = ShipType({});
    CNavy& german = Fleet(kGer, type);
    CNavy& french = Fleet(kFra, type);
    Fight(german, french);
    german.SetDisengageCounter(4);
    CSimpleRandom reference;
    // The reference skips the draws made when the battle opened, then the six of the first hour.
    // The loop below goes on from hour 2, with the chance 14 in 1000 at hour 3 and one more for
    // each hour after.
    reference.Seed(kSeed);
    for (long long draw = 0; draw < GetGlobalRandomCount(); ++draw)
        reference.GetInteger();
    for (int draw = 0; draw < 6; ++draw)
        reference.GetInteger();
    int expectedHour = 0;
    for (int hour = 2; expectedHour == 0; ++hour) {
        reference.GetInteger();
        reference.GetInteger();
        if (hour >= 3 && reference.GetInteger() % 1000 < (hour * 1000 + 11000) / 1000)
            expectedHour = hour;
    }
    int hour = 0;
    // The manager is asked whether a battle is left, since the battle itself is freed when it
    // ends.
    while (!Manager().GetCombats().IsEmpty() && hour < 1000) {
        Manager().HourlyCombatUpdate();
        ++hour;
    }
    EXPECT_EQ(hour, expectedHour);
    EXPECT_FALSE(german.IsInCombat());
    EXPECT_FALSE(french.IsInCombat());
    EXPECT_GT(german.GetAtSea(), 0) << "out of reach for a while";
    ClearAll();
}

// The fleets may break off from the third hour on; the chance grows by one
// in a thousand per hour and by ten at night.
TEST_F(NavalCombatTest, TheBreakOffChanceGrowsWithTheHoursAndTheNight)
{
    // Before the third hour the threshold is 0 and no break-off is possible. By day it is the
    // hours and 11: 14 at hour 3, 15 at hour 4. Night adds ten, which makes 25 at hour 4.
    const struct
    {
        int duration;
        int hour;
        int threshold;
    } cases[] = {{1, 12, 0}, {2, 0, 0}, {3, 12, 14}, {4, 12, 15}, {4, 0, 25}};
    // This battle is not made by the manager, so its sides and its province have to be given by
    // hand.
    CNavalCombat battle;
    battle.CreateCombatants();
    battle.SetProvince(&Province(kOpenSea));
    for (const auto& entry : cases) {
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1, entry.hour));
        // The province keeps its night flag, so it has to be brought up to date after the date is
        // changed.
        Province(kOpenSea).UpdateNight();
        ASSERT_EQ(Province(kOpenSea).GetNightFlag(), entry.hour == 0);
        // The duration is set by reading it as a save would; the closing brace ends the battle's
        // block.
        ReadFromText(battle, "duration=" + std::to_string(entry.duration) + "\n}");
        EXPECT_EQ(battle.GetBreakOffThreshold(), entry.threshold) << entry.duration << " at " << entry.hour;
    }
}

TEST_F(NavalCombatTest, ANavalBattleReadsBackAsItWasWrittenWithoutDrawing)
{
    const CSubUnitDefinition type = ShipType({{kStatDistance, 20}});
    CNavy& german = Fleet(kGer, type, 2);
    CNavy& french = Fleet(kFra, type, 2);
    CNavalCombat& battle = Fight(german, french);
    // One hour is fought so that positionings are drawn and there is something to save beyond the
    // starting state.
    Manager().HourlyCombatUpdate();
    CSubUnit& lost = FirstShip(french);
    lost.SetStrength(CFixedPoint());
    CUnitList(battle.GetDefender()->GetUnits()).RemoveDestroyedSubUnits(true);
    // Both values are kept before the battles are forgotten, to be compared with what is read
    // back.
    const CFixedPoint positioning = Side(battle.GetAttacker()).GetPositioning();
    const CFixedPoint place = FirstShip(german).GetCurrentDistance();
    const std::string written = WriteToText(Manager());
    EXPECT_THAT(written, HasSubstr("positioning="));
    EXPECT_THAT(written, HasSubstr("sunk_ship=" + std::to_string(lost.GetID().number)));
    // The battles go but the fleets stay, since the save names them by identity and must find them
    // again.
    ForgetBattles();
    const long long draws = GetGlobalRandomCount();
    ASSERT_TRUE(ReadManager(written));
    EXPECT_EQ(WriteToText(Manager()), written);
    // Placing the ships anew on loading would draw, and would move them from where the save has
    // them.
    EXPECT_EQ(GetGlobalRandomCount(), draws) << "the saved places stand";
    ASSERT_EQ(Manager().GetCombats().GetSize(), 1);
    const CCombat& read = *Manager().GetCombats().GetHeadData();
    EXPECT_EQ(read.GetKind(), kCombatNaval);
    EXPECT_EQ(static_cast<const CNavalCombatant&>(*read.GetAttacker()).GetPositioning(), positioning);
    EXPECT_EQ(FirstShip(german).GetCurrentDistance(), place);
    EXPECT_TRUE(german.IsInCombat());
    ClearAll();
}

TEST_F(NavalCombatTest, ABattleSavedBeforeItsFirstHourDrawsItsPositioningOnceLoaded)
{
    const CSubUnitDefinition type = ShipType({});
    // No hour is run before saving, so the battle is written as not yet started.
    Fight(Fleet(kGer, type), Fleet(kFra, type));
    const std::string written = WriteToText(Manager());
    ForgetBattles();
    ASSERT_TRUE(ReadManager(written));
    CCombat& read = *Manager().GetCombats().GetHeadData();
    EXPECT_FALSE(read.IsStarted());
    const long long draws = GetGlobalRandomCount();
    Manager().HourlyCombatUpdate();
    // At least two, as the hour also throws dice after drawing the positionings.
    EXPECT_GE(GetGlobalRandomCount(), draws + 2) << "each side's positioning is drawn";
    // A drawn positioning is at least 0.3, so a value above 0 shows that the draw took place.
    EXPECT_GT(Side(read.GetAttacker()).GetPositioning(), CFixedPoint());
    ClearAll();
}

TEST_F(NavalCombatTest, AnArmyNamedInANavalBattleIsPassedOver)
{
    // An army in place of a fleet: its identity is registered so that the save can find it, and it
    // is its kind that makes the battle pass it over.
    CArmy& army = Deploy(kGer, kMidfield);
    RegisterUnitIdentity(army);
    const std::string id = std::to_string(army.GetID().number);
    CLogRecorder log;
    ASSERT_TRUE(ReadManager("naval_combat = { location = 11 attacker = { unit = { id = " + id +
                            " type = 41 } positioning = 0.35 } }"));
    const auto errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("unit " + id + " of a naval battle is not a fleet"));
    EXPECT_THAT(errors[0], HasSubstr("near line 1"));
    const CCombat& read = *Manager().GetCombats().GetHeadData();
    EXPECT_TRUE(read.GetAttacker()->GetUnits().IsEmpty());
    // Reading goes on after the unit that was passed over, and the side still gets its positioning
    // of 0.35.
    EXPECT_EQ(static_cast<const CNavalCombatant&>(*read.GetAttacker()).GetPositioning(), Raw(350));
    EXPECT_FALSE(army.IsInCombat());
    ForgetBattles();
    // A wrong unit costs one error and the save is still read, but a battle without a valid place
    // makes the reader fail.
    EXPECT_FALSE(ReadManager("naval_combat = { location = 99 }")) << "a sea outside the map refuses the save";
    ForgetBattles();
    ClearAll();
}

} // namespace
