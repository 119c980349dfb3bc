/*
 * Places units into province templates and checks which counter stack takes them, where their
 * shields stand and when both are shown. A unit's type, path and combats decide its category, but
 * a change to the unit reaches the map only through UpdateUnitModelSlot, which moves it from one
 * category's row to another. PlaceUnitModel and RemoveUnitModel begin and end that tracking. The
 * first fixture works with bare templates outside any world; the second uses a real world, because
 * attacking depends on where the army stands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "source/combat/landcombat.h"
#include "source/map/provincetemplate.h"
#include "source/render/counterstack.h"
#include "source/render/shield3dobject.h"
#include "source/units/unit.h"
#include "tests/source/units/unitworld.h"

namespace {

// A path that is not empty makes a unit count as moving, and an empty one ends that. One province
// is enough, and nothing here advances the unit along it.
void StartMovingTowards(CUnit& unit, int province)
{
    CList<int> path;
    path.AddTail(province);
    unit.SetPath(path);
}

// The category numbers are the indices that GetCounterStack and GetUnitPosition take. The expected
// anchors below are listed in this order too.
constexpr int kStanding = 0;
constexpr int kMoving = 1;
constexpr int kAttacking = 2;
constexpr int kDefending = 3;
constexpr int kInFlight = 4;

// The first fan offset and the army's lift over the anchor.
const glm::vec3 kFirstArmySlot(0.0f, 5.5f, 1.0f);

class UnitMarkersTest : public ::testing::Test
{
protected:
    // Units that see everything, so that their counters show in detail.
    template <typename TUnit>
    TUnit& Make()
    {
        // The units are held by pointer, so references returned earlier stay valid when the vector
        // grows.
        m_units.push_back(std::make_unique<TUnit>());
        m_units.back()->SetIntelLevel(9);
        return static_cast<TUnit&>(*m_units.back());
    }

    static void StartMoving(CUnit& unit) { StartMovingTowards(unit, 2); }

    // The positions are sums of floats such as 5.5 - 0.1, so they are compared with a tolerance.
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }

    // The last argument tells land from sea, which decides whether a fleet gets a marker.
    CProvinceTemplate m_land{1, 0, true};
    CProvinceTemplate m_sea{2, 0, false};
    CLandCombat m_battle;
    // Declared last, so the units are destroyed before the battle and the templates they were used
    // with.
    std::vector<std::unique_ptr<CUnit>> m_units;
};

TEST_F(UnitMarkersTest, AnchorsFollowTheUnitPositionAndSpreadTheBattleSides)
{
    m_sea.SetUnitPosition(3, -2);
    // The anchors are computed from the unit position, so this has to follow SetUnitPosition. The
    // position (3, -2) becomes x and z. Moving adds (2.5, 1), giving (5.5, -1); attacking takes
    // 2.4 off both, giving (0.6, -4.4); defending adds 2.4 to both. Standing and flying units
    // share the position itself.
    m_sea.ComputeModelAnchors();
    const glm::vec3 expected[] = {
        {3.0f, 0.0f, -2.0f}, {5.5f, 0.0f, -1.0f}, {0.6f, 0.0f, -4.4f}, {5.4f, 0.0f, 0.4f}, {3.0f, 0.0f, -2.0f}};
    for (int category = 0; category < CProvinceTemplate::kMarkerCategoryCount; ++category)
        ExpectNear(m_sea.GetUnitPosition(category), expected[category]);
}

TEST_F(UnitMarkersTest, EachStateHasItsCategoryAndAirShieldsSitLower)
{
    // In the last case the plane both moves and fights and is still filed as in flight, so for
    // planes the type outranks the other states.
    const struct Case
    {
        int category;
        bool air;
        bool moving;
        bool fighting;
    } cases[] = {{kStanding, false, false, false},
                 {kMoving, false, true, false},
                 {kDefending, false, false, true},
                 {kInFlight, true, true, true}};
    for (const Case& c : cases) {
        // A new template for each case starts without any stacks. Its anchors were not computed
        // and lie at the origin, which is why the moving case expects no extra 2.5 in x.
        CProvinceTemplate province(1, 0, true);
        CUnit& unit = c.air ? static_cast<CUnit&>(Make<CAir>()) : Make<CArmy>();
        if (c.moving)
            StartMoving(unit);
        if (c.fighting)
            unit.AddCombat(&m_battle);
        province.PlaceUnitModel(unit);
        const CCounterStack* stack = province.GetCounterStack(c.category);
        ASSERT_NE(stack, nullptr) << c.category;
        EXPECT_TRUE(stack->HasUnit(&unit));
        EXPECT_TRUE(stack->IsShown());
        EXPECT_TRUE(stack->IsExpanded());
        const float lift = c.air ? 2.5f : 5.5f;
        ExpectNear(province.GetUnitShield(unit)->GetPosition3d(), glm::vec3(0.0f, lift, 1.0f));
        // A stack is made when a category is first used; the others stay null.
        for (int other = 0; other < CProvinceTemplate::kMarkerCategoryCount; ++other)
            EXPECT_EQ(province.GetCounterStack(other) != nullptr, other == c.category) << c.category;
        // The unit outlives this round, so it leaves the battle here. The call also runs for units
        // that never joined.
        unit.RemoveCombat(&m_battle);
    }
}

TEST_F(UnitMarkersTest, AnEighthUnitGetsACounterEntryButNoShield)
{
    std::vector<CArmy*> armies;
    for (int i = 0; i < 8; ++i) {
        armies.push_back(&Make<CArmy>());
        m_land.PlaceUnitModel(*armies.back());
    }
    // Seven shields fan out to alternating sides, each a little lower than the last, except that
    // the final two share a height. Slot 3, for example, stands at x 0.6 and height 5.5 - 0.3 =
    // 5.2.
    const float fanX[] = {0.0f, 0.3f, -0.3f, 0.6f, -0.6f, 0.9f, -0.9f};
    const float fanHeight[] = {0.0f, -0.1f, -0.2f, -0.3f, -0.4f, -0.5f, -0.5f};
    for (int slot = 0; slot < 7; ++slot) {
        const CShield3dObject* shield = m_land.GetUnitShield(*armies[slot]);
        ASSERT_NE(shield, nullptr) << slot;
        EXPECT_TRUE(shield->IsShown());
        EXPECT_FLOAT_EQ(shield->GetWidth(), 1.0f);
        EXPECT_FLOAT_EQ(shield->GetHeight(), 0.7f);
        ExpectNear(shield->GetPosition3d(), glm::vec3(fanX[slot], 5.5f + fanHeight[slot], 1.0f));
    }
    // The row has seven slots. The eighth army gets no shield but still counts in the stack, so
    // callers must expect a null shield for a unit that was placed.
    EXPECT_EQ(m_land.GetUnitShield(*armies[7]), nullptr);
    EXPECT_EQ(m_land.GetCounterStack(kStanding)->GetUnitCount(), 8);
}

TEST_F(UnitMarkersTest, ShipsInPortAndPlanesAtTheirBaseGetNoMarker)
{
    CNavy& fleet = Make<CNavy>();
    m_land.PlaceUnitModel(fleet);
    EXPECT_EQ(m_land.GetCounterStack(kStanding), nullptr);
    // The fleet is taken off the land province before the sea province takes it, although no
    // marker was made for it.
    m_land.RemoveUnitModel(fleet);

    m_sea.PlaceUnitModel(fleet);
    ASSERT_NE(m_sea.GetUnitShield(fleet), nullptr);
    ExpectNear(m_sea.GetUnitShield(fleet)->GetPosition3d(), glm::vec3(0.0f, 2.5f, 1.0f));
}

TEST_F(UnitMarkersTest, AShieldMovingBetweenCategoriesKeepsItsObject)
{
    m_land.ComputeModelAnchors();
    CArmy& army = Make<CArmy>();
    m_land.PlaceUnitModel(army);
    const CShield3dObject* shield = m_land.GetUnitShield(army);
    StartMoving(army);
    army.SetRetreating(true);
    // Neither the path nor the retreat flag shows on the map until this call.
    m_land.UpdateUnitModelSlot(army);

    EXPECT_EQ(m_land.GetUnitShield(army), shield);
    EXPECT_EQ(shield->GetFrame(), CShield3dObject::kRetreatFrame);
    // The moving anchor (2.5, 0, 1) plus the slot (0, 5.5, 1) gives (2.5, 5.5, 2). The shield is
    // the same object as before, so pointers to it stay good across a change of category.
    ExpectNear(shield->GetPosition3d(), glm::vec3(2.5f, 0.0f, 1.0f) + kFirstArmySlot);
    EXPECT_EQ(m_land.GetCounterStack(kStanding)->GetUnitCount(), 0);
    EXPECT_TRUE(m_land.GetCounterStack(kMoving)->HasUnit(&army));
    EXPECT_TRUE(m_land.GetCounterStack(kMoving)->IsShown());

    army.SetPath(CList<int>());
    army.SetRetreating(false);
    m_land.UpdateUnitModelSlot(army);
    EXPECT_EQ(shield->GetFrame(), 0);
    EXPECT_TRUE(m_land.GetCounterStack(kStanding)->IsShown()) << "the returning unit shows its stack again";
}

TEST_F(UnitMarkersTest, AUnitPlacedTwiceHoldsOneEntryAndLeavesNoneWhenRemoved)
{
    CArmy& army = Make<CArmy>();
    m_land.PlaceUnitModel(army);
    // Placing a unit again must not add a second entry, or the single removal below would leave
    // one behind.
    m_land.PlaceUnitModel(army);
    EXPECT_EQ(m_land.GetCounterStack(kStanding)->GetUnitCount(), 1);
    m_land.RemoveUnitModel(army);
    EXPECT_EQ(m_land.GetCounterStack(kStanding)->GetUnitCount(), 0);
    EXPECT_EQ(m_land.GetUnitShield(army), nullptr);
}

TEST_F(UnitMarkersTest, ARowClosesUpBehindAShieldThatLeftIt)
{
    CArmy& first = Make<CArmy>();
    CArmy& second = Make<CArmy>();
    m_land.PlaceUnitModel(first);
    m_land.PlaceUnitModel(second);
    StartMoving(first);
    // The first army gives up slot 0, so the second moves there from slot 1, where it stood 0.3
    // aside and 0.1 lower.
    m_land.UpdateUnitModelSlot(first);
    ExpectNear(m_land.GetUnitShield(second)->GetPosition3d(), kFirstArmySlot);
}

TEST_F(UnitMarkersTest, AShieldFindingItsNewRowFullIsDeleted)
{
    for (int i = 0; i < 7; ++i) {
        CArmy& mover = Make<CArmy>();
        StartMoving(mover);
        m_land.PlaceUnitModel(mover);
    }
    CArmy& army = Make<CArmy>();
    m_land.PlaceUnitModel(army);
    StartMoving(army);
    // The seven movers fill the moving row, so the shield that the army had while standing finds
    // no slot and is deleted. The counter entry still moves over and makes eight.
    m_land.UpdateUnitModelSlot(army);
    EXPECT_EQ(m_land.GetUnitShield(army), nullptr);
    EXPECT_EQ(m_land.GetCounterStack(kMoving)->GetUnitCount(), 8);
}

TEST_F(UnitMarkersTest, RemovedUnitsLeaveNothingBehind)
{
    CArmy& army = Make<CArmy>();
    m_land.PlaceUnitModel(army);
    m_land.RemoveUnitModel(army);
    EXPECT_EQ(m_land.GetUnitShield(army), nullptr);
    EXPECT_EQ(m_land.GetCounterStack(kStanding)->GetUnitCount(), 0);
    // The emptied stack is kept and hidden, not deleted.
    EXPECT_FALSE(m_land.GetCounterStack(kStanding)->IsShown());
    StartMoving(army);
    m_land.UpdateUnitModelSlot(army);
    EXPECT_EQ(m_land.GetCounterStack(kMoving), nullptr) << "a removed unit is not filed anew";
}

TEST_F(UnitMarkersTest, TheDetailLevelDecidesHowTheStacksShow)
{
    m_land.PlaceUnitModel(Make<CArmy>());
    const CCounterStack& stack = *m_land.GetCounterStack(kStanding);
    // The steps build on each other, starting from level 9. Raising takes the higher of the two
    // levels, so raising 9 to 2 changes nothing, while setting takes the value as it is. Stacks
    // show at level 2 and are hidden at 1; the expanded form appears at 3 but not at 2.
    const struct Case
    {
        bool raise;
        int level;
        int expectedLevel;
        bool shown;
        bool detail;
    } cases[] = {{true, 2, 9, true, true},    {false, 2, 2, true, false}, {true, 1, 2, true, false},
                 {false, 1, 1, false, false}, {true, 3, 3, true, true},   {false, 0, 0, false, false}};
    for (const Case& c : cases) {
        if (c.raise)
            m_land.RaiseDisplayLevel(c.level);
        else
            m_land.SetDisplayLevel(c.level);
        EXPECT_EQ(m_land.GetDisplayLevel(), c.expectedLevel) << c.level;
        EXPECT_EQ(stack.IsShown(), c.shown) << c.level;
        EXPECT_EQ(stack.IsExpanded(), c.detail) << c.level;
    }
}

TEST_F(UnitMarkersTest, OnlyAShownCounterUnderTheRayIsHit)
{
    m_sea.SetUnitPosition(10, 20);
    m_sea.ComputeModelAnchors();
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    EXPECT_FALSE(m_sea.HitTestCounters(glm::vec3(10.0f, 50.0f, 20.0f), down)) << "no stacks yet";
    m_sea.PlaceUnitModel(Make<CNavy>());
    // The ray starts above the counter's anchor at (10, 20) and points down. Four units to the
    // side it misses, and from below the counter lies behind its start.
    EXPECT_TRUE(m_sea.HitTestCounters(glm::vec3(10.0f, 50.0f, 20.0f), down));
    EXPECT_FALSE(m_sea.HitTestCounters(glm::vec3(14.0f, 50.0f, 20.0f), down));
    EXPECT_FALSE(m_sea.HitTestCounters(glm::vec3(10.0f, -50.0f, 20.0f), down)) << "behind the ray";
    // The stack is still there, but level 1 hides it, and a hidden counter cannot be hit.
    m_sea.SetDisplayLevel(1);
    EXPECT_FALSE(m_sea.HitTestCounters(glm::vec3(10.0f, 50.0f, 20.0f), down));
}

TEST_F(UnitMarkersTest, ClearingDeletesTheShieldsAndEmptiesTheStacks)
{
    CArmy& army = Make<CArmy>();
    CAir& wing = Make<CAir>();
    m_land.PlaceUnitModel(army);
    m_land.PlaceUnitModel(wing);
    m_land.ClearModels();
    EXPECT_EQ(m_land.GetUnitShield(army), nullptr);
    EXPECT_EQ(m_land.GetUnitShield(wing), nullptr);
    EXPECT_EQ(m_land.GetCounterStack(kStanding)->GetUnitCount(), 0);
    EXPECT_EQ(m_land.GetCounterStack(kInFlight)->GetUnitCount(), 0);
    // The rows are free again.
    m_land.PlaceUnitModel(army);
    ExpectNear(m_land.GetUnitShield(army)->GetPosition3d(), kFirstArmySlot);
}

// An army on land attacks while it has a path into the battle.
class UnitMarkersWorldTest : public CUnitWorldTest
{
};

TEST_F(UnitMarkersWorldTest, AnArmyFightingOnLandAttacksWhileItHasAPath)
{
    CArmy army;
    Place(army, kGer, kWestmark);
    CLandCombat battle;
    army.AddCombat(&battle);
    CProvinceTemplate& westmark = *Province(kWestmark).GetTemplate();
    StartMovingTowards(army, kMidfield);
    westmark.PlaceUnitModel(army);
    EXPECT_TRUE(westmark.GetCounterStack(kAttacking)->HasUnit(&army));
    // Without a path the same fight counts as defending, but the army changes stacks only with the
    // update that follows.
    army.SetPath(CList<int>());
    westmark.UpdateUnitModelSlot(army);
    EXPECT_TRUE(westmark.GetCounterStack(kDefending)->HasUnit(&army));
    EXPECT_EQ(westmark.GetCounterStack(kAttacking)->GetUnitCount(), 0);
    // The template belongs to the world and outlives the local army, so the army has to be taken
    // off it. The battle is destroyed before the army, so the army leaves it first.
    westmark.RemoveUnitModel(army);
    army.RemoveCombat(&battle);
}

} // namespace
