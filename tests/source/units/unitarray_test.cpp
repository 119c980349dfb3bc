#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "tests/source/map/provinceworld.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

class UnitArrayTest;

// A change to Germany's unit list after its array was made once.
struct CListChange
{
    const char* name;
    void (UnitArrayTest::*apply)();
};

// Germany's three armies, each with a brigade, in its list.
class UnitArrayTest : public CProvinceWorldTest, public ::testing::WithParamInterface<CListChange>
{
public:
    void SetUp() override
    {
        CProvinceWorldTest::SetUp();
        for (int army = 0; army < 3; ++army)
            Listed();
    }

    void TearDown() override
    {
        m_removed.reset();
        m_taken.clear();
        Germany().Reset();
        CProvinceWorldTest::TearDown();
    }

    static CCountry& Germany() { return Country(kGer); }

    CUnit& Listed()
    {
        auto* army = new CArmy();
        AddSubUnits(*army, 1);
        Germany().AddUnit(army);
        army->SetLocation(&Province(kWestmark));
        return *army;
    }

    CUnit& Middle() { return *Germany().GetUnits().GetHead()->next->value; }

    // The changes of the table below.
    void AddAnArmy() { Listed(); }
    void RemoveTheMiddleArmy()
    {
        m_removed.reset(&Middle());
        Germany().RemoveUnit(m_removed.get());
    }
    void DestroyTheMiddleArmy() { GetCurrentGameState().DeleteUnit(&Middle()); }
    void EmptyTheListDirectly()
    {
        for (const auto* node = Germany().GetUnits().GetHead(); node; node = node->next)
            m_taken.emplace_back(node->value);
        Germany().GetUnits().RemoveAll();
    }

    static std::vector<CUnit*> Uncached()
    {
        std::vector<CUnit*> found;
        for (const auto* node = Germany().GetUnits().GetHead(); node; node = node->next)
            found.push_back(node->value);
        return found;
    }

    std::unique_ptr<CUnit> m_removed;
    std::vector<std::unique_ptr<CUnit>> m_taken;
};

// The array is the list's units in its order, before and after each change.
TEST_P(UnitArrayTest, TheArrayHoldsWhatAWalkOfTheListFinds)
{
    ASSERT_EQ(Germany().GetUnitArray(), Uncached());
    ASSERT_EQ(Germany().GetUnitArray().size(), 3u);
    (this->*GetParam().apply)();
    EXPECT_EQ(Germany().GetUnitArray(), Uncached());
}

const CListChange kChanges[] = {
    {"ArmyAdded", &UnitArrayTest::AddAnArmy},
    {"ArmyRemoved", &UnitArrayTest::RemoveTheMiddleArmy},
    {"ArmyDestroyed", &UnitArrayTest::DestroyTheMiddleArmy},
    {"ListEmptiedWithoutTheCountry", &UnitArrayTest::EmptyTheListDirectly},
};

INSTANTIATE_TEST_SUITE_P(Changes, UnitArrayTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<CListChange>& info) { return info.param.name; });

// A unit removed during a walk stays in the list, and in the array, until
// the walk ends; the array made meanwhile is not kept past it.
TEST_F(UnitArrayTest, AUnitRemovedDuringAWalkLeavesTheArrayWhenTheWalkEnds)
{
    CList<CUnit*>& units = Germany().GetUnits();
    units.BeginWalk();
    RemoveTheMiddleArmy();
    EXPECT_EQ(Germany().GetUnitArray(), Uncached());
    EXPECT_EQ(Germany().GetUnitArray().size(), 3u);
    units.RemoveMarked();
    EXPECT_EQ(Germany().GetUnitArray(), Uncached());
    EXPECT_EQ(Germany().GetUnitArray().size(), 2u);
}

// The hourly step finds the AI's empty army through the array and deletes
// it from the list, and counts what is left.
TEST_F(UnitArrayTest, TheHourlyStepDeletesAnArmyEmptiedSinceTheArrayWasMade)
{
    ASSERT_EQ(Germany().GetUnitArray().size(), 3u);
    CUnit& emptied = Middle();
    const std::unique_ptr<CSubUnit> brigade(emptied.GetSubUnitList().GetHeadData());
    emptied.RemoveSubUnit(brigade.get());
    GetCurrentGameState().SetController(Tag(kGer), CGameState::kAIController);
    Germany().HourlyUpdate();
    EXPECT_EQ(Germany().GetUnits().GetSize(), 2);
    EXPECT_EQ(Germany().GetUnitArray(), Uncached());
    EXPECT_EQ(Germany().GetSubUnitCount(), CFixedPoint(2));
}

} // namespace
