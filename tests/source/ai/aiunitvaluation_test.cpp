/*
 * Pins down the numbers a unit agent bases its decisions on: how well a unit suits a task, what a
 * province is worth, how many divisions an area asks for and how bold each stance is. Most tests
 * arrange provinces, holders, threat and units through the fixture, then question an agent whose
 * lists or attached unit they set up themselves. They often change one input between two calls on
 * the same agent, so the expected values also show that the answer follows the present state of
 * the world. The area worth need and the stance tables are free functions and are tested without
 * an agent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/economy/faction.h"
#include "source/map/area.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

// Any level other than a division's would make Make build a headquarters; the usable division
// count below relies on that difference.
constexpr int kCorpsLevel = 3;

class AIUnitValuationTest : public CAIUnitWorldTest
{
protected:
    // Level 1 is enough for a province to count in these tests, while level 0 brings its worth and
    // its value down to zero.
    void SetRoads(int id, int level) { Province(id).SetBuildingLevel(Building("roads"), CFixedPoint(level), true); }

    // Outlives the countries, which keep a link to it.
    CFaction m_faction{nullptr};
};

TEST_F(AIUnitValuationTest, GarrisonAndInvasionSuitabilityFollowTheSubUnitTypes)
{
    // The units are only passed in, never attached, so one agent can score them all.
    CTestUnitAgent& agent = Agent();
    EXPECT_FLOAT_EQ(agent.GetGarrisonSuitability(Make(kGer, kWestmark, {"militia_brigade"})), 95.0f);
    EXPECT_FLOAT_EQ(
        agent.GetGarrisonSuitability(Make(kGer, kWestmark, {"garrison_brigade", "garrison_brigade", "garrison_brigade"})),
        80.0f);
    // More brigades do not mean a better garrison: three score 80, seven only 1, which is still
    // above the 0 of a unit without sub-units.
    const std::vector<const char*> seven(7, "garrison_brigade");
    EXPECT_FLOAT_EQ(agent.GetGarrisonSuitability(Make(kGer, kWestmark, seven)), 1.0f);
    EXPECT_FLOAT_EQ(agent.GetGarrisonSuitability(Make(kGer, kWestmark, {})), 0.0f);

    EXPECT_FLOAT_EQ(agent.GetInvasionSuitability(Make(kGer, kWestmark, {"marine_brigade"})), 25.0f);
    // An armoured brigade weighs 30: (22 - 30) x 1 points pull the score
    // below zero.
    EXPECT_LT(agent.GetInvasionSuitability(Make(kGer, kWestmark, {"armor_brigade"})), 0.0f);
    // The fixture's marine brigade has a maximum strength of 3, so 1.5 is half of it and the 25 of
    // the full brigade becomes 12.5.
    CArmy& halfMarine = Make(kGer, kWestmark, {"marine_brigade"});
    halfMarine.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(1.5f));
    EXPECT_FLOAT_EQ(agent.GetInvasionSuitability(halfMarine), 12.5f);
}

// A province of one victory point next to two countries threatening with
// 150 and 250 gets 2 + (400 / 2) / 20 on top of its worth of 2 + 10.
TEST_F(AIUnitValuationTest, TheValueAddsTheThreatOfTheNeighboursToTheWorth)
{
    int province = 0;
    std::vector<int> neighbours;
    // The loop ends as soon as a province is found, before the list is filled again, so neighbours
    // still belongs to the chosen province afterwards.
    for (int id = kWestmark; id <= kSandreach && province == 0; ++id) {
        neighbours = LandNeighbours(id);
        if (neighbours.size() >= 2)
            province = id;
    }
    // Stops here when no province has two land neighbours, since the next lines index the first
    // two.
    ASSERT_NE(province, 0);
    SetHolders(neighbours[0], kFra, kFra);
    SetHolders(neighbours[1], kIta, kIta);
    CAIStrategy& strategy = Country(kGer).GetStrategy();
    strategy.AddThreat(Tag(kFra), 150);
    strategy.AddThreat(Tag(kIta), 250);
    Province(province).SetVictoryPoints(1);
    CTestUnitAgent& agent = Agent();

    // Infrastructure of 0.2 counts, below it nothing does.
    SetRoads(province, 0);
    EXPECT_FLOAT_EQ(agent.GetProvinceWorth(Province(province), true), 0.0f);
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 0.0f);
    SetRoads(province, 1);
    EXPECT_FLOAT_EQ(agent.GetProvinceWorth(Province(province), true), 12.0f);
    // The worth of 12 plus 2 + 200 / 20 = 12 for the threat.
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 24.0f);

    // Without victory points a hostile neighbour makes it worthless.
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    // War alone changes nothing while the victory point is there, so the zero below comes from
    // losing the point beside an enemy.
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 24.0f);
    Province(province).SetVictoryPoints(0);
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 0.0f);
}

// Forts add three times their level to the worth, held or not, against a
// neighbour not friendly and threatening with 100 or more; without forts
// or without such a neighbour they add nothing.
TEST_F(AIUnitValuationTest, FortsCountOnlyAgainstAThreateningNeighbour)
{
    const int province = kWestmark;
    const std::vector<int> neighbours = LandNeighbours(province);
    ASSERT_FALSE(neighbours.empty());
    SetHolders(neighbours[0], kFra, kFra);
    // Without roads the worth would be zero with and without forts, and the difference would show
    // nothing.
    SetRoads(province, 1);
    CTestUnitAgent& agent = Agent();
    // The threat of 99 lies just under the limit of 100 and must add nothing, even with forts of
    // level 2.
    const struct
    {
        int threat;
        int forts;
        float term;
    } cases[] = {{0, 0, 0.0f}, {0, 2, 0.0f}, {99, 2, 0.0f}, {150, 0, 0.0f}, {150, 1, 3.0f}, {150, 2, 6.0f}};
    int threat = 0;
    for (const auto& item : cases) {
        // AddThreat adds to what is there, so each case passes only the step from the last one:
        // going from 99 to 150 adds 51.
        Country(kGer).GetStrategy().AddThreat(Tag(kFra), item.threat - threat);
        threat = item.threat;
        for (const bool holding : {true, false}) {
            // Each pass measures the worth without forts first and subtracts it, which leaves the
            // forts' term alone: level 2 gives 3 x 2 = 6.
            Province(province).SetBuildingLevel(Building("fort"), CFixedPoint(0), true);
            const float without = agent.GetProvinceWorth(Province(province), holding);
            Province(province).SetBuildingLevel(Building("fort"), CFixedPoint(item.forts), true);
            EXPECT_FLOAT_EQ(agent.GetProvinceWorth(Province(province), holding) - without, item.term)
                << item.threat << " " << item.forts << " " << holding;
        }
    }
}

// France counts a Belgian neighbour as a threat of 4000 while Germany holds
// land in another camp: 1 + 4000 / 20 = 201 on the worth of 12. In one camp
// with Germany, or once Germany holds nothing, Belgium's threat of 150
// counts as any other: 1 + 150 / 20.
TEST_F(AIUnitValuationTest, FranceGuardsBelgiumWhileGermanyHoldsLandInAnotherCamp)
{
    // Germany starts out holding everything; after this it holds just the one province it is given
    // below.
    GiveAllLandTo(kFra);
    const int province = kWestmark;
    const std::vector<int> neighbours = LandNeighbours(province);
    ASSERT_FALSE(neighbours.empty());
    int german = 0;
    // Germany's province must not touch the tested one, or Germany would itself be a neighbour and
    // could change the sum.
    for (int id = kWestmark; id <= kSandreach && german == 0; ++id) {
        if (id != province && std::find(neighbours.begin(), neighbours.end(), id) == neighbours.end())
            german = id;
    }
    ASSERT_NE(german, 0);
    SetHolders(neighbours[0], kBel, kBel);
    SetHolders(german, kGer, kGer);
    // France is not in this faction yet, which puts the two countries in different camps.
    Country(kGer).JoinFaction(&m_faction);
    Province(province).SetVictoryPoints(1);
    SetRoads(province, 1);
    // The agent takes its country from the AI it is made with, so France's AI has to be in place
    // before Agent is called.
    m_ai = std::make_unique<CKovAI>("FRA", kFra);
    Country(kFra).GetStrategy().AddThreat(Tag(kBel), 150);
    CTestUnitAgent& agent = Agent();
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 213.0f);

    Country(kFra).JoinFaction(&m_faction);
    // With the special case off, 12 + 1 + 150 / 20 = 20.5.
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 20.5f) << "one camp";
    Country(kFra).JoinFaction(GetNullFaction());
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 213.0f);

    // The camps still differ here, so only the loss of Germany's last province can end the special
    // case.
    SetHolders(german, kFra, kFra);
    EXPECT_FLOAT_EQ(agent.GetProvinceValue(Province(province)), 20.5f) << "Germany holds nothing";
}

// Worths of 1.5 and 2.5 over four provinces lie on either side of the step from no division to
// one. Over 40 provinces a worth of 100 asks for 5, but three times that worth asks for 10 and not
// 15, which shows a cap at work.
TEST_F(AIUnitValuationTest, TheWorthOfAnOwnAreaAsksForDivisionsWithinItsCaps)
{
    struct Case
    {
        float worth;
        int provinces;
        bool isolated;
        int need;
    };
    const Case cases[] = {
        {12.0f, 2, true, 1}, {100.0f, 40, false, 5}, {1.5f, 4, false, 0}, {2.5f, 4, false, 1},
        {50.0f, 10, false, 2}, {300.0f, 40, false, 10}, {0.0f, 1, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAreaWorthNeed(c.worth, c.provinces, c.isolated), c.need) << c.worth << " " << c.provinces;
}

// Five objectives in an area need five divisions; at war, away from the
// front, the relaxed need is halved, but one objective still needs one.
TEST_F(AIUnitValuationTest, ObjectivesSetTheAreaNeedAndRelaxedHalvesItAtWarOffTheFront)
{
    const std::vector<int> ids = {kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland};
    COwnerArea& area = MakeArea(ids);
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    CTestUnitAgent& agent = Agent();
    // The agent finds the objectives through the plan of the unit attached to it, so the corps
    // must be attached before the need is asked for.
    ASSERT_TRUE(agent.AttachUnit(&corps));
    CUnitPlan& plan = corps.GetPlan();
    plan.SetOpsArea(Ids({kWestmark, kNorthcape, kHighcrag, kStonepeak, kLakeland}));
    for (int id : ids)
        plan.ToggleObjective(id);

    // Passed to each call by reference and never reset; the check at the end shows that none of
    // them added to it.
    float strength = 0.0f;
    CList<const COwnerArea*> visited;
    EXPECT_EQ(agent.GetAreaNeed(area, strength, visited, true), 5);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    // Half of five is rounded down to 2. The calls around it each lift one condition, peace, not
    // relaxed or at the front, and get the full 5.
    EXPECT_EQ(agent.GetAreaNeed(area, strength, visited, true), 2);
    EXPECT_EQ(agent.GetAreaNeed(area, strength, visited, false), 5);
    agent.m_atFront = true;
    EXPECT_EQ(agent.GetAreaNeed(area, strength, visited, true), 5);

    agent.m_atFront = false;
    // The list is emptied first, so that a single toggle leaves exactly one objective. Its half
    // would round down to 0, but the need stays at 1.
    plan.SetObjectives(CList<CObjective>());
    plan.ToggleObjective(kWestmark);
    EXPECT_EQ(agent.GetAreaNeed(area, strength, visited, true), 1);
    EXPECT_EQ(strength, 0.0f);
    agent.DetachUnit(&corps);
}

TEST_F(AIUnitValuationTest, UsableDivisionsAndFleetTargetsAreCounted)
{
    CTestUnitAgent& agent = Agent();
    CArmy& full = Make(kGer, kWestmark, {"infantry_brigade"});
    CArmy& weak = Make(kGer, kWestmark, {"infantry_brigade"});
    // One of three points of strength is too weak to count unless the flags below allow it.
    weak.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint(1));
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    // The list is filled directly, without attaching the units to the agent.
    for (CUnit* unit : std::vector<CUnit*>{&full, &weak, &corps})
        agent.m_landUnits.AddTail(unit);
    float strength = 0.0f;
    // With both flags off the weak division and the corps drop out, and strength receives the
    // combat value of the full division only. With both on, all three count.
    EXPECT_EQ(agent.CountUsableDivisions(strength, false, false), 1);
    EXPECT_FLOAT_EQ(strength, full.GetCombatValue().Get());
    EXPECT_EQ(agent.CountUsableDivisions(strength, true, true), 3);

    // The target list holds ids, and the count is of ships and not of fleets: one fleet of two
    // destroyers gives 2, and the empty id adds nothing.
    CNavy& fleet = Make<CNavy>(kFra, kOpenSea, {"destroyer", "destroyer"}, 5);
    agent.m_fleetTargets.AddTail(fleet.GetID());
    agent.m_fleetTargets.AddTail(CID());
    EXPECT_EQ(agent.CountFleetTargetShips(), 2);
}

// The attack ratio falls from 3.0 for defending to 1.5 for attacking and 1.1 for the blitz. The
// values are fixed here, so a deliberate change to the tables has to be made in this test as well.
TEST_F(AIUnitValuationTest, StanceTablesDefendCautiouslyAndBlitzBoldly)
{
    EXPECT_FLOAT_EQ(GetStanceAttackRatio(CUnitPlan::kStanceDefend), 3.0f);
    EXPECT_FLOAT_EQ(GetStanceAttackRatio(CUnitPlan::kStanceBlitz), 1.1f);
    EXPECT_FLOAT_EQ(GetStanceAttackRatio(CUnitPlan::kStanceAttack), 1.5f);
    EXPECT_FLOAT_EQ(GetStanceSecondRatio(CUnitPlan::kStancePrepare), 4.0f);
    EXPECT_FLOAT_EQ(GetStanceOrganisationNeeded(CUnitPlan::kStanceDefend), 0.7f);
    EXPECT_FLOAT_EQ(GetStanceStrengthNeeded(CUnitPlan::kStanceBlitz), 0.5f);
}

} // namespace
