/*
 * Checks what happens to leaders, cargo, names and ownership when units are given a leader,
 * merged, loaded or renamed. The tests build units and leaders on the heap and hand them to a
 * country, whose reset at teardown clears them away. Most cases set up a tie or an exact limit
 * first, then change one value to show which rule decides.
 */
#include <gtest/gtest.h>

#include <memory>

#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

class UnitReorganisationTest : public CProvinceWorldTest
{
protected:
    // Only Germany is reset here, so a test that gives units to France has to reset that country
    // itself.
    void TearDown() override
    {
        Country(kGer).Reset();
        CProvinceWorldTest::TearDown();
    }

    // A ranked leader of Germany's active ones.
    CLeader& Leader(int type, int rank, int skill)
    {
        auto* leader = new CLeader();
        leader->SetType(type);
        leader->SetRank(rank);
        leader->SetSkill(skill);
        Country(kGer).AddLeader(leader);
        Country(kGer).AddActiveLeader(leader);
        return *leader;
    }

    template <class T>
    T& Unit(int owner = kGer)
    {
        auto* unit = new T();
        unit->SetOwner(Tag(owner));
        Country(owner).AddUnit(unit);
        return *unit;
    }
};

TEST_F(UnitReorganisationTest, FastArmourTakesTheOffensiveLeader)
{
    CTrait offensive("offensive_doctrine", 1);
    offensive.SetEffect(4, CFixedPoint(0.1f));
    // This leader matches the attacker in type, rank and skill and is added first, so only the
    // trait can decide for the attacker.
    Leader(CLeader::kLand, 1, 2);
    CLeader& attacker = Leader(CLeader::kLand, 1, 2);
    attacker.AddTrait(&offensive);
    CArmy& armour = Unit<CArmy>();
    const CSubUnitDefinition fast = MakeSubUnitType({{kStatMaximumSpeed, 6}, {kStatSoftness, 0.1f}}, "panzer_brigade");
    AddSubUnitOf(armour, fast);
    AddSubUnitOf(armour, fast);
    armour.AutoAssignLeader();
    EXPECT_EQ(armour.GetLeader(), &attacker);
    EXPECT_EQ(attacker.GetUnit(), &armour);
    // The trait is a local of this test, while the leader stays with the country until TearDown,
    // so the link between them is cut here.
    attacker.RemoveTrait(&offensive);
}

TEST_F(UnitReorganisationTest, AMergedFleetBringsItsCargoAndTheBetterLeader)
{
    CNavy& receiver = Unit<CNavy>();
    CNavy& merged = Unit<CNavy>();
    CArmy& aboard = Unit<CArmy>();
    merged.LoadUnit(aboard);
    AddSubUnits(merged, 2);
    CLeader& own = Leader(CLeader::kSea, 2, 3);
    CLeader& other = Leader(CLeader::kSea, 2, 3);
    receiver.SetLeader(&own);
    merged.SetLeader(&other);
    // Brigades, cargo and the cargo's transport link move to the receiver. With skills of 3 and 3
    // the leaders stay where they are.
    receiver.Merge(merged);
    EXPECT_EQ(receiver.GetSubUnitCount(), 2);
    EXPECT_EQ(merged.GetSubUnitCount(), 0);
    EXPECT_EQ(aboard.GetTransport(), &receiver);
    EXPECT_FALSE(merged.HasLoadedUnits());
    EXPECT_EQ(receiver.GetLeader(), &own) << "on equal skill the receiver keeps its leader";
    // At 4 against 3 the other leader wins. The merged fleet has no brigades left by now, yet its
    // leader still moves over, and the replaced one is left without a unit.
    other.SetSkill(4);
    receiver.Merge(merged);
    EXPECT_EQ(receiver.GetLeader(), &other);
    EXPECT_FALSE(merged.HasLeader());
    EXPECT_EQ(own.GetUnit(), nullptr);
}

TEST_F(UnitReorganisationTest, CargoMustFitTheTransportCapacity)
{
    CNavy& fleet = Unit<CNavy>();
    AddSubUnitOf(fleet, MakeSubUnitType({{kStatTransportCapability, 10}}));
    CArmy& loaded = Unit<CArmy>();
    AddSubUnitOf(loaded, MakeSubUnitType({{kStatTransportWeight, 6}}));
    fleet.LoadUnit(loaded);
    // The fleet can carry 10 and has 6 aboard: 6 + 4 = 10 just fits, 6 + 5 = 11 does not.
    const struct {
        float weight;
        bool fits;
    } cases[] = {{4, true}, {5, false}};
    for (const auto& c : cases) {
        CArmy& army = Unit<CArmy>();
        AddSubUnitOf(army, MakeSubUnitType({{kStatTransportWeight, c.weight}}));
        EXPECT_EQ(fleet.CanLoadUnit(army), c.fits) << c.weight;
    }
    // This army has no brigades and so no weight to exceed the limit; its owner is what bars it.
    CArmy& foreign = Unit<CArmy>(kFra);
    EXPECT_FALSE(fleet.CanLoadUnit(foreign));
    CAir& planes = Unit<CAir>();
    // A weight of 6 would fit a capacity of 10, so the refusal does not come from the weight.
    AddSubUnitOf(planes, MakeSubUnitType({{kStatTransportCapability, 10}}));
    EXPECT_FALSE(planes.CanLoadUnit(loaded)) << "no paratroopers";
    Country(kFra).Reset();
}

TEST_F(UnitReorganisationTest, AMergeRefusesTheUnitItselfAndAnotherOwnersUnit)
{
    CArmy& army = Unit<CArmy>();
    AddSubUnits(army, 2);
    army.Merge(army);
    EXPECT_EQ(army.GetSubUnitCount(), 2);
    CArmy& foreign = Unit<CArmy>(kFra);
    AddSubUnits(foreign, 1);
    army.Merge(foreign);
    EXPECT_EQ(army.GetSubUnitCount(), 2);
    EXPECT_EQ(foreign.GetSubUnitCount(), 1);
    Country(kFra).Reset();
}

TEST_F(UnitReorganisationTest, NamesAndOwnersReachTheRegistryAndTheSubUnits)
{
    CArmy& army = Unit<CArmy>();
    army.SetName("1st Army");
    EXPECT_TRUE(Country(kGer).IsNameUsed("1st Army"));
    // Renaming has to release the old name in the country's registry, or it would stay blocked for
    // other units.
    army.SetName("2nd Army");
    EXPECT_FALSE(Country(kGer).IsNameUsed("1st Army"));
    AddSubUnits(army, 1);
    army.SetOwner(Tag(kIta));
    EXPECT_EQ(army.GetSubUnitList().GetHeadData()->GetOwnerTag(), Tag(kIta));
    // The army stayed in Germany's list all along, so its owner is put back before TearDown resets
    // that country.
    army.SetOwner(Tag(kGer));
}

TEST_F(UnitReorganisationTest, PlanObjectivesAreNamedInPlanOrderWhileThePlanIsActive)
{
    CArmy& army = Unit<CArmy>();
    army.GetPlan().GetObjectives().AddTail(CObjective(kMidfield, 1, false, 0));
    army.GetPlan().GetObjectives().AddTail(CObjective(kWestmark, 2, true, 0));
    // The objectives are already stored, but an inactive plan yields an empty text.
    EXPECT_EQ(army.GetPlanObjectivesText(), CString());
    army.GetPlan().SetActive(true);
    EXPECT_EQ(army.GetPlanObjectivesText(), Province(kMidfield).GetName() + ", " + Province(kWestmark).GetName());
}

} // namespace
