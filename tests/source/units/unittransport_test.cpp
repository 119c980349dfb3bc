/*
 * Checks how fleets and planes take armies aboard and set them down, how air groups use their
 * bases, and how landed troops bring supplies. Units are deployed in the combat world, loaded and
 * unloaded by direct calls, and then both sides of the link are read: the carrier's cargo and the
 * army's transport. Landing goes further than merely unloading, since it also clears the army's
 * target and moves goods between pools. The supply tests stock the pools first, so that what
 * leaves one can be matched with what arrives in the other.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/ai/aisubscriber.h"
#include "source/economy/goodspool.h"
#include "source/map/provincebuilding.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/combat/combatworld.h"
#include "tests/source/common/tokentext.h"

namespace {

// The armies that the fleets report as taken aboard and set down.
class CCargoEvents : public CAISubscriber
{
public:
    // Listening starts on construction, so the object must exist before the first loading that a
    // test wants to see.
    CCargoEvents()
    {
        Subscribe(kAIEventArmyLoaded, false);
        Subscribe(kAIEventArmyUnloaded, false);
    }

    void OnArmyLoaded(CUnit* unit) override { loaded.push_back(unit); }
    void OnArmyUnloaded(CUnit* unit) override { unloaded.push_back(unit); }

    // Kept in the order of arrival, repeats included, so a test can check both order and number.
    std::vector<CUnit*> loaded;
    std::vector<CUnit*> unloaded;
};

class UnitTransportTest : public CCombatWorldTest
{
protected:
    static void RemoveFirstSubUnit(CUnit& unit)
    {
        // The unit must have a sub-unit. RemoveSubUnit takes it out of the unit, and the caller
        // deletes it.
        CSubUnit* subUnit = unit.GetSubUnitList().GetHeadData();
        unit.RemoveSubUnit(subUnit);
        delete subUnit;
    }

    void SetBaseLevel(int province, const char* building)
    {
        Province(province).SetBuildingLevel(Building(building), CFixedPoint(1), false);
    }

    // An army that uses 2 supplies and 1 fuel a day at full strength,
    // standing in the province.
    CArmy& DeploySupplied(int province)
    {
        CArmy& army = Deploy(kGer, province);
        CSubUnit* plain = army.GetSubUnitList().GetHeadData();
        // The supplied brigade joins before the plain one leaves, so the army is not empty in
        // between and ends with this consumption alone.
        AddSubUnitOf(army, MakeSubUnitType({{kStatSupplyConsumption, 2}, {kStatFuelConsumption, 1}}));
        army.RemoveSubUnit(plain);
        delete plain;
        return army;
    }

    static void Stock(CGoodsPool& pool, float supplies, float fuel)
    {
        pool.Set(kGoodsSupplies, CFixedPoint(supplies));
        pool.Set(kGoodsFuel, CFixedPoint(fuel));
    }
};

TEST_F(UnitTransportTest, FleetsTellTheAIAndDropTheArmysLandingPlans)
{
    CCargoEvents events;
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CArmy& army = Deploy(kGer, kOpenSea);
    army.SetStagingProvince(kWestmark);
    army.SetTarget(kNorthcape);
    fleet.LoadUnit(army);
    // The second loading adds no second cargo entry but is reported again, hence one unit aboard
    // and two events below.
    fleet.LoadUnit(army);
    EXPECT_EQ(fleet.GetLoadedUnits().GetSize(), 1) << "once each";
    EXPECT_EQ(army.GetTransport(), &fleet);
    // Going aboard clears the staging province and keeps the target; only landing, the true passed
    // below, clears the target as well.
    EXPECT_EQ(army.GetStagingProvince(), 0);
    EXPECT_EQ(army.GetTarget(), kNorthcape);
    EXPECT_EQ(events.loaded, (std::vector<CUnit*>{&army, &army}));

    fleet.UnloadUnit(army, true);
    EXPECT_FALSE(army.IsOnTransport());
    EXPECT_EQ(army.GetTarget(), 0);
    EXPECT_FALSE(fleet.HasLoadedUnits());
    // The army is already ashore, so this call must do nothing and send no event.
    fleet.UnloadUnit(army, true);
    EXPECT_EQ(events.unloaded, std::vector<CUnit*>{&army}) << "an army not aboard is no news";

    CArmy& second = Deploy(kGer, kOpenSea);
    // The second army goes aboard first, so UnloadAll reports it first, after the one event
    // already recorded.
    fleet.LoadUnit(second);
    fleet.LoadUnit(army);
    fleet.UnloadAll();
    EXPECT_EQ(events.unloaded, (std::vector<CUnit*>{&army, &second, &army})) << "in cargo order";
    EXPECT_FALSE(fleet.HasLoadedUnits());
    EXPECT_FALSE(second.IsOnTransport());
}

TEST_F(UnitTransportTest, ParatroopersComeDownAndFightWhereThePlanesStand)
{
    DeclareWar(kGer, kFra);
    CAir& planes = Deploy<CAir>(kGer, kMidfield);
    CArmy& paratroopers = Deploy(kGer, kMidfield);
    Deploy(kFra, kMidfield);
    planes.LoadUnit(paratroopers);
    planes.LoadUnit(paratroopers);
    EXPECT_EQ(planes.GetLoadedUnits().GetSize(), 1);
    EXPECT_EQ(paratroopers.GetTransportPlane(), &planes);
    // The drop alone has to start the battle with the French army standing there; the test does
    // not call EngageUnitsInProvince.
    planes.DropAll();
    EXPECT_TRUE(paratroopers.WasParadropped());
    EXPECT_FALSE(paratroopers.IsOnPlane());
    EXPECT_FALSE(planes.HasLoadedUnits());
    EXPECT_TRUE(paratroopers.IsInCombat());
}

TEST_F(UnitTransportTest, TheLoadedWeightCountsWholeWeights)
{
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    for (float weight : {2.5f, 3.9f}) {
        CArmy& army = Deploy(kGer, kOpenSea);
        AddSubUnitOf(army, MakeSubUnitType({{kStatTransportWeight, weight}}));
        fleet.LoadUnit(army);
    }
    // Each weight is cut down before adding: 2.5 gives 2 and 3.9 gives 3, so 5. Adding first would
    // give 6.4 and thus 6.
    EXPECT_EQ(fleet.GetLoadedWeight(), 5);
}

TEST_F(UnitTransportTest, AnAirGroupOnACarrierIsNotAtBaseWhileTheCarrierFights)
{
    DeclareWar(kGer, kFra);
    // The fleets see each other whatever the shared generator draws.
    GetCurrentGameState().SetFogOfWar(false);
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    // The cast holds because the sub-units of a fleet are ships. The base is part of the carrier,
    // so the wing's base lives no longer than the ship.
    auto& carrier = static_cast<CShip&>(AddSubUnitOf(fleet, MakeSubUnitType({{kStatCarrierSize, 2}})));
    CAir& wing = Deploy<CAir>(kGer, kOpenSea);
    wing.SetBase(&carrier.GetCarrierBase());
    EXPECT_TRUE(wing.IsAtBase());
    Deploy<CNavy>(kFra, kOpenSea);
    Manager().EngageUnitsInProvince(fleet, &Province(kOpenSea));
    // Without a battle the last check would prove nothing, so the test stops here.
    ASSERT_TRUE(fleet.IsInCombat());
    EXPECT_FALSE(wing.IsAtBase());
}

TEST_F(UnitTransportTest, TheNearestBaseOfTheUnitsKindIsTaken)
{
    SetBaseLevel(kWestmark, "air_base");
    SetBaseLevel(kRiverbend, "air_base");
    // A base of the wrong kind in the planes' own province, nearer than both air bases; it must
    // not be taken.
    SetBaseLevel(kMidfield, "naval_base");
    Country(kGer).UpdateRelationLists();
    CAir& planes = Deploy<CAir>(kGer, kMidfield);
    planes.AssignNearestBase();
    EXPECT_EQ(planes.GetBase(), Province(kRiverbend).GetAirBase()) << "a later base wins when nearer";
    // Westmark has an air base of its own, at no distance at all, so only the rule that a base is
    // kept explains the result.
    planes.SetLocation(&Province(kWestmark));
    planes.AssignNearestBase();
    EXPECT_EQ(planes.GetBase(), Province(kRiverbend).GetAirBase()) << "a unit with a base keeps it";
    CArmy& army = Deploy(kGer, kMidfield);
    army.AssignNearestBase();
    EXPECT_EQ(army.GetBase(), nullptr);
}

TEST_F(UnitTransportTest, RangeCountsFromTheBaseAndWithoutOneEverywhere)
{
    CAir& planes = Deploy<CAir>(kGer, kWestmark);
    EXPECT_TRUE(planes.IsProvinceInRangeOfBase(Province(kSandreach))) << "no base";
    planes.SetBase(Province(kWestmark).GetAirBase());
    EXPECT_TRUE(planes.IsProvinceInRangeOfBase(Province(kWestmark)));
    EXPECT_FALSE(planes.IsProvinceInRangeOfBase(Province(kMidfield))) << "a range of 0";
    AddSubUnitOf(planes, MakeSubUnitType({{kStatRange, 100000}}));
    // Leaves the long-range wing alone in the group, so the plain wing's range of 0 no longer
    // plays a part.
    RemoveFirstSubUnit(planes);
    EXPECT_TRUE(planes.IsProvinceInRangeOfBase(Province(kMidfield)));
}

TEST_F(UnitTransportTest, ACarrierAirGroupHoldsOnlyCarrierWings)
{
    CSubUnitDefinition cag;
    ReadObjectFromText(cag, "cag = { is_cag = yes }");
    CAir& planes = Deploy<CAir>(kGer, kWestmark);
    EXPECT_FALSE(planes.IsCarrierAirGroup()) << "a plain wing";
    RemoveFirstSubUnit(planes);
    // A group without wings must be ruled out on its own, as a check that all wings are carrier
    // wings would hold for an empty list.
    EXPECT_FALSE(planes.IsCarrierAirGroup()) << "no wings";
    AddSubUnitOf(planes, cag);
    EXPECT_TRUE(planes.IsCarrierAirGroup());
}

TEST_F(UnitTransportTest, ALandedArmyBringsItsDaysOfSuppliesFromTheOwnersPool)
{
    // Half a day is raised to one whole day, so the army is due exactly one day's consumption.
    SetMilitaryDefines({{15, "0.5"}});
    CGoodsPool& national = *Country(kGer).GetPool();
    // Supplies are plentiful and fuel is short: the pool's 0.5 is below a day's need, so all of it
    // moves and the pool ends at 0.
    Stock(national, 100, 0.5f);
    CNavy& fleet = Deploy<CNavy>(kGer, kOpenSea);
    CArmy& army = DeploySupplied(kOpenSea);
    army.SetLocation(&Province(kWestmark));
    const CFixedPoint supplies = army.GetSupplyConsumption();
    // With a consumption of 0 the checks below would pass without anything being moved.
    ASSERT_GT(supplies, CFixedPoint());
    ASSERT_GT(army.GetFuelConsumption(), CFixedPoint(0.5f));
    fleet.LoadUnit(army);
    fleet.UnloadUnit(army, false);
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsSupplies), CFixedPoint()) << "set down without landing";

    fleet.LoadUnit(army);
    fleet.UnloadUnit(army, true);
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsSupplies), supplies) << "one day when the define is below 1";
    EXPECT_EQ(national.Get(kGoodsSupplies), CFixedPoint(100) - supplies);
    EXPECT_EQ(Province(kWestmark).GetPool().Get(kGoodsFuel), CFixedPoint(0.5f)) << "no more than the pool holds";
    EXPECT_EQ(national.Get(kGoodsFuel), CFixedPoint());
}

TEST_F(UnitTransportTest, AnArmyFromLandTakesItsStockFromWhereItCameAndNoneGoesToSea)
{
    // 3.9 days are cut down to 3, so three times the daily consumption changes hands.
    SetMilitaryDefines({{15, "3.9"}});
    Stock(*Country(kGer).GetPool(), 100, 100);
    Stock(Province(kRiverbend).GetPool(), 100, 100);
    CArmy& army = DeploySupplied(kRiverbend);
    ReadFromText(army, "previous = 8 location = 9");
    // Makes sure that the number 8 in the text above means Riverbend, which the pool checks below
    // rely on.
    ASSERT_EQ(army.GetPreviousProvince(), &Province(kRiverbend));
    const CFixedPoint supplies = army.GetSupplyConsumption();
    army.DepositSupplies(Province(kMidfield));
    EXPECT_EQ(Province(kMidfield).GetPool().Get(kGoodsSupplies), CFixedPoint(3) * supplies) << "whole days";
    EXPECT_EQ(Province(kRiverbend).GetPool().Get(kGoodsSupplies), CFixedPoint(100) - CFixedPoint(3) * supplies);
    // The national pool is just as full, yet stays at 100: an army that came from land draws on
    // the province it left.
    EXPECT_EQ(Country(kGer).GetPool()->Get(kGoodsSupplies), CFixedPoint(100));
    // Riverbend still has stock, so it is the sea province as destination that stops the transfer.
    army.DepositSupplies(Province(kOpenSea));
    EXPECT_EQ(Province(kOpenSea).GetPool().Get(kGoodsSupplies), CFixedPoint());
}

TEST_F(UnitTransportTest, ParatroopersBringSuppliesWhereTheyComeDown)
{
    SetMilitaryDefines({{15, "1"}});
    Stock(*Country(kGer).GetPool(), 100, 100);
    CAir& planes = Deploy<CAir>(kGer, kMidfield);
    CArmy& paratroopers = DeploySupplied(kMidfield);
    planes.LoadUnit(paratroopers);
    planes.DropAll();
    // A drop counts as a landing: with the define at 1, one day of supplies arrives without a call
    // to DepositSupplies here.
    EXPECT_EQ(Province(kMidfield).GetPool().Get(kGoodsSupplies), paratroopers.GetSupplyConsumption());
}

} // namespace
