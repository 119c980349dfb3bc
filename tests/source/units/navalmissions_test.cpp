/*
 * Runs naval missions hour by hour: patrol, intercept, sortie, convoy raid, escort and invasion.
 * Fleet creates a registered fleet that the fixture owns, GiveMission hands it an order, and the
 * tests then move units by hand and call HourlyUpdate to see how the order reacts. The result is
 * true while the mission goes on, and Destination shows where the fleet is being sent. Further
 * tests write orders to text and read them back, where a reference to an unusable province or unit
 * must throw a CFileException and not be ignored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/provincetemplate.h"
#include "source/units/navalconvoyorders.h"
#include "source/units/navalpatrolorders.h"
#include "source/units/navalsortieorder.h"
#include "source/units/navaltransportorders.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/orderworld.h"

namespace {

// Germany's fleets based on the Isle, which has a naval base; every sea is
// watched closely, so that searches find what stands there.
class NavalMissionTest : public COrderWorldTest
{
protected:
    void SetUp() override
    {
        COrderWorldTest::SetUp();
        // The naval base has to exist before Fleet is called, because each fleet takes its base
        // from the Isle.
        Province(kIsle).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
        for (int id : {kOpenSea, kNarrows, kIsle})
            Province(id).SetIntelLevel(Tag(kGer), 9);
    }

    void TearDown() override
    {
        // The fixture's members would be destroyed only after TearDown, so the fleets are cleared
        // here while the provinces and countries they refer to still exist.
        m_units.clear();
        COrderWorldTest::TearDown();
    }

    // A registered fleet of the country, of one ship that reaches the whole
    // world, based on the Isle.
    CNavy& Fleet(int country, int province)
    {
        auto* fleet = new CNavy();
        // Ownership passes to the fixture right away; the reference returned below stays valid
        // until TearDown.
        m_units.emplace_back(fleet);
        fleet->SetOwner(Tag(country));
        AddSubUnitOf(*fleet, m_ship);
        fleet->SetLocation(&Province(province));
        RegisterUnitIdentity(*fleet);
        fleet->SetBase(Province(kIsle).GetNavalBase());
        return *fleet;
    }

    template <class TOrder>
    TOrder& GiveMission(CUnit& unit, int type, int target)
    {
        // The cast is unchecked, so TOrder must be the class that CreateOrderByType builds for the
        // given type.
        return static_cast<TOrder&>(Give(unit, type, &Province(target)));
    }

    // Where the unit's path ends; 0 without one.
    static int Destination(const CUnit& unit) { return unit.IsMoving() ? unit.GetPath().GetTailData() : 0; }

    // Declared before the units, so this definition outlives the ships made from it.
    const CSubUnitDefinition m_ship = MakeSubUnitType({{kStatRange, 100000}}, "test_ship");
    std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(NavalMissionTest, APatrolToursTheSeaNeighboursSkipsTheLandOnesAndComesBack)
{
    CNavy& fleet = Fleet(kGer, kNarrows);
    auto& patrol = GiveMission<CPatrolOrder>(fleet, kKeywordPatrol, kNarrows);
    const std::vector<CAdjacency>& adjacencies = Province(kNarrows).GetTemplate()->GetAdjacencies();
    // Too short a tour would say little about the order of the steps, so the map must offer at
    // least three neighbours.
    ASSERT_GE(adjacencies.size(), 3u);
    // The start took the first step already.
    for (std::size_t step = 0; step <= adjacencies.size(); ++step) {
        if (step > 0) {
            EXPECT_TRUE(patrol.HourlyUpdate());
        }
        if (step < adjacencies.size()) {
            const int neighbour = adjacencies[step].province;
            EXPECT_EQ(patrol.GetTourIndex(), static_cast<int>(step) + 1);
            EXPECT_EQ(Destination(fleet), Province(neighbour).IsLand() ? 0 : neighbour) << neighbour;
        } else {
            EXPECT_EQ(patrol.GetTourIndex(), 0) << "back to the target, where the fleet stands";
            EXPECT_FALSE(fleet.IsMoving());
        }
        // Takes the current step off the path, so that the next hour finds the fleet at rest and
        // goes on to the next neighbour.
        fleet.EnterProvince(false);
    }
}

TEST_F(NavalMissionTest, APatrolShadowsTheFirstEnemyFleetButNoAlly)
{
    DeclareWar(kGer, kFra);
    // The access marks Italy as friendly, so its fleet is passed over although it was placed in
    // the sea before the French ones.
    Country(kIta).GetRelation(Tag(kGer))->SetMilitaryAccess(true);
    CNavy& fleet = Fleet(kGer, kNarrows);
    CNavy& ally = Fleet(kIta, kNarrows);
    CNavy& enemy = Fleet(kFra, kNarrows);
    CNavy& second = Fleet(kFra, kNarrows);
    auto& patrol = GiveMission<CPatrolOrder>(fleet, kKeywordPatrol, kNarrows);
    // Giving the order already runs the first search, so the target is set without an hourly
    // update.
    EXPECT_EQ(patrol.GetTargetUnit(), &enemy);
    EXPECT_TRUE(enemy.IsTracked());
    EXPECT_FALSE(ally.IsTracked());
    EXPECT_FALSE(second.IsTracked());
    // While the patrol shadows a fleet, its saved form has an entry for it under this key.
    EXPECT_NE(WriteToText(patrol).find("provinces"), std::string::npos);
    enemy.SetLocation(&Province(kOpenSea));
    // One update both releases the fleet that left and picks the next enemy in the patrolled sea,
    // so no hour passes without a target.
    patrol.HourlyUpdate();
    EXPECT_FALSE(enemy.IsTracked()) << "out of sight, let go";
    EXPECT_EQ(patrol.GetTargetUnit(), &second);
}

TEST_F(NavalMissionTest, AnInterceptWhoseTargetEntersPortGoesHomeForGood)
{
    DeclareWar(kGer, kFra);
    CNavy& fleet = Fleet(kGer, kIsle);
    CNavy& enemy = Fleet(kFra, kOpenSea);
    auto& intercept = GiveMission<CNavalInterceptOrder>(fleet, kKeywordIntercept, kNarrows);
    // The search waits for the first hourly update; until then the fleet has no target but is not
    // heading home either.
    EXPECT_FALSE(intercept.IsReturningToBase());
    EXPECT_TRUE(intercept.HourlyUpdate());
    EXPECT_EQ(intercept.GetTargetUnit(), &enemy) << "found next to the target sea";
    EXPECT_EQ(Destination(fleet), kOpenSea);
    fleet.EnterProvince(false);
    fleet.SetLocation(&Province(kOpenSea));
    // Sandreach is a land province, so the enemy now lies in port where it cannot be followed.
    enemy.SetLocation(&Province(kSandreach));
    EXPECT_TRUE(intercept.HourlyUpdate());
    EXPECT_TRUE(intercept.IsReturningToBase());
    EXPECT_EQ(Destination(fleet), kIsle);
    // The order keeps answering true after it has given up, so the army of callers that drop
    // finished orders would leave it in place.
    EXPECT_TRUE(intercept.HourlyUpdate()) << "inactive, never finished";
}

TEST_F(NavalMissionTest, AOneWaypointSortieSailsOutAndBackAndEndsThere)
{
    CNavy& fleet = Fleet(kGer, kNarrows);
    auto& sortie = GiveMission<CNavalSortieOrder>(fleet, kKeywordSortie, kOpenSea);
    EXPECT_EQ(sortie.GetHome(), &Province(kIsle));
    EXPECT_EQ(sortie.GetCurrentWaypoint(), &Province(kOpenSea));
    ASSERT_TRUE(fleet.IsMoving());
    // The way out and the way back form one path: it passes through the waypoint and ends at the
    // base.
    EXPECT_TRUE(fleet.GetPath().Contains(kOpenSea));
    EXPECT_EQ(Destination(fleet), kIsle) << "and back to the base";
    fleet.EnterProvince(false);
    fleet.SetLocation(&Province(kOpenSea));
    // The order ends at its last waypoint and not at the base; the path home it leaves behind
    // still takes the fleet to the Isle.
    EXPECT_FALSE(sortie.HourlyUpdate());
    EXPECT_TRUE(sortie.IsReturningToBase());
    EXPECT_EQ(Destination(fleet), kIsle);
}

TEST_F(NavalMissionTest, ASavedSortieKeepsItsWaypointsAndAnyProvinceOffTheMapRefusesTheSave)
{
    CNavy& fleet = Fleet(kGer, kIsle);
    auto& sortie = GiveMission<CNavalSortieOrder>(fleet, kKeywordSortie, kNarrows);
    // The target given with the order is the first waypoint, so this one makes two, and the sortie
    // still heads for Narrows.
    sortie.AddWaypoint(&Province(kOpenSea));
    const std::string text = WriteToText(sortie);
    const std::unique_ptr<COrder> copy(CreateOrderByType(&fleet, kKeywordSortie, nullptr));
    // WriteToText gives only the body of the order, while reading runs up to a closing brace, so
    // one is added. Writing the copy again and comparing texts covers each saved entry at once.
    ReadFromText(*copy, text + "}");
    EXPECT_EQ(WriteToText(*copy), text);
    const auto& read = static_cast<const CNavalSortieOrder&>(*copy);
    EXPECT_EQ(read.GetWaypoints().size(), 2u);
    EXPECT_EQ(read.GetCurrentWaypoint(), &Province(kNarrows));
    const struct
    {
        int kind;
        const char* key;
    } references[] = {
        {kKeywordSortie, "start"},
        {kKeywordSortie, "current"},
        {kKeywordSortie, "provinces"},
        {kKeywordInvasion, "transport"},
    };
    for (const auto& reference : references) {
        const std::unique_ptr<COrder> bad(CreateOrderByType(&fleet, reference.kind, nullptr));
        EXPECT_THROW(ReadFromText(*bad, std::string(reference.key) + "=99 }"), CFileException) << reference.key;
    }
}

TEST_F(NavalMissionTest, ARaidAttacksInItsFirstHourAndEndsAtItsEndDate)
{
    CNavy& fleet = Fleet(kGer, kOpenSea);
    auto& raid = GiveMission<CConvoyRaid>(fleet, kKeywordConvoyRaid, kOpenSea);
    raid.SetEndDate(CKovDate(1936, 3, 2, 12));
    EXPECT_TRUE(raid.HourlyUpdate());
    // The attack in the first hour sets the countdown to 12, and each later hour takes one off.
    EXPECT_EQ(raid.GetAttackCountdown(), 12);
    EXPECT_TRUE(raid.HourlyUpdate());
    EXPECT_EQ(raid.GetAttackCountdown(), 11);
    // A day later the end date has passed, and the raid is over whatever its countdown says.
    Advance(24);
    EXPECT_FALSE(raid.HourlyUpdate());
}

TEST_F(NavalMissionTest, OneArmyUnableToLandAbortsTheInvasion)
{
    // Midfield belongs to a France at peace, where the army may not go.
    SetHolders(kMidfield, kFra, kFra);
    CNavy& fleet = Fleet(kGer, kOpenSea);
    CArmy army;
    Place(army, kGer, kOpenSea);
    fleet.LoadUnit(army);
    ASSERT_TRUE(fleet.HasLoadedUnits());
    auto& invasion = GiveMission<CNavalInvasionOrder>(fleet, kKeywordInvasion, kMidfield);
    ASSERT_NE(invasion.GetLandingProvince(), nullptr);
    // The fleet cannot enter the land target itself, so the order picks a province next to it from
    // which to land.
    EXPECT_TRUE(Province(kMidfield).GetTemplate()->IsAdjacentTo(invasion.GetLandingProvince()->GetId()));
    fleet.SetLocation(invasion.GetLandingProvince());
    EXPECT_FALSE(invasion.HourlyUpdate());
    EXPECT_TRUE(invasion.IsReturningToBase());
    EXPECT_FALSE(army.IsMoving());
    // The army is a local object and the fleet lives until TearDown, so the cargo has to be
    // released before the army is destroyed.
    fleet.ReleaseCargo(army);
}

TEST_F(NavalMissionTest, AnArmyFindingNoWayAshoreAbortsTheInvasionWhileASuppliedOneLands)
{
    // At war with France the army may move to Midfield from aboard whatever
    // its supplies; the search lets none without them attack into it.
    SetHolders(kMidfield, kFra, kFra);
    DeclareWar(kGer, kFra);
    // Without any consumption the amount of supplies might not matter. The definition stands
    // outside the loop, so it outlives the armies built from it.
    const CSubUnitDefinition brigade = MakeSubUnitType({{kStatSupplyConsumption, 1}}, "test_marines");
    const struct
    {
        float supplies;
        bool lands;
    } cases[] = {{0.0f, false}, {1.0f, true}};
    for (const auto& row : cases) {
        CNavy& fleet = Fleet(kGer, kOpenSea);
        CArmy army;
        army.SetOwner(Tag(kGer));
        AddSubUnitOf(army, brigade);
        army.SetLocation(&Province(kOpenSea));
        army.SetSupplies(CFixedPoint(row.supplies));
        fleet.LoadUnit(army);
        auto& invasion = GiveMission<CNavalInvasionOrder>(fleet, kKeywordInvasion, kMidfield);
        ASSERT_NE(invasion.GetLandingProvince(), nullptr);
        fleet.SetLocation(invasion.GetLandingProvince());
        // Holds for both rows and so shows that the right to move is not what separates them: only
        // the search for a path turns the army without supplies away.
        ASSERT_TRUE(army.CanMoveTo(Province(kMidfield))) << row.supplies;
        EXPECT_EQ(invasion.HourlyUpdate(), row.lands) << row.supplies;
        EXPECT_EQ(invasion.IsReturningToBase(), !row.lands) << row.supplies;
        EXPECT_EQ(Destination(army), row.lands ? kMidfield : 0) << row.supplies;
        fleet.ReleaseCargo(army);
        // Takes the army off the map before it goes out of scope at the end of the pass, since the
        // province outlives it.
        army.SetLocation(nullptr);
    }
}

TEST_F(NavalMissionTest, AnEscortOrJoinReferenceOfTheWrongKindRefusesTheSave)
{
    CNavy& fleet = Fleet(kGer, kOpenSea);
    const std::unique_ptr<COrder> escort(CreateOrderByType(&fleet, kKeywordConvoyEscort, nullptr));
    // The reference has a well-formed id, but its type is not one the order accepts, and that
    // alone refuses the save.
    EXPECT_THROW(ReadFromText(*escort, "convoy = { id = 3 type = 41 } }"), CFileException);
    // The same key appears twice with a different meaning: one value becomes the order's target
    // province and the other the escort's waypoint.
    ReadFromText(*escort, "province = 12 other = 0 province = 13 }");
    EXPECT_EQ(static_cast<const CConvoyEscortOrder&>(*escort).GetWaypoint(), kStillBay);
    EXPECT_EQ(escort->GetTargetProvince(), &Province(kNarrows));
    const std::unique_ptr<COrder> lost(CreateOrderByType(&fleet, kKeywordConvoyEscort, nullptr));
    // A province that follows the other entry is checked against the map as well, so 99 is refused
    // here too.
    EXPECT_THROW(ReadFromText(*lost, "other = 0 province = 99 }"), CFileException);
    const std::unique_ptr<COrder> patrol(CreateOrderByType(&fleet, kKeywordPatrol, nullptr));
    EXPECT_THROW(ReadFromText(*patrol, "provinces = { id = 3 type = 42 } }"), CFileException);
}

} // namespace
