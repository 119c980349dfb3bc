/*
 * Checks the totals, counts and clean-up that CUnitList performs over a list of armies, fleets and
 * air groups. The fixture owns the units and lends plain pointers to the list, while CUnitList
 * works on that same list and so sees units added after it was made.
 */
#include "source/units/unitlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

class UnitListTest : public CProvinceWorldTest
{
protected:
    void TearDown() override
    {
        // The pointers go before the units they point to, and the units go while the map still
        // stands.
        m_list.RemoveAll();
        m_units.clear();
        CProvinceWorldTest::TearDown();
    }

    // A unit of the owner with one sub-unit of the strength in the list.
    template <class T>
    T& Add(int owner, float strength)
    {
        auto unit = std::make_unique<T>();
        unit->SetOwner(Tag(owner));
        AddSubUnitOf(*unit, MakeSubUnitType({{kStatMaxStrength, 10}})).SetStrength(CFixedPoint(strength));
        // Taken before the move; the unit stays at its place on the heap, so the reference holds
        // as long as m_units does.
        T& added = *unit;
        m_list.AddTail(unit.get());
        m_units.push_back(std::move(unit));
        return added;
    }

    CList<CUnit*> m_list;
    std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(UnitListTest, AnEmptyListGivesNothing)
{
    const CUnitList list(m_list);
    EXPECT_EQ(list.GetTotalStrength(), CFixedPoint());
    // An average over no sub-units must come out as zero instead of dividing by their count.
    EXPECT_EQ(list.GetAverageOrganisation(), CFixedPoint());
    EXPECT_EQ(list.GetSubUnitCount(), 0);
    EXPECT_EQ(list.CountArmies(), 0);
    // With nobody in the list the answer is no, although "all can engage" could be read as true.
    EXPECT_FALSE(list.CanAllEngage(CArmy(), false, Province(kMidfield)));
}

TEST_F(UnitListTest, EnemyStrengthWithoutFleetsIsCutToWholeUnits)
{
    DeclareWar(kGer, kFra);
    Add<CArmy>(kFra, 2.5f);
    Add<CArmy>(kFra, 2.7f);
    Add<CNavy>(kFra, 9);
    Add<CArmy>(kIta, 9);
    const CUnitList list(m_list);
    // The sum is cut, not each unit: 2.5 + 2.7 = 5.2 gives 5, where cutting first would give 4.
    // The fleet is left out by kind and the Italian army because no war was declared on it.
    EXPECT_EQ(list.GetEnemyStrengthWithoutFleets(Tag(kGer)), CFixedPoint(5));
    Add<CAir>(kFra, 1);
    EXPECT_EQ(list.GetEnemyStrengthWithoutFleets(Tag(kGer)), CFixedPoint(6)) << "an air group counts";
    EXPECT_EQ(list.GetEnemyStrengthWithoutArmies(Tag(kGer)), CFixedPoint(10));
}

TEST_F(UnitListTest, ADivisionNeedsMoreThanOneSubUnit)
{
    Add<CArmy>(kGer, 1);
    CArmy& twice = Add<CArmy>(kGer, 1);
    AddSubUnits(twice, 1);
    Add<CNavy>(kGer, 1);
    const CUnitList list(m_list);
    EXPECT_EQ(list.CountArmies(), 2);
    EXPECT_EQ(list.CountDivisions(), 1);
    EXPECT_EQ(list.GetArmySubUnitCount(), 3);
    EXPECT_EQ(list.GetNavySubUnitCount(), 1);
    // The sub-unit from AddSubUnits comes at its full strength of 3, so the sum is 1 + 1 + 3 + 1.
    EXPECT_EQ(list.GetTotalStrength(), CFixedPoint(6));
}

TEST_F(UnitListTest, DestroyedSubUnitsGoAndFleetsShedCargoTheyCannotCarry)
{
    CNavy& fleet = Add<CNavy>(kGer, 1);
    for (float strength : {1.0f, 0.05f})
        AddSubUnitOf(fleet, MakeSubUnitType({{kStatTransportCapability, 10}})).SetStrength(CFixedPoint(strength));
    CArmy& cargo = Add<CArmy>(kGer, 1);
    for (int brigade = 0; brigade < 2; ++brigade)
        AddSubUnitOf(cargo, MakeSubUnitType({{kStatTransportWeight, 6}}));
    fleet.LoadUnit(cargo);
    CArmy& army = Add<CArmy>(kGer, 0.05f);
    const CUnitList list(m_list);
    // Sinking the 0.05 transport leaves a capability of 10 for two brigades weighing 12, so the
    // cargo must be cut after the losses are known. The flag spares armies: the weak one survives
    // this call and is emptied by the next.
    list.RemoveDestroyedSubUnits(true);
    EXPECT_EQ(fleet.GetSubUnitCount(), 2) << "the sunk transport is gone";
    EXPECT_EQ(cargo.GetTransportWeight(), 6) << "one brigade of 6 fits a capability of 10";
    EXPECT_EQ(army.GetSubUnitCount(), 1) << "spared";
    list.RemoveDestroyedSubUnits(false);
    EXPECT_EQ(army.GetSubUnitCount(), 0);
}

} // namespace
