/*
 * Checks how units enter and leave the lists of provinces and ports, which leaders are qualified
 * for a unit, and how far a superior's influence reaches. SetLocation and the destructors keep the
 * lists in step with the units. The command range tests place an army and a division in different
 * provinces and vary the army's radio; the resulting factor then decides what its leader adds to
 * organisation and which trait values pass down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "source/map/port.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace {

using UnitLocationTest = CProvinceWorldTest;

TEST_F(UnitLocationTest, ArmyMovesBetweenProvinceLists)
{
    CArmy army;
    army.SetLocation(&Province(kMidfield));
    EXPECT_EQ(army.GetLocation(), kMidfield);
    army.SetLocation(&Province(kEastmark));
    EXPECT_EQ(army.GetLocation(), kEastmark);
    // A province keeps two lists, one of its units and one for display. A move has to clear both,
    // or the old province would still hold the army.
    EXPECT_FALSE(Province(kMidfield).GetUnits().Contains(&army));
    EXPECT_FALSE(Province(kMidfield).GetDisplayUnits().Contains(&army));
    EXPECT_TRUE(Province(kEastmark).GetUnits().Contains(&army));
    // A null province takes the unit off the map, and its location then reads as 0.
    army.SetLocation(nullptr);
    EXPECT_EQ(army.GetLocation(), 0);
    EXPECT_TRUE(Province(kEastmark).GetUnits().IsEmpty());
}

TEST_F(UnitLocationTest, FleetInLandProvinceDocksInThePort)
{
    CNavy fleet;
    CProvince& harbour = Province(kWestmark);
    ASSERT_NE(harbour.GetPort(), nullptr);
    fleet.SetLocation(&harbour);
    // A docked fleet stands in the port's list and in the province's list at once, so leaving for
    // the sea must take it out of both.
    EXPECT_TRUE(harbour.GetPort()->GetUnits().Contains(&fleet));
    EXPECT_TRUE(harbour.GetUnits().Contains(&fleet));
    fleet.SetLocation(&Province(kNarrows));
    EXPECT_TRUE(harbour.GetPort()->GetUnits().IsEmpty());
    EXPECT_TRUE(harbour.GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kNarrows).GetUnits().Contains(&fleet));
}

TEST_F(UnitLocationTest, DeletedUnitsLeaveNoListHoldingThem)
{
    auto corps = std::make_unique<CArmy>(3);
    auto division = std::make_unique<CArmy>();
    auto fleet = std::make_unique<CNavy>();
    // Called on the subordinate with its superior as the argument: the division comes under the
    // corps.
    division->AttachChild(*corps);
    corps->SetLocation(&Province(kMidfield));
    division->SetLocation(&Province(kMidfield));
    fleet->SetLocation(&Province(kWestmark));
    // The superior dies first, with the division still attached. Its destructor has to cut that
    // link, otherwise the division would go on pointing to a deleted unit.
    corps.reset();
    EXPECT_TRUE(division->IsTopLevel());
    division.reset();
    fleet.reset();
    EXPECT_TRUE(Province(kMidfield).GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kMidfield).GetDisplayUnits().IsEmpty());
    EXPECT_TRUE(Province(kWestmark).GetPort()->GetUnits().IsEmpty());
    EXPECT_TRUE(Province(kWestmark).GetUnits().IsEmpty());
}

TEST_F(UnitLocationTest, QualifiedLeaders)
{
    // NAVAL_RANK_1 to 4: 1, 2, 3.5 (whole: 3), 8; AIR_RANK_3: 6.
    SetMilitaryDefines({{102, "1"}, {103, "2"}, {104, "3.5"}, {105, "8"}, {100, "6"}});
    CLeader admiral;
    admiral.SetType(CLeader::kSea);
    admiral.SetRank(3);
    CNavy fleet;
    fleet.SetLeader(&admiral);
    // Rank 3 asks for 3 sub-units, the whole part of 3.5, so two are too few and the third tips
    // the answer.
    AddSubUnits(fleet, 2);
    EXPECT_FALSE(fleet.HasQualifiedLeader());
    AddSubUnits(fleet, 1);
    EXPECT_TRUE(fleet.HasQualifiedLeader());
    CAir air;
    air.SetLeader(&admiral);
    // Five would satisfy the naval 3 but fall short of the 6 set for the air rank.
    AddSubUnits(air, 5);
    EXPECT_FALSE(air.HasQualifiedLeader());
    fleet.SetLeader(nullptr);
    air.SetLeader(nullptr);

    CLeader general;
    // The rank asked for falls as the level rises: level 2 takes rank 2 but not 1, level 3 takes 1
    // but not 0, and levels 4 and 7 take rank 0. Level 8 is refused even with rank 4.
    const struct {
        int level;
        int rank;
        bool qualified;
    } cases[] = {{0, 3, true}, {0, 2, false}, {1, 3, true}, {2, 2, true}, {2, 1, false},
                 {3, 1, true}, {3, 0, false}, {4, 0, true},  {7, 0, true}, {8, 4, false}};
    for (const auto& c : cases) {
        CArmy unit(c.level);
        general.SetRank(c.rank);
        unit.SetLeader(&general);
        EXPECT_EQ(unit.HasQualifiedLeader(), c.qualified) << c.level << " " << c.rank;
        unit.SetLeader(nullptr);
    }
}

// The army's radio range is the RADIO_STRENGTH statistic times the army
// leader distance define, 1 here.
class CommandRangeTest : public CProvinceWorldTest
{
protected:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        // With both defines at 1 a radio value can be read directly as a distance, so m_distance
        // as radio reaches exactly from one unit to the other.
        SetMilitaryDefines({{106, "1"}, {107, "1"}});
        m_army.SetLocation(&Province(kWestmark));
        m_division.SetLocation(&Province(kEastmark));
        m_distance = Province(kEastmark).GetDistanceTo(Province(kWestmark));
    }

    // The armies leave the map before the map goes.
    void TearDown() override
    {
        m_army.SetLocation(nullptr);
        m_division.SetLocation(nullptr);
        CProvinceWorldTest::TearDown();
    }

    // Replaces the army's sub-units by one of the radio strength.
    void SetArmyRadio(CFixedPoint radio)
    {
        while (!m_army.GetSubUnitList().IsEmpty()) {
            CSubUnit* subUnit = m_army.GetSubUnitList().GetHeadData();
            // Removing a sub-unit merely unlinks it, so it is deleted here afterwards. The loop
            // reads the head again each time because the list shrinks under it.
            m_army.RemoveSubUnit(subUnit);
            delete subUnit;
        }
        CSubUnitDefinition type = MakeSubUnitType({});
        type.SetStatistic(kStatRadioStrength, radio);
        AddSubUnitOf(m_army, type);
    }

    CArmy m_army{2};
    CArmy m_division;
    CFixedPoint m_distance;
};

TEST_F(CommandRangeTest, FactorFallsBeyondTheRadioRange)
{
    ASSERT_GT(m_distance, CFixedPoint(1));
    m_division.AttachChild(m_army);
    SetArmyRadio(m_distance * CFixedPoint(0.8f));
    // Beyond the range the factor is the uncovered share of the distance, taken as negative: 0.8
    // of the way covered leaves -0.2. A range that just reaches gives the full 1, and a negative
    // radio gives 0 and no penalty.
    EXPECT_EQ(m_division.GetCommandRangeFactor(m_army), CFixedPoint(-0.2f));
    EXPECT_TRUE(m_division.IsOutOfCommandRange());
    SetArmyRadio(m_distance);
    EXPECT_EQ(m_division.GetCommandRangeFactor(m_army), CFixedPoint(1));
    EXPECT_FALSE(m_division.IsOutOfCommandRange());
    SetArmyRadio(CFixedPoint(-1));
    EXPECT_EQ(m_division.GetCommandRangeFactor(m_army), CFixedPoint());
    // A division as headquarters is always in range.
    CArmy otherDivision;
    EXPECT_EQ(m_division.GetCommandRangeFactor(otherDivision), CFixedPoint(1));
}

// The army's leader adds skill x range factor to the maximum of each of the
// division's brigades, where the hourly regain stops.
TEST_F(CommandRangeTest, ArmyLeaderLiftsEachBrigadesMaximumOrganisationByRange)
{
    m_division.AttachChild(m_army);
    CLeader leader;
    leader.SetSkill(4);
    m_army.SetLeader(&leader);
    const CSubUnitDefinition type = MakeSubUnitType({{kStatDefaultOrganisation, 30.0f}});
    // Two brigades show that the bonus goes to each in full: both reach 34, not 32 as they would
    // if the 4 were shared.
    CSubUnit* brigades[] = {&AddSubUnitOf(m_division, type), &AddSubUnitOf(m_division, type)};
    const struct {
        CFixedPoint radio;
        float maximum;
    } cases[] = {{m_distance, 34.0f}, {m_distance * CFixedPoint(0.8f), 29.2f}, {CFixedPoint(-1), 30.0f}};
    for (const auto& c : cases) {
        SetArmyRadio(c.radio);
        const CFixedPoint maximum(c.maximum);
        // 100 lies above all three maxima, so the value after the regain shows the cap and not the
        // size of an hourly step.
        for (CSubUnit* brigade : brigades)
            brigade->SetOrganisation(CFixedPoint(100));
        m_division.RegainOrganisation();
        for (CSubUnit* brigade : brigades) {
            EXPECT_EQ(brigade->GetMaxOrganisation(false), maximum) << c.maximum;
            EXPECT_EQ(brigade->GetOrganisation(), maximum) << c.maximum;
        }
    }
    // The leader is local to this test while the army belongs to the fixture and lives on, so the
    // link has to be cut here.
    m_army.SetLeader(nullptr);
}

TEST_F(CommandRangeTest, LeaderTraitsHalveDownTheChainInRange)
{
    CArmy corps(3);
    corps.SetLocation(&Province(kEastmark));
    // The chain runs from the army through the corps to the division. The corps stands with the
    // division in Eastmark, so the army's radio must bridge the distance to both.
    corps.AttachChild(m_army);
    m_division.AttachChild(corps);
    SetArmyRadio(m_distance);
    CLeader leader;
    CTrait trait("offensive", 1);
    leader.AddTrait(&trait);
    m_army.SetLeader(&leader);
    // Each step down halves the value: 0.2 at the army gives 0.1 at the corps and 0.05 at the
    // division. A negative value is not passed down at all.
    const struct {
        float value;
        float corps;
        float division;
    } cases[] = {{0.2f, 0.1f, 0.05f}, {-0.1f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        // The leader holds a pointer to the trait, so a change made here takes effect without
        // adding the trait again.
        trait.SetEffect(3, CFixedPoint(c.value));
        EXPECT_EQ(corps.GetLeaderTraitValue(3), CFixedPoint(c.corps)) << c.value;
        EXPECT_EQ(m_division.GetLeaderTraitValue(3), CFixedPoint(c.division)) << c.value;
        EXPECT_EQ(m_division.GetLeaderTraitValue(4), CFixedPoint()) << c.value;
    }
    // Out of range the army's trait no longer reaches down.
    SetArmyRadio(CFixedPoint(-1));
    // The last case left -0.1, which would give zero even in range. A positive value is needed for
    // the zero below to prove anything about range.
    trait.SetEffect(3, CFixedPoint(0.2f));
    EXPECT_EQ(corps.GetLeaderTraitValue(3), CFixedPoint());
    m_army.SetLeader(nullptr);
}

} // namespace
