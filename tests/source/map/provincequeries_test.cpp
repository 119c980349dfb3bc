/*
 * Gives a small world of countries and provinces known holders, modifiers, technology, buildings
 * and units, and compares what a province derives from them with numbers worked out by hand. The
 * first tests cover figures such as manpower, revolt risk, supply, resources and radio strength;
 * the later ones ask about neighbours, blockade and the link to the capital. Many answers change
 * with the controller while the owner stays the same, and a declared war turns a foreign
 * controller into an enemy. Blockade and capital connection are worked out by update calls, so
 * those tests call the update after a change and before they ask.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "source/economy/technologystatus.h"
#include "source/map/port.h"
#include "source/map/provincebuilding.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "tests/source/map/provinceworld.h"
#include "source/combat/combatkinds.h"
#include "tests/source/units/unitbuilder.h"

namespace {

// A type of maximum strength 10 with the SUPPRESSION statistic.
CSubUnitDefinition Suppressing(float suppression)
{
    return MakeSubUnitType({{kStatSuppression, suppression}, {kStatMaxStrength, 10}});
}

class ProvinceQueriesTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // The expected numbers rest on these values: the radio sums multiply by the 0.4, the
        // throughput sums by the 1.5 and the 2. Changing one here means working those results out
        // again.
        SetMilitaryDefines({{14, "0.5"}, {17, "0.4"}, {110, "1.5"}, {111, "2"}});
    }

    enum EKind
    {
        kArmy,
        kNavy,
        kAir,
    };

    // Puts a new unit into the province's list while the fixture keeps ownership, since the list
    // is handed a bare pointer. The returned reference stays good when more units are added,
    // because a growing vector moves its unique pointers and not the units. Passing 0 sub-units
    // lets the caller add one of its own type, as the suppression and radio tests do.
    CUnit& AddUnit(int id, EKind kind, int owner, int subUnits = 1)
    {
        if (kind == kArmy)
            m_units.push_back(std::make_unique<CArmy>(4));
        else if (kind == kNavy)
            m_units.push_back(std::make_unique<CNavy>());
        else
            m_units.push_back(std::make_unique<CAir>());
        CUnit& unit = *m_units.back();
        unit.SetOwner(Tag(owner));
        AddSubUnits(unit, subUnits);
        Province(id).GetUnits().AddTail(&unit);
        return unit;
    }

private:
    // Destroyed with the fixture, after TearDown has run, so the pointers in the province lists
    // stay valid for the whole test.
    std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(ProvinceQueriesTest, ManpowerAndLeadershipTakeTheirModifiers)
{
    SetHolders(kWestmark, kGer, kGer);
    SetValues(Country(kGer).GetGlobalModifier(), "global_manpower_modifier = 0.25");
    Province(kWestmark).SetManpower(CFixedPoint(10), false);
    Province(kWestmark).SetLeadership(CFixedPoint(3), false);
    Province(kWestmark).AddTimedModifier("recruits", -1);
    // (10 + 2) x (1 + 0.25 + 0.5); (3 + 1) x (1 - 2) raised to 0.
    EXPECT_EQ(Province(kWestmark).GetManpowerWithModifiers(), CFixedPoint(21));
    EXPECT_EQ(Province(kWestmark).GetLeadershipWithModifiers(), CFixedPoint());
    // This pushes the factor below 0, and the result stops at 0 instead of turning into negative
    // manpower.
    SetValues(Country(kGer).GetGlobalModifier(), "global_manpower_modifier = -3");
    EXPECT_EQ(Province(kWestmark).GetManpowerWithModifiers(), CFixedPoint());
}

// Base risk 3, local 2 and minimum 1 from "unrest", suppression 0.5; GER's
// national risk 1.5, FRA's 0.4.
TEST_F(ProvinceQueriesTest, RevoltRiskCountsTheBaseOnlyUnderAnEnemy)
{
    SetValues(Country(kGer).GetGlobalModifier(), "global_revolt_risk = 1.5");
    SetValues(Country(kFra).GetGlobalModifier(), "global_revolt_risk = 0.4");
    DeclareWar(kGer, kFra);
    CProvince& province = Province(kWestmark);
    province.SetRevoltRisk(CFixedPoint(3), false);
    province.AddTimedModifier("unrest", -1);
    // GER: local 2 + national 1.5 - 0.5 = 3, without the base. FRA brings its own national risk: 3
    // + 2 + 0.4 - 0.5 = 4.9. Rebels keep the owner's: 3 + 2 + 1.5 - 0.5 = 6. Suppression 5 gives 2
    // + 1.5 - 5 = -1.5; the effective value stays negative, while the final risk is raised to the
    // minimum of 1. With no controller just the local 2 is left.
    const struct Case
    {
        int controller;
        float suppression;
        float effective;
        float risk;
    } cases[] = {
        {kGer, 0.5f, 3.0f, 3.0f},
        {kFra, 0.5f, 4.9f, 4.9f},
        {kReb, 0.5f, 6.0f, 6.0f},
        {kGer, 5.0f, -1.5f, 1.0f},
        {0, 0.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SetHolders(kWestmark, kGer, c.controller);
        province.SetSuppression(CFixedPoint(c.suppression));
        EXPECT_EQ(province.GetEffectiveRevoltRisk(), CFixedPoint(c.effective)) << c.controller;
        EXPECT_EQ(province.GetRevoltRisk(), CFixedPoint(c.risk)) << c.controller;
    }
}

TEST_F(ProvinceQueriesTest, SuppressionComesFromFriendlyUnitsHereAndNextDoor)
{
    SetHolders(kWestmark, kGer, kGer);
    SetHolders(kNorthcape, kGer, kGer);
    SetHolders(kEastmark, kFra, kFra);
    // Suppression scales with strength: 2 at 5 of 10 counts as 1 and yields 0.1 locally. The army
    // in Northcape has 1 at full strength and adds another 0.1 to the wider figure. The two FRA
    // armies, one in Westmark itself and one next door, add nothing, though their statistics are
    // the largest.
    AddSubUnitOf(AddUnit(kWestmark, kArmy, kGer, 0), Suppressing(2)).SetStrength(CFixedPoint(5));
    AddSubUnitOf(AddUnit(kWestmark, kArmy, kFra, 0), Suppressing(4));
    AddSubUnitOf(AddUnit(kNorthcape, kArmy, kGer, 0), Suppressing(1));
    AddSubUnitOf(AddUnit(kEastmark, kArmy, kFra, 0), Suppressing(7));

    EXPECT_EQ(Province(kWestmark).GetLocalSuppression(), CFixedPoint(0.1f));
    EXPECT_EQ(Province(kWestmark).GetSuppression(), CFixedPoint(0.2f));
}

TEST_F(ProvinceQueriesTest, SupplyThroughputGrowsWithTheSquareOfInfrastructure)
{
    SetValues(Country(kGer).GetGlobalModifier(), "supply_throughput = 0.1");
    Country(kGer).GetTechnologyStatus().SetValue(kTechSupplyThroughput, CFixedPoint(0.2f));
    CProvince& province = Province(kWestmark);
    // Infrastructure is 0.2 for each level of roads, held between 0.01 and 1, so 6 levels give 1.0
    // and not 1.2. Throughput squares ten times that: 3 levels give 6 x 6 x 2 = 72, and 6 levels
    // give 10 x 10 x 2 = 200. The FRA rows get neither the 1.5 nor GER's 1.3, which is 1 + 0.1 +
    // 0.2 from the modifier and the technology.
    const struct Case
    {
        int controller;
        int roads;
        float infrastructure;
        float throughput;
    } cases[] = {
        // max(0.1, 1) squared, x 2, x 1.5 owned and controlled, x 1.3.
        {kGer, 0, 0.01f, 3.9f},
        {kFra, 3, 0.6f, 72.0f},
        {kFra, 6, 1.0f, 200.0f},
    };
    for (const Case& c : cases) {
        SetHolders(kWestmark, kGer, c.controller);
        province.SetBuildingLevel(Building("roads"), CFixedPoint(c.roads), true);
        EXPECT_EQ(province.GetInfrastructure(), CFixedPoint(c.infrastructure)) << c.roads;
        EXPECT_EQ(province.GetSupplyThroughput(), CFixedPoint(c.throughput)) << c.roads;
    }
}

TEST_F(ProvinceQueriesTest, SupplyTaxRisesWithPartisansUnderAnEnemy)
{
    DeclareWar(kGer, kFra);
    Country(kFra).GetTechnologyStatus().SetValue(kTechSupplyTransferCost, CFixedPoint(0.05f));
    Country(kIta).GetTechnologyStatus().SetValue(kTechSupplyTransferCost, CFixedPoint(-1));
    Province(kWestmark).AddTimedModifier("partisans", -1);
    // Under its owner the province pays a plain 0.5 even though the partisans modifier is in
    // place. FRA pays more through its own technology and the partisans. ITA's technology of -1
    // would take the sum below 0, so the tax stops there.
    const struct Case
    {
        int controller;
        float tax;
    } cases[] = {{kFra, 0.65f}, {kGer, 0.5f}, {kIta, 0.0f}};
    for (const Case& c : cases) {
        SetHolders(kWestmark, kGer, c.controller);
        EXPECT_EQ(Province(kWestmark).GetSupplyTax(), CFixedPoint(c.tax)) << c.controller;
    }
}

TEST_F(ProvinceQueriesTest, ResourceOutputTakesTechnologyAndModifiers)
{
    SetHolders(kWestmark, kGer, kGer);
    Country(kGer).GetTechnologyStatus().SetValue(kTechMetalProduction, CFixedPoint(0.1f));
    // Energy has a large bonus but no current production, so there is nothing to multiply and its
    // output stays 0.
    Country(kGer).GetTechnologyStatus().SetValue(kTechEnergyProduction, CFixedPoint(5));
    SetValues(Country(kGer).GetGlobalModifier(), "global_resources = 0.2 global_metal = 0.1 global_fuel = -3");
    Province(kWestmark).AddTimedModifier("mines", -1);
    Province(kWestmark).GetCurrentProducing().Set(kGoodsMetal, CFixedPoint(10));
    Province(kWestmark).GetCurrentProducing().Set(kGoodsFuel, CFixedPoint(4));
    Province(kWestmark).GetCurrentProducing().Set(kGoodsSupplies, CFixedPoint(2));
    // 10 x 1.1 x (1 + 0.2 + 0.1 + 0.25); fuel's factor is below 0.
    EXPECT_EQ(Province(kWestmark).GetResourceOutput(kGoodsMetal), CFixedPoint(17.05f));
    EXPECT_EQ(Province(kWestmark).GetResourceOutput(kGoodsFuel), CFixedPoint());
    // Supplies have no bonus of their own and take just the general one: 2 x (1 + 0.2) = 2.4.
    EXPECT_EQ(Province(kWestmark).GetResourceOutput(kGoodsSupplies), CFixedPoint(2.4f));
    EXPECT_EQ(Province(kWestmark).GetResourceOutput(kGoodsEnergy), CFixedPoint());
}

TEST_F(ProvinceQueriesTest, PortCapacityAndRadioStrength)
{
    SetHolders(kWestmark, kGer, kGer);
    SetValues(Country(kGer).GetGlobalModifier(), "naval_base_efficiency = 0.25");
    Country(kGer).GetTechnologyStatus().SetValue(kTechNavalBaseEfficiency, CFixedPoint(0.25f));
    Province(kWestmark).SetBuildingLevel(Building("naval_base"), CFixedPoint(2), false);
    Province(kWestmark).GetNavalBaseBuilding()->SetLevel(CFixedPoint(1.5f));
    EXPECT_EQ(Province(kWestmark).GetPortCapacity(), CFixedPoint(9));

    EXPECT_EQ(Province(kWestmark).GetRadioStrength(), CFixedPoint(1));
    AddSubUnitOf(AddUnit(kWestmark, kArmy, kGer, 0), MakeSubUnitType({{kStatRadioStrength, 2.5f}}));
    // The second, weaker set must not add to the first. The sums take the best strength of 2.5;
    // with both added, the first result would be 1.12 instead of 1.1.
    AddSubUnitOf(AddUnit(kWestmark, kArmy, kGer, 0), MakeSubUnitType({{kStatRadioStrength, 0.5f}}));
    // 1 + max(0 / 100, 0.1) x 2.5 x 0.4, then 1 + 0.5 x 2.5 x 0.4.
    EXPECT_EQ(Province(kWestmark).GetRadioStrength(), CFixedPoint(1.1f));
    Country(kGer).GetTechnologyStatus().SetValue(kTechRadioStrength, CFixedPoint(50));
    EXPECT_EQ(Province(kWestmark).GetRadioStrength(), CFixedPoint(1.5f));
    // Without a controller the value falls back to the plain 1, although both armies are still in
    // the province.
    SetHolders(kWestmark, kGer, 0);
    EXPECT_EQ(Province(kWestmark).GetRadioStrength(), CFixedPoint(1));
}

TEST_F(ProvinceQueriesTest, ProvinceValueCountsFullyNearTheCapital)
{
    for (int id : {kWestmark, kNorthcape, kHighcrag, kRiverbend})
        SetHolders(id, kGer, kGer);
    MakeArea({kNorthcape, kWestmark});
    MakeArea({kRiverbend});
    Country(kGer).SetActingCapitalId(kNorthcape);
    // Manpower and fort are the same in all three provinces, so a difference in value comes from
    // where they lie. Westmark shares the capital's area, Highcrag is in neither area made here,
    // and Riverbend is in the area without the capital.
    for (int id : {kWestmark, kHighcrag, kRiverbend}) {
        Province(id).SetManpower(CFixedPoint(14.9f), false);
        Province(id).SetBuildingLevel(Building("fort"), CFixedPoint(2), true);
    }
    EXPECT_EQ(Province(kWestmark).GetProvinceValue(), 17);
    EXPECT_EQ(Province(kHighcrag).GetProvinceValue(), 17);
    EXPECT_EQ(Province(kRiverbend).GetProvinceValue(), 3);
    // A sea province still has a value of 1, not 0.
    EXPECT_EQ(Province(kOpenSea).GetProvinceValue(), 1);
    EXPECT_EQ(Province(kWestmark).GetFortLevel(), 2);
}

// GER holds the north-west with the Isle, FRA the north-east (Eastmark
// borders Westmark across the seam); Highcrag and Stonepeak meet only over
// an impassable link.
TEST_F(ProvinceQueriesTest, NeighbourhoodQuestionsWalkTheAdjacencies)
{
    for (int id : {kWestmark, kNorthcape, kHighcrag, kIsle, kRiverbend})
        SetHolders(id, kGer, kGer);
    for (int id : {kStonepeak, kLakeland, kEastmark})
        SetHolders(id, kFra, kFra);
    DeclareWar(kGer, kFra);
    // A frontier needs no more than a foreign neighbour: Highcrag counts although its link to
    // Stonepeak is impassable. A front province, asked for below, needs a link that can be
    // crossed, so Highcrag fails there.
    EXPECT_TRUE(Province(kWestmark).IsFrontier());
    EXPECT_FALSE(Province(kNorthcape).IsFrontier());
    EXPECT_TRUE(Province(kHighcrag).IsFrontier());
    EXPECT_TRUE(Province(kWestmark).IsFrontProvince(false));
    // With true the question also demands enemy units next door. Eastmark is empty at this point,
    // and the same call turns true once the FRA army stands there.
    EXPECT_FALSE(Province(kWestmark).IsFrontProvince(true));
    AddUnit(kEastmark, kArmy, kFra);
    EXPECT_TRUE(Province(kWestmark).IsFrontProvince(true));
    EXPECT_FALSE(Province(kHighcrag).IsFrontProvince(false));
    EXPECT_FALSE(Province(kOpenSea).IsFrontProvince(false));
    EXPECT_TRUE(Province(kWestmark).HasAdjacentEnemyOrCB(Tag(kGer)));
    EXPECT_FALSE(Province(kHighcrag).HasAdjacentEnemyOrCB(Tag(kGer)));
    // ITA is at war with nobody here, so FRA next door is no enemy to it.
    EXPECT_FALSE(Province(kWestmark).HasAdjacentEnemyOrCB(Tag(kIta)));
    EXPECT_TRUE(Province(kWestmark).IsAdjacentToOwner(Tag(kFra)));
    EXPECT_FALSE(Province(kHighcrag).IsAdjacentToOwner(Tag(kFra)));

    COwnerArea& pocket = MakeArea({kHighcrag});
    COwnerArea& french = MakeArea({kStonepeak, kLakeland, kEastmark});
    // The link between the areas is entered by hand. It makes the FRA area a neighbour of the
    // pocket, which is what encircles Highcrag for GER. The adjacency questions below go by the
    // province's own links instead, so Highcrag is still not adjacent to that area.
    pocket.AdjustNeighbour(&french, 1);
    EXPECT_TRUE(Province(kHighcrag).IsEncircledFor(Tag(kGer)));
    EXPECT_FALSE(Province(kHighcrag).IsEncircledFor(Tag(kFra)));
    EXPECT_FALSE(Province(kStonepeak).IsEncircledFor(Tag(kGer)));
    EXPECT_TRUE(Province(kWestmark).IsAdjacentToArea(&french));
    EXPECT_FALSE(Province(kHighcrag).IsAdjacentToArea(&french));
}

TEST_F(ProvinceQueriesTest, AnEnemyFleetOffThePortBlockadesIt)
{
    DeclareWar(kGer, kFra);
    SetHolders(kWestmark, kGer, kGer);
    Province(kWestmark).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
    ASSERT_EQ(Province(kWestmark).GetPort()->GetSeaZone(), kOpenSea);
    // ITA is not at war with GER, so even five sub-units off the port do not blockade it.
    AddUnit(kOpenSea, kNavy, kIta, 5);
    Province(kWestmark).UpdateBlockade();
    EXPECT_FALSE(Province(kWestmark).IsBlockaded());
    CUnit& fleet = AddUnit(kOpenSea, kNavy, kFra, 3);
    Province(kWestmark).UpdateBlockade();
    EXPECT_TRUE(Province(kWestmark).IsBlockaded());
    // The owner's share counts the naval bases on the continent of its
    // acting capital: Westmark is blockaded, Highcrag held by FRA, Northcape
    // free; Riverbend lies on another continent.
    EXPECT_EQ(Country(kGer).GetBlockadeRatio(), CFixedPoint());
    Country(kGer).SetActingCapitalId(kNorthcape);
    SetHolders(kNorthcape, kGer, kGer);
    SetHolders(kHighcrag, kGer, kFra);
    SetHolders(kRiverbend, kGer, kFra);
    for (int id : {kWestmark, kNorthcape, kHighcrag, kRiverbend}) {
        Province(id).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);
        Country(kGer).AddOwnedProvince(id);
    }
    Province(kWestmark).UpdateBlockade();
    // Fixed-point values count in thousandths. Two of the three bases on the continent are closed,
    // Westmark by the fleet and Highcrag by its holder, and 2 / 3 is cut to 666.
    EXPECT_EQ(Country(kGer).GetBlockadeRatio().GetRaw(), 666);
    CNavalCombat battle;
    // A fleet in battle does not blockade. Westmark opens again and Highcrag alone is left, so the
    // share falls to 1 / 3, or 333.
    fleet.AddCombat(&battle);
    Province(kWestmark).UpdateBlockade();
    EXPECT_FALSE(Province(kWestmark).IsBlockaded());
    EXPECT_EQ(Country(kGer).GetBlockadeRatio().GetRaw(), 333);
    // The battle is a local and the fleet belongs to the fixture, so it has to be taken off before
    // it goes out of scope. This also frees the fleet, which leaves the base level of 0.5 as the
    // reason why there is no blockade below.
    fleet.RemoveCombat(&battle);
    Province(kWestmark).SetBuildingLevel(Building("naval_base"), CFixedPoint(0.5f), false);
    Province(kWestmark).UpdateBlockade();
    EXPECT_FALSE(Province(kWestmark).IsBlockaded());
}

TEST_F(ProvinceQueriesTest, CapitalConnectionAndSupplyOrigin)
{
    for (int id : {kWestmark, kNorthcape, kRiverbend, kMidfield})
        SetHolders(id, kGer, kGer);
    MakeArea({kWestmark, kNorthcape});
    MakeArea({kRiverbend, kMidfield});
    Country(kGer).SetCapital(kNorthcape);
    Country(kGer).SetActingCapitalId(kNorthcape);
    Province(kMidfield).SetBuildingLevel(Building("naval_base"), CFixedPoint(1), false);

    Province(kWestmark).UpdateCapitalConnection();
    EXPECT_EQ(Province(kWestmark).GetCapitalConnection(), kNorthcape);
    // A new connection also marks the supply of the whole game state as changed.
    EXPECT_TRUE(GetCurrentGameState().IsSupplyChanged());
    EXPECT_EQ(Province(kWestmark).GetSupplyOrigin(), kNorthcape);
    Province(kNorthcape).UpdateCapitalConnection();
    EXPECT_TRUE(Province(kNorthcape).IsCapitalConnectionSelf());

    // A cut-off area with a port draws on its best-connected province.
    Province(kRiverbend).UpdateCapitalConnection();
    // The port stands in Midfield, yet the connection is Riverbend itself: the port lets the area
    // supply itself but does not decide which province is the origin.
    EXPECT_EQ(Province(kRiverbend).GetCapitalConnection(), kRiverbend);
    EXPECT_EQ(Province(kRiverbend).GetSupplyOrigin(), kRiverbend);
    EXPECT_EQ(Province(kOpenSea).GetSupplyOrigin(), 0);
}

} // namespace
