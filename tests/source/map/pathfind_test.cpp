/*
 * Checks the path searches on two maps: a small made-up world of units and provinces, and the
 * sample game's world. Most tests place units, set holders and wars, and then run a strategy
 * through Path, which calls CPathFind::FindPath and returns the ids of the steps, the goal
 * included and the start left out. Others ask the rules beneath the search directly, such as
 * CanPass, GetStepCost and IsCrossingBlocked. Wars, holders and placed fleets pile up within a
 * test, so its later expectations rest on the order of the earlier lines.
 */
#include "source/map/pathfind.h"

#include <gtest/gtest.h>

#include <vector>

#include "source/diplomacy/war.h"
#include "source/game/headlessgame.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "tests/source/game/samplegame.h"
#include "tests/source/units/unitworld.h"

namespace {

// Copies the ids from head to tail, so that a whole path can be compared, order included, with one
// expectation.
std::vector<int> Ids(const CList<int>& path)
{
    std::vector<int> ids;
    for (const auto* node = path.GetHead(); node; node = node->next)
        ids.push_back(node->value);
    return ids;
}

TEST(IntegerSquareRootTest, TakesTheFloorAndKeepsSmallValues)
{
    // The pairs sit on squares and just below them: 8 gives 2 because 9 is not reached, 24 gives
    // 4, and 1000001 gives 1000. A negative number comes back as it is, so -5 stays -5.
    const struct
    {
        int n;
        int root;
    } cases[] = {{-5, -5}, {0, 0}, {1, 1}, {2, 1}, {3, 1}, {8, 2}, {16, 4}, {24, 4}, {1000001, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(IntegerSquareRoot(c.n), c.root) << c.n;
}

// The unit world with the date in 1936.
class PathFindTest : public CUnitWorldTest
{
protected:
    void SetUp() override
    {
        CUnitWorldTest::SetUp();
        // The convoy attack test counts its days back from this date, so moving it shifts which
        // attacks are recent.
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    }

    // Checks the search's answer against found and returns the steps. The list is new on each
    // call, so no steps of an earlier search can mix in. Callers that drop the result are there
    // for the check on found alone.
    std::vector<int> Path(const CPathFind& strategy, const CUnit& unit, int from, int to, bool found = true)
    {
        CList<int> path;
        EXPECT_EQ(CPathFind::FindPath(strategy, &unit, &Province(from), &Province(to), path), found)
            << from << " to " << to;
        return Ids(path);
    }
};

TEST_F(PathFindTest, AProvinceToItselfIsFoundWithoutSteps)
{
    CArmy army;
    Place(army, kGer, kWestmark);
    EXPECT_TRUE(Path(CPathFind(), army, kWestmark, kWestmark).empty());
    CList<int> path;
    // Unlike the search from a province to itself, which succeeds with no steps, a search without
    // a unit or without a goal fails.
    EXPECT_FALSE(CPathFind::FindPath(CPathFind(), nullptr, &Province(kWestmark), &Province(kNorthcape), path));
    EXPECT_FALSE(CPathFind::FindPath(CPathFind(), &army, &Province(kWestmark), nullptr, path));
}

// An army may not end at sea, so the search fails and the path stays empty, with no partial way
// towards the goal.
TEST_F(PathFindTest, AGoalTheUnitMayNotEnterIsNotSearched)
{
    CArmy army;
    Place(army, kGer, kWestmark);
    EXPECT_TRUE(Path(CPathFind(), army, kWestmark, kOpenSea, false).empty());
}

TEST_F(PathFindTest, TheEstimateWrapsAtTheSeam)
{
    // Westmark and Eastmark stand at the two edges of the 64 pixels wide map.
    const int dx = Province(kEastmark).GetTemplate()->GetCentre().x - Province(kWestmark).GetTemplate()->GetCentre().x;
    // More than half the width apart, the two provinces are closer over the seam. With dx at 60,
    // say, the way over the seam is 64 - 60 = 4 pixels, and the estimate is the root of 16 times
    // 1250, which is 5000. Without this assertion the direct distance could be the shorter one and
    // the test would prove nothing.
    ASSERT_GT(dx, 32);
    EXPECT_EQ(EstimatePathCost(Province(kWestmark), Province(kEastmark)),
              static_cast<int>(IntegerSquareRoot(static_cast<std::int64_t>(64 - dx) * (64 - dx)) * 1250));
    EXPECT_EQ(EstimatePathCost(Province(kWestmark), Province(kWestmark)), 0);
}

TEST_F(PathFindTest, AStraitUnderAnEnemyFleetIsClosed)
{
    CArmy army;
    Place(army, kGer, kNorthcape);
    EXPECT_EQ(Path(CPathFind(), army, kNorthcape, kIsle), std::vector<int>{kIsle});

    CNavy fleet;
    Place(fleet, kFra, kNarrows);
    const CAdjacency& strait =
        Province(kNorthcape).GetTemplate()->GetAdjacency(Province(kNorthcape).GetTemplate()->GetAdjacencyIndex(kIsle));
    // The fleet already lies in the strait here. Its presence alone closes nothing until the two
    // owners are at war.
    EXPECT_FALSE(IsCrossingBlocked(&army, strait)) << "not at war";
    DeclareWar(kGer, kFra);
    EXPECT_TRUE(IsCrossingBlocked(&army, strait));
    // With no unit given, the same strait counts as open although the enemy fleet is still there.
    EXPECT_FALSE(IsCrossingBlocked(nullptr, strait));
    Path(CPathFind(), army, kNorthcape, kIsle, false);
    // A retreating fleet stops holding the strait, though it has not moved and the war goes on.
    fleet.SetRetreating(true);
    EXPECT_FALSE(IsCrossingBlocked(&army, strait));
}

TEST_F(PathFindTest, AFleetEntersAndLeavesAPortOnlyThroughItsSeaZone)
{
    // These two facts make the case: the Narrows touch the Isle, but the Isle's port opens on the
    // Open Sea. A fleet must therefore take two steps where the map would allow one, in both
    // directions.
    ASSERT_EQ(Province(kIsle).GetTemplate()->GetNavalBaseSeaZone(), kOpenSea);
    ASSERT_TRUE(Province(kNarrows).GetTemplate()->IsAdjacentTo(kIsle));
    CNavy fleet;
    Place(fleet, kGer, kNarrows);
    EXPECT_EQ(Path(CPathFind(), fleet, kNarrows, kIsle), (std::vector<int>{kOpenSea, kIsle}));
    EXPECT_EQ(Path(CPathFind(), fleet, kIsle, kNarrows), (std::vector<int>{kOpenSea, kNarrows}));
    // An air group flies straight.
    CAir air;
    Place(air, kGer, kNarrows);
    EXPECT_EQ(Path(CPathFind(), air, kNarrows, kIsle), std::vector<int>{kIsle});
}

// Refuses one step by cost or by the pass test.
class CRefusingPathFind : public CPathFind
{
public:
    // The refusal works one way only, from the first id to the second, and leaves the step back
    // open.
    CRefusingPathFind(int from, int to, bool byCost) : m_from(from), m_to(to), m_byCost(byCost) {}

    // The index counts within the adjacencies of the province being left, so the neighbour's id
    // has to be looked up there before it can be compared.
    int GetStepCost(const CProvince& from, int index, const CMap& map, const CUnit& unit) const override
    {
        return m_byCost && IsRefused(from.GetId(), from.GetTemplate()->GetAdjacency(index).province)
                   ? -1
                   : CPathFind::GetStepCost(from, index, map, unit);
    }

    // When the refusal is by cost, this test lets the step through to the base rules, so that each
    // test run shows the effect of one kind of refusal alone.
    bool CanPass(const CUnit& unit, const CProvince& goal, const CProvince& current, const CProvince& neighbour,
                 const CAdjacency& adjacency) const override
    {
        return (m_byCost || !IsRefused(current.GetId(), neighbour.GetId())) &&
               CPathFind::CanPass(unit, goal, current, neighbour, adjacency);
    }

private:
    bool IsRefused(int from, int to) const { return from == m_from && to == m_to; }

    int m_from;
    int m_to;
    bool m_byCost;
};

TEST_F(PathFindTest, ANegativeCostClosesTheProvinceWhereAPassTestOnlyClosesTheStep)
{
    CAir air;
    Place(air, kGer, kWestmark);
    ASSERT_EQ(Path(CPathFind(), air, kWestmark, kNorthcape), std::vector<int>{kNorthcape});
    // The negative cost shuts Northcape itself: the search fails even though the next search shows
    // that a way round exists.
    Path(CRefusingPathFind(kWestmark, kNorthcape, true), air, kWestmark, kNorthcape, false);
    // Here only the direct step is refused, so Northcape is reached over one other province. The
    // test leaves open which one that is.
    const std::vector<int> around = Path(CRefusingPathFind(kWestmark, kNorthcape, false), air, kWestmark, kNorthcape);
    ASSERT_EQ(around.size(), 2u);
    EXPECT_EQ(around.back(), kNorthcape);
}

TEST_F(PathFindTest, MilitaryAccessLeadsIntoNoEnemyOfTheOwnerUnlessTheHostFightsItToo)
{
    SetHolders(kNorthcape, kIta, kIta);
    SetHolders(kHighcrag, kFra, kFra);
    Country(kGer).GetRelation(Tag(kIta))->SetMilitaryAccess(true);
    DeclareWar(kGer, kFra);
    CArmy army;
    Place(army, kGer, kNorthcape);
    CPathFind plain;
    const CAdjacency& step =
        Province(kNorthcape).GetTemplate()->GetAdjacency(Province(kNorthcape).GetTemplate()->GetAdjacencyIndex(kHighcrag));
    // Germany is at war with France, but Italy, which holds the province the army stands in, is
    // not. The attack out of Italian land is refused until Italy joins the war below.
    EXPECT_FALSE(plain.CanPass(army, Province(kHighcrag), Province(kNorthcape), Province(kHighcrag), step));
    DeclareWar(kIta, kFra);
    EXPECT_TRUE(plain.CanPass(army, Province(kHighcrag), Province(kNorthcape), Province(kHighcrag), step));
    // A shattered army attacks nowhere.
    army.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(1));
    EXPECT_FALSE(plain.CanPass(army, Province(kHighcrag), Province(kNorthcape), Province(kHighcrag), step));
}

TEST_F(PathFindTest, EnemyProvincesCostMoreAndMoreStillWhereUnitsAreSeen)
{
    CArmy army;
    Place(army, kGer, kRiverbend);
    SetHolders(kMidfield, kFra, kFra);
    const int index = Province(kRiverbend).GetTemplate()->GetAdjacencyIndex(kMidfield);
    const int base = Province(kRiverbend).GetTemplate()->GetAdjacency(index).crossingCost;
    CPathFind plain;
    // Midfield is already French here, but at peace a foreign holder adds nothing to the cost.
    EXPECT_EQ(plain.GetStepCost(Province(kRiverbend), index, *GetMap(), army), base);
    DeclareWar(kGer, kFra);
    // War adds a tenth, multiplied before dividing because the costs are whole numbers: a base of
    // 15 gives 16500 / 1000 = 16.
    EXPECT_EQ(plain.GetStepCost(Province(kRiverbend), index, *GetMap(), army), base * 1100 / 1000);
    CArmy defender;
    Place(defender, kFra, kMidfield);
    // The defender counts because Germany has intel on the province. The doubling replaces the
    // tenth and is not added to it: a base of 1000 goes to 1100 and then to 2000.
    Province(kMidfield).SetIntelLevel(Tag(kGer), 2);
    EXPECT_EQ(plain.GetStepCost(Province(kRiverbend), index, *GetMap(), army), base * 2);
}

TEST_F(PathFindTest, SafeSearchesKeepOutOfStrongerEnemies)
{
    DeclareWar(kGer, kFra);
    CNavy fleet;
    Place(fleet, kGer, kNarrows);
    CNavy enemy;
    Place(enemy, kFra, kOpenSea);
    // Both fleets were placed alike, so the extra sub-unit makes the enemy the stronger one.
    AddSubUnits(enemy, 1);
    // The Open Sea is the only way to Highcrag, and its own goal passes.
    EXPECT_EQ(Path(CSafePathFind(), fleet, kNarrows, kOpenSea), std::vector<int>{kOpenSea});
    Path(CSafePathFind(), fleet, kNarrows, kHighcrag, false);
    Path(CVerySafePathFind(), fleet, kNarrows, kHighcrag, false);
    EXPECT_EQ(Path(CPathFind(), fleet, kNarrows, kHighcrag), (std::vector<int>{kOpenSea, kHighcrag}));

    CArmy army;
    Place(army, kGer, kRiverbend);
    SetHolders(kMidfield, kFra, kFra);
    // Midfield is enemy land but no enemy unit was placed there, so the safe search still goes in.
    EXPECT_EQ(Path(CSafePathFind(), army, kRiverbend, kMidfield), std::vector<int>{kMidfield});
    // Strategic moves never cross enemy land.
    const std::vector<int> redeployment = Path(CVerySafePathFind(), army, kRiverbend, kSandreach);
    EXPECT_EQ(redeployment, std::vector<int>{kSandreach});
}

TEST_F(PathFindTest, ConvoyRoutesCrossOnlyOpenSeaAndAvoidRecentAttacks)
{
    CList<int> path;
    ASSERT_TRUE(CPathFind::FindNearest(&Province(kWestmark), &Province(kSandreach), path));
    // Land may appear as the goal of a convoy route but not along the way.
    for (const int id : Ids(path))
        EXPECT_TRUE(id == kSandreach || !Province(id).IsLand()) << id;
    EXPECT_EQ(Ids(path).back(), kSandreach);
    path.RemoveAll();
    // Midfield's bay is enclosed water: no route leaves it.
    EXPECT_FALSE(CPathFind::FindNearest(&Province(kStillBay), &Province(kIsle), path));

    const CAdjacency& step =
        Province(kOpenSea).GetTemplate()->GetAdjacency(Province(kOpenSea).GetTemplate()->GetAdjacencyIndex(kIsle));
    EXPECT_EQ(GetConvoyStepCost(Province(kOpenSea), step), step.crossingCost);
    Province(kOpenSea).SetLastConvoyAttack(CKovDate(1935, 12, 28));
    // On 1 January 1936 an attack of 28 December is four days old and makes the step five times as
    // dear. One day older, and the cost is back to normal.
    EXPECT_EQ(GetConvoyStepCost(Province(kOpenSea), step), step.crossingCost * 5);
    Province(kOpenSea).SetLastConvoyAttack(CKovDate(1935, 12, 27));
    EXPECT_EQ(GetConvoyStepCost(Province(kOpenSea), step), step.crossingCost);
}

TEST_F(PathFindTest, CountrySearchesAvoidTheEnemyAndStayOnLand)
{
    CList<int> path;
    EXPECT_TRUE(CPathFind::FindPathAvoiding(Tag(kGer), &Province(kRiverbend), &Province(kSandreach), path));
    EXPECT_EQ(Ids(path), std::vector<int>{kSandreach});
    path.RemoveAll();
    SetHolders(kSandreach, kFra, kFra);
    DeclareWar(kGer, kFra);
    // Once France holds Sandreach and is at war with Germany, the same search that took one step
    // above fails and leaves the path empty.
    EXPECT_FALSE(CPathFind::FindPathAvoiding(Tag(kGer), &Province(kRiverbend), &Province(kSandreach), path));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(CPathFind::FindPathWithLimits(Tag(kGer), &Province(kRiverbend), &Province(kMidfield), path));
    EXPECT_EQ(Ids(path), std::vector<int>{kMidfield});
}

} // namespace

namespace {

// Provinces of the sample world (game/map).
constexpr int kKent = 2;
constexpr int kLille = 37;
constexpr int kDoverStrait = 364;

// Repeats the strait rule on the sample game's own map, with a new game started for each test.
class SamplePathFindTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        m_game.StartNewGame();
    }

    CProvince* Province(int id) const { return m_game.GetState().GetProvince(id); }

    CHeadlessGame m_game;
    // Set on the relations in both directions to put the two countries at war. As a member it
    // outlives the test body that points to it.
    CWar m_war;
};

TEST_F(SamplePathFindTest, AnArmyCrossesTheDoverStraitInOneStepUnlessAnEnemyFleetHoldsIt)
{
    const CCountryTag england = LookupCountryTag("ENG");
    const CCountryTag germany = LookupCountryTag("GER");
    CArmy army;
    army.SetOwner(england);
    army.SetLocation(Province(kKent));
    CList<int> path;
    ASSERT_TRUE(CPathFind::FindPath(CPathFind(), &army, Province(kKent), Province(kLille), path));
    EXPECT_EQ(Ids(path), std::vector<int>{kLille});

    // The war is set on each side's relation by hand, since neither line touches the other
    // country's.
    england.GetCountry()->GetRelation(germany)->SetWar(&m_war);
    germany.GetCountry()->GetRelation(england)->SetWar(&m_war);
    CNavy fleet;
    fleet.SetOwner(germany);
    AddSubUnits(fleet, 1);
    fleet.SetLocation(Province(kDoverStrait));
    path.RemoveAll();
    CPathFind::FindPath(CPathFind(), &army, Province(kKent), Province(kLille), path);
    // A longer way round would be a right answer too, so the search's result is ignored and only a
    // first step straight to Lille fails. The empty check comes first, so the head is read only
    // where there is one.
    EXPECT_TRUE(path.IsEmpty() || path.GetHeadData() != kLille) << Ids(path).size();
}

} // namespace
