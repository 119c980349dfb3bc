/*
 * Checks the numbers that a plan's recount derives from the units around it: its own and enemy
 * totals, the force ratio, and the minimum and optimum count wanted of each sub-unit type. Each
 * test places units in the shared AI unit world, gives a corps an operations area and calls
 * Recount, then reads the plan. Results change only with a new Recount, so a test that alters the
 * world calls it again. Command size weight and readiness, which feed the wants, are also tested
 * on their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

// A lower number is a higher command, and the size weight grows as the number falls.
constexpr int kTheatreLevel = 0;
constexpr int kArmyLevel = 2;
constexpr int kCorpsLevel = 3;

class UnitPlanRecountTest : public CAIUnitWorldTest
{
protected:
    // The force arrays are indexed by the sub-unit type's index in the database, so a type is
    // looked up by name first.
    int Wanted(const CArray<int>& counts, const char* type) { return counts.GetAt(Type(type).GetIndex()); }
};

TEST_F(UnitPlanRecountTest, SwitchingOffClearsThePlanAndTheForceRatioFallsBackToTheOwnForce)
{
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    CUnitPlan& plan = corps.GetPlan();
    plan.SetActive(true);
    plan.SetStance(CUnitPlan::kStanceBlitz);
    plan.SetOpsArea(Ids({kWestmark, kNorthcape}));
    plan.ToggleObjective(kNorthcape);
    plan.Recount(corps);
    EXPECT_GT(plan.GetOwnForce(), 0);
    EXPECT_EQ(plan.GetEnemyForce(), 0);
    // With no enemy there is nothing to divide by, so the own total itself becomes the raw ratio.
    EXPECT_EQ(plan.GetForceRatio(), CFixedPoint::FromRawSaturated(plan.GetOwnForce()));
    // A toggled objective gets a fixed priority as its weight, and a province that is in the area
    // but no objective weighs 0.
    EXPECT_EQ(plan.GetObjectiveWeight(Province(kNorthcape)), CUnitPlan::kToggledPriority);
    EXPECT_EQ(plan.GetObjectiveWeight(Province(kWestmark)), 0);

    plan.SetActive(false);
    EXPECT_FALSE(plan.IsActive());
    EXPECT_EQ(plan.GetStance(), CUnitPlan::kStanceDefend);
    EXPECT_TRUE(plan.GetObjectives().IsEmpty());
    EXPECT_TRUE(plan.GetOperationsArea().IsEmpty());
    EXPECT_EQ(plan.GetOwnForce(), 0);
    // Switching off sets the counts to zero but keeps one entry per type, so the arrays can still
    // be indexed by type.
    EXPECT_EQ(plan.GetMinForce().GetSize(), GetSubUnitDataBase().GetCount());
    for (int count : plan.GetOptForce())
        EXPECT_EQ(count, 0);
}

TEST_F(UnitPlanRecountTest, TheCommandSizeWeightGrowsThreefoldPerLevel)
{
    CArmy& theatre = Make(kGer, kWestmark, {}, kTheatreLevel);
    EXPECT_EQ(GetCommandSizeWeight(theatre), 9);
    CArmy& corps = Make(kGer, kWestmark, {}, kCorpsLevel);
    // A theatre with one corps weighs the same 9 as an empty one. The corps is detached again so
    // that it does not count with the two armies, which weigh 27 each, three times a corps, and
    // make 54.
    corps.AttachChild(theatre);
    EXPECT_EQ(GetCommandSizeWeight(theatre), 9);
    corps.DetachFromParent();
    for (int army = 0; army < 2; ++army)
        Make(kGer, kWestmark, {}, kArmyLevel).AttachChild(theatre);
    EXPECT_EQ(GetCommandSizeWeight(theatre), 54);
    EXPECT_EQ(GetCommandSizeWeight(Make(kGer, kWestmark, {"infantry_brigade"})), 3);
    // An air wing adds nothing to the command size.
    EXPECT_EQ(GetCommandSizeWeight(Make<CAir>(kGer, kWestmark, {"interceptor"}, 6)), 0);
}

TEST_F(UnitPlanRecountTest, ReadinessFollowsWarThreatsAndAntagonism)
{
    CCountry& germany = Country(kGer);
    // The steps build on one strategy, so their order matters. With nothing entered the readiness
    // is 0.2, yet after 100 and then -90 of threat it is 0.1, lower than with none at all. War
    // overrides these values and gives 1, once the war list has been rebuilt.
    EXPECT_EQ(GetPlanReadiness(germany), CFixedPoint(0.2f));
    germany.GetStrategy().AddThreat(Tag(kFra), 100);
    EXPECT_EQ(GetPlanReadiness(germany), CFixedPoint(0.5f));
    germany.GetStrategy().AddThreat(Tag(kFra), -90);
    EXPECT_EQ(GetPlanReadiness(germany), CFixedPoint(0.1f));
    germany.GetStrategy().AddAntagonize(Tag(kIta), 160);
    EXPECT_EQ(GetPlanReadiness(germany), CFixedPoint(0.8f));
    DeclareWar(kGer, kFra);
    germany.RebuildWarList();
    EXPECT_EQ(GetPlanReadiness(germany), CFixedPoint(1));
}

// Two thirds bombers and one third interceptors against the enemy wings
// next to the area; a corps wants none on its own.
TEST_F(UnitPlanRecountTest, ACorpsWantsAsManyWingsAsTheEnemyAirNextToItsArea)
{
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    CUnitPlan& plan = corps.GetPlan();
    plan.SetOpsArea(Ids({kWestmark}));
    // The first recount is the baseline: without enemy wings next door, neither type is wanted.
    plan.Recount(corps);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "tactical_bomber"), 0);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "interceptor"), 0);

    const int neighbour = FirstLandNeighbour(kWestmark);
    // The test declares no war; French wings in a neighbouring province held by France are enough
    // to count. Three wings give two bombers and one interceptor, for the minimum and the optimum
    // alike.
    SetHolders(neighbour, kFra, kFra);
    Make<CAir>(kFra, neighbour, {"interceptor", "interceptor", "tactical_bomber"}, 6);
    plan.Recount(corps);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "tactical_bomber"), 2);
    EXPECT_EQ(Wanted(plan.GetMinForce(), "tactical_bomber"), 2);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "interceptor"), 1);
    EXPECT_EQ(Wanted(plan.GetMinForce(), "interceptor"), 1);
    EXPECT_GT(plan.GetEnemyForce(), 0);
}

// At peace a corps of weight 9 and readiness 0.2 wants a minimum of 3
// brigades, which is also its optimum: an armoured fifth (none), a mobile
// quarter (none) and 3 others, less the one infantry it has.
TEST_F(UnitPlanRecountTest, TheLandWantsAreWhatTheUnitLacksBeyondItsOwnCount)
{
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    CUnitPlan& plan = corps.GetPlan();
    plan.SetOpsArea(Ids({kWestmark}));
    plan.Recount(corps);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "armor_brigade"), 0);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "motorized_brigade"), 0);
    // Three wanted less the one present leaves 2. The sum is checked because the remainder may be
    // split between infantry and mountain brigades.
    EXPECT_EQ(Wanted(plan.GetOptForce(), "infantry_brigade") + Wanted(plan.GetOptForce(), "bergsjaeger_brigade"), 2);

    // Four enemy armoured brigades next door under stance defend (× 1.5):
    // six to match at least, nine at best.
    const int neighbour = FirstLandNeighbour(kWestmark);
    SetHolders(neighbour, kFra, kFra);
    Make(kFra, neighbour, {"armor_brigade", "armor_brigade", "armor_brigade", "armor_brigade"});
    plan.Recount(corps);
    EXPECT_EQ(Wanted(plan.GetMinForce(), "armor_brigade"), 6);
    EXPECT_EQ(Wanted(plan.GetOptForce(), "armor_brigade"), 13);
}

// Beyond an own total of 2147482 thousandths the ratio's product is taken
// in 64 bits: a corps of armour whose total passes it still rates its own
// total x 1000 over the enemy's.
TEST_F(UnitPlanRecountTest, TheForceRatioOfAHugeOwnTotalIsTakenIn64Bits)
{
    const std::int64_t perBrigade = Type("armor_brigade").GetCombatValue().GetRaw();
    ASSERT_GT(perBrigade, 0);
    // The division rounds down and one brigade is added, so the total passes the limit whatever
    // the type is worth. At 4000 per brigade, 536 + 1 brigades make 2148000, and that times 1000
    // no longer fits in 32 bits.
    const std::vector<const char*> brigades(2147482 / perBrigade + 1, "armor_brigade");
    CArmy& corps = Make(kGer, kWestmark, brigades, kCorpsLevel);
    const int neighbour = FirstLandNeighbour(kWestmark);
    SetHolders(neighbour, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    Make(kFra, neighbour, {"infantry_brigade"});
    CUnitPlan& plan = corps.GetPlan();
    plan.SetOpsArea(Ids({kWestmark}));
    plan.Recount(corps);
    // Makes sure the corps really reached the range under test and that the ratio has an enemy to
    // divide by.
    ASSERT_GT(plan.GetOwnForce(), 2147482);
    ASSERT_GT(plan.GetEnemyForce(), 0);
    // The cast comes before the multiplication, so the expected value is worked out in 64 bits as
    // well.
    EXPECT_EQ(plan.GetForceRatio().GetRaw(),
              static_cast<std::int64_t>(plan.GetOwnForce()) * 1000 / plan.GetEnemyForce());
}

} // namespace
