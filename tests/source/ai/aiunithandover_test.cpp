#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "source/ai/unitplan.h"
#include "source/country/country.h"
#include "source/map/area.h"
#include "source/map/areaborder.h"
#include "source/map/terrain.h"
#include "source/map/theatre.h"
#include "tests/source/ai/aiunitworld.h"

namespace
{

constexpr int kArmyLevel = 2;
constexpr int kCorpsLevel = 3;

class AIUnitHandOverTest : public CAIUnitWorldTest
{
protected:
    void SetUp() override
    {
        CAIUnitWorldTest::SetUp();
        WriteGameFile("units/slow.txt", kSlowType);
        GetSubUnitDataBase().Reset();
        LoadSubUnitDatabase();
        ReloadCountries();
    }

    void TearDown() override
    {
        if (m_giver != nullptr)
            m_giver->DetachUnit(m_giverArmy);
        m_taker.reset();
        m_theatre.reset();
        CAIUnitWorldTest::TearDown();
    }

    // A German theatre of the provinces, which the agent heads.
    void GiveTheatre(CTestUnitAgent& agent, const std::vector<int>& ids)
    {
        m_theatre = std::make_unique<CTheatre>(Tag(kGer));
        m_theatre->AssignNewID();
        for (int id : ids) {
            m_theatre->AddProvince(&Province(id));
            Province(id).SetTheatre(m_theatre->GetID());
        }
        agent.m_theatreId = m_theatre->GetID();
    }

    // The agent that gives divisions away: it holds an army in Westmark and
    // heads a theatre of the provinces.
    CTestUnitAgent& Giver(const std::vector<int>& theatre)
    {
        m_giver = &Agent();
        m_giverArmy = &Make(kGer, kWestmark, {}, kArmyLevel);
        EXPECT_TRUE(m_giver->AttachUnit(m_giverArmy));
        GiveTheatre(*m_giver, theatre);
        return *m_giver;
    }

    // A division of the giver's land units.
    CArmy& Division(int province, const std::vector<const char*>& types)
    {
        CArmy& division = Make(kGer, province, types);
        m_giver->m_landUnits.AddTail(&division);
        return division;
    }

    // The taking theatre, its front running through the front provinces and
    // its areas those of its provinces.
    const CTheatre& Taker(const std::vector<int>& front, const std::vector<int>& provinces = {})
    {
        m_taker = std::make_unique<CTheatre>(Tag(kGer));
        m_taker->AssignNewID();
        auto* border = new CAreaBorder();
        for (int id : front)
            border->AddTail(&Province(id));
        m_taker->AddFront(border, false);
        for (int id : provinces)
            m_taker->AddProvince(&Province(id));
        m_taker->RebuildAreas();
        return *m_taker;
    }

    std::vector<CUnit*> Pick(int count, const std::vector<int>& wanted, bool behind, const CTheatre& taker,
                             float factor = 1.0f) const
    {
        std::vector<CUnit*> chosen;
        const CList<CUnit*> picked = m_giver->PickDivisionsToHandOver(count, wanted, behind, taker, factor);
        for (const auto* node = picked.GetHead(); node; node = node->next)
            chosen.push_back(node->value);
        return chosen;
    }

    // Up to count land provinces other than those excluded and not next to
    // the one kept apart.
    std::vector<int> FindProvincesApartFrom(const std::vector<int>& excluded, int apart, std::size_t count)
    {
        const std::vector<int> near = LandNeighbours(apart);
        std::vector<int> found;
        for (int id = kWestmark; id <= kSandreach && found.size() < count; ++id) {
            if (std::find(excluded.begin(), excluded.end(), id) == excluded.end() &&
                std::find(near.begin(), near.end(), id) == near.end())
                found.push_back(id);
        }
        return found;
    }

    float Apart(int from, int to) { return Province(from).GetDistanceTo(Province(to)).Get(); }

    std::unique_ptr<CTheatre> m_theatre;
    std::unique_ptr<CTheatre> m_taker;
    CTestUnitAgent* m_giver = nullptr;
    CArmy* m_giverArmy = nullptr;

private:
    static constexpr const char* kSlowType =
        "siege_brigade = { type = land max_strength = 3 default_organisation = 30 softness = 1 combat_width = 1 "
        "maximum_speed = 1.9 transport_weight = 10 soft_attack = 2 }\n";
};

TEST_F(AIUnitHandOverTest, ADivisionLeavesOnlyWhenEnoughIdleDivisionsFaceTheHostileArmies)
{
    CTestUnitAgent& agent = Agent();
    CArmy& leaving = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(agent.MayLeave(leaving, nullptr)) << "no hostile neighbour";

    const int neighbour = FirstLandNeighbour(kWestmark);
    SetHolders(neighbour, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    EXPECT_FALSE(agent.MayLeave(leaving, nullptr)) << "nobody stays";
    CArmy& first = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(agent.MayLeave(leaving, nullptr)) << "a hostile neighbour without armies";

    Make(kFra, neighbour, {"infantry_brigade"});
    Make(kFra, neighbour, {"infantry_brigade"});
    EXPECT_FALSE(agent.MayLeave(leaving, nullptr));
    CArmy& second = Make(kGer, kWestmark, {"infantry_brigade"});
    EXPECT_TRUE(agent.MayLeave(leaving, nullptr));

    // One that leaves too, or that is on its way elsewhere, does not stay.
    CList<CUnit*> alsoLeaving;
    alsoLeaving.AddTail(&second);
    EXPECT_FALSE(agent.MayLeave(leaving, &alsoLeaving));
    m_ai->MoveUnit(first, FirstLandNeighbour(kWestmark), 1, false, false);
    EXPECT_FALSE(agent.MayLeave(leaving, nullptr));
}

// Three enemy brigades in a small lost area call for six; two are on their
// way, so divisions from farther away are sent until four more go. An area
// of four provinces is no small one: nothing is sent while it has four.
TEST_F(AIUnitHandOverTest, ALostSmallAreaDrawsTwiceTheEnemyBrigades)
{
    CTestUnitAgent& agent = Agent();
    const int lost = kWestmark;
    const int neighbour = FirstLandNeighbour(lost);
    GiveTheatre(agent, {neighbour});
    const COwnerArea* alone = &MakeArea({lost});
    int far = 0;
    ForEachNeighbour(Province(neighbour), true, [&](const CProvince& next) {
        if (far == 0 && next.IsLand() && next.GetId() != lost && !next.IsAdjacentToArea(alone))
            far = next.GetId();
    });
    ASSERT_NE(far, 0);
    const std::vector<int> others = FindProvincesApartFrom({lost, neighbour, far}, far, 3);
    ASSERT_EQ(others.size(), 3u);
    for (int id : {lost, others[0], others[1], others[2]})
        SetHolders(id, kGer, kFra);
    COwnerArea& area = MakeArea({lost, others[0], others[1], others[2]});
    COwnerArea& home = MakeArea({neighbour, far});
    home.ComputeNeighbours();
    area.ComputeNeighbours();
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    Make(kFra, lost, {"infantry_brigade", "infantry_brigade", "infantry_brigade"});

    CArmy& onTheWay = Make(kGer, neighbour, {"infantry_brigade", "infantry_brigade"});
    m_ai->MoveUnit(onTheWay, lost, 1, false, false);
    agent.m_landUnits.AddTail(&onTheWay);
    std::vector<CArmy*> divisions;
    for (int division = 0; division < 3; ++division) {
        divisions.push_back(&Make(kGer, far, {"infantry_brigade", "infantry_brigade", "infantry_brigade"}));
        agent.m_landUnits.AddTail(divisions.back());
    }

    agent.OnProvinceControllerChanged(&Country(kGer), &Province(lost));
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[0]), 0) << "an area of four";
    LeaveFormerArea(Province(others.back()));
    // Another country's loss is not the agent's business.
    agent.OnProvinceControllerChanged(&Country(kFra), &Province(lost));
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[0]), 0);
    agent.OnProvinceControllerChanged(&Country(kGer), &Province(lost));
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[0]), lost);
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[1]), lost);
    EXPECT_EQ(m_ai->GetRecordedDestination(*divisions[2]), 0);
}

// Once every division of a corps is chosen, the corps goes whole in their
// place; while one of them stays, the chosen divisions go alone.
TEST_F(AIUnitHandOverTest, AFullyChosenCorpsIsHandedOverWhole)
{
    CTestUnitAgent& agent = Agent();
    CArmy& army = Make(kGer, kWestmark, {}, kArmyLevel);
    ASSERT_TRUE(agent.AttachUnit(&army));
    GiveTheatre(agent, {kWestmark});
    CArmy& corps = Make(kGer, kWestmark, {}, kCorpsLevel);
    corps.AttachChild(army);
    std::vector<CArmy*> divisions;
    for (int division = 0; division < 2; ++division) {
        divisions.push_back(&Make(kGer, kWestmark, {"infantry_brigade"}));
        divisions.back()->AttachChild(corps);
        agent.m_landUnits.AddTail(divisions.back());
    }
    const CTheatre& taker = Taker({kWestmark});
    const std::vector<int> wanted = CountsByType({{"infantry_brigade", 2}});

    const CList<CUnit*> one = agent.PickDivisionsToHandOver(1, wanted, false, taker, 1.0f);
    ASSERT_EQ(one.GetSize(), 1);
    EXPECT_EQ(one.GetHeadData(), divisions[0]);
    const CList<CUnit*> both = agent.PickDivisionsToHandOver(2, wanted, false, taker, 1.0f);
    ASSERT_EQ(both.GetSize(), 1);
    EXPECT_EQ(both.GetHeadData(), &corps);
    agent.DetachUnit(&army);
}

// A corps chosen for its own brigade and then for all its divisions goes
// once.
TEST_F(AIUnitHandOverTest, ACorpsChosenItselfAndThroughItsDivisionsGoesOnce)
{
    CTestUnitAgent& agent = Agent();
    CArmy& army = Make(kGer, kWestmark, {}, kArmyLevel);
    ASSERT_TRUE(agent.AttachUnit(&army));
    GiveTheatre(agent, {kWestmark});
    CArmy& corps = Make(kGer, kWestmark, {"infantry_brigade"}, kCorpsLevel);
    corps.AttachChild(army);
    agent.m_landUnits.AddTail(&corps);
    for (int division = 0; division < 2; ++division) {
        CArmy& unit = Make(kGer, kWestmark, {"infantry_brigade"});
        unit.AttachChild(corps);
        agent.m_landUnits.AddTail(&unit);
    }
    const CList<CUnit*> chosen = agent.PickDivisionsToHandOver(
        3, CountsByType({{"infantry_brigade", 3}}), false, Taker({kWestmark}), 1.0f);
    ASSERT_EQ(chosen.GetSize(), 1);
    EXPECT_EQ(chosen.GetHeadData(), &corps);
    agent.DetachUnit(&army);
}

// The giver's one area needs a division for each objective of its plan
// there; divided by the factor, rounded, and at least one while it needs any.
struct CAreaNeedCase
{
    int objectives;
    int divisions;
    float factor;
    int handedOver;
};

class AIUnitAreaNeedTest : public AIUnitHandOverTest, public ::testing::WithParamInterface<CAreaNeedCase>
{
};

TEST_P(AIUnitAreaNeedTest, AnAreaKeepsItsDivisionsWhileItNeedsAsManyAsItHas)
{
    const CAreaNeedCase& given = GetParam();
    CTestUnitAgent& giver = Giver({kWestmark, kNorthcape, kHighcrag});
    COwnerArea& area = MakeArea({kWestmark, kNorthcape, kHighcrag});
    m_theatre->RebuildAreas();
    // The divisions stand on the taker's front, which takes Northcape.
    const CTheatre& taker = Taker({kNorthcape});
    for (int id : {kWestmark, kHighcrag}) {
        if (m_giverArmy->GetPlan().GetObjectives().GetSize() < given.objectives)
            m_giverArmy->GetPlan().ToggleObjective(id);
    }
    float strength = 0.0f;
    CList<const COwnerArea*> visited;
    ASSERT_EQ(giver.GetAreaNeed(area, strength, visited, true), given.objectives);
    for (int division = 0; division < given.divisions; ++division)
        Division(kNorthcape, {"infantry_brigade"});

    const std::vector<CUnit*> chosen =
        Pick(given.divisions, CountsByType({{"infantry_brigade", 9}}), false, taker, given.factor);
    EXPECT_EQ(static_cast<int>(chosen.size()), given.handedOver);
}

INSTANTIATE_TEST_SUITE_P(NeedAndHave, AIUnitAreaNeedTest,
                         ::testing::Values(CAreaNeedCase{0, 1, 1.0f, 1}, CAreaNeedCase{1, 1, 1.0f, 0},
                                           CAreaNeedCase{1, 2, 1.0f, 2}, CAreaNeedCase{2, 2, 1.0f, 0},
                                           CAreaNeedCase{2, 2, 2.0f, 2}, CAreaNeedCase{2, 2, 1.5f, 2},
                                           CAreaNeedCase{2, 2, 1.2f, 0},
                                           CAreaNeedCase{1, 1, 4.0f, 0}),
                         [](const ::testing::TestParamInfo<CAreaNeedCase>& info) {
                             return "Need" + std::to_string(info.param.objectives) + "Has" +
                                    std::to_string(info.param.divisions) + "Case" + std::to_string(info.index);
                         });

// Behind the front only divisions of a speed of 2 or more go; at the front
// any speed does.
TEST_F(AIUnitHandOverTest, BehindTheFrontASlowDivisionStays)
{
    Giver({kWestmark});
    CArmy& slow = Division(kWestmark, {"siege_brigade"});
    CArmy& speedTwo = Division(kWestmark, {"garrison_brigade"});
    ASSERT_LT(slow.GetStatistics().GetStatistic(kStatMaximumSpeed), CFixedPoint(2));
    ASSERT_EQ(speedTwo.GetStatistics().GetStatistic(kStatMaximumSpeed), CFixedPoint(2));
    const CTheatre& taker = Taker({kWestmark});
    const std::vector<int> wanted = CountsByType({{"siege_brigade", 2}, {"garrison_brigade", 2}});

    EXPECT_EQ(Pick(2, wanted, true, taker), std::vector<CUnit*>{&speedTwo});
    EXPECT_EQ(Pick(2, wanted, false, taker), (std::vector<CUnit*>{&slow, &speedTwo}));
}

// A division on its way into a province its country's enemy holds stays;
// one bound for an own province may go.
TEST_F(AIUnitHandOverTest, ADivisionMovingIntoAnEnemyProvinceStays)
{
    Giver({kWestmark});
    const std::vector<int> apart = FindProvincesApartFrom({kWestmark}, kWestmark, 2);
    ASSERT_EQ(apart.size(), 2u);
    const int enemy = apart[0];
    const int own = apart[1];
    SetHolders(enemy, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    CArmy& attacking = Division(kWestmark, {"infantry_brigade"});
    CArmy& moving = Division(kWestmark, {"infantry_brigade"});
    ASSERT_TRUE(m_ai->MoveUnit(attacking, enemy, 1, false, false));
    ASSERT_TRUE(m_ai->MoveUnit(moving, own, 1, false, false));

    EXPECT_EQ(Pick(2, CountsByType({{"infantry_brigade", 2}}), false, Taker({kWestmark})),
              std::vector<CUnit*>{&moving});
}

// Beside a hostile army a province keeps one idle division: of three there,
// two are chosen.
TEST_F(AIUnitHandOverTest, TheChosenLeaveEnoughDivisionsToFaceTheHostileArmies)
{
    Giver({kWestmark});
    const int neighbour = FirstLandNeighbour(kWestmark);
    SetHolders(neighbour, kFra, kFra);
    DeclareWar(kGer, kFra);
    Country(kGer).RebuildWarList();
    Make(kFra, neighbour, {"infantry_brigade"});
    CArmy& first = Division(kWestmark, {"infantry_brigade"});
    CArmy& second = Division(kWestmark, {"infantry_brigade"});
    Division(kWestmark, {"infantry_brigade"});

    EXPECT_EQ(Pick(3, CountsByType({{"infantry_brigade", 3}}), false, Taker({kWestmark})),
              (std::vector<CUnit*>{&first, &second}));
}

// How well the sub-units stand in for the wanted types decides, and a
// division is taken only while a type is wanted. Signals stand in for
// infantry too poorly to fill any of it.
TEST_F(AIUnitHandOverTest, TheDivisionsOfTheWantedTypesAreChosenWhileTheyAreWanted)
{
    Giver({kWestmark});
    CArmy& infantry = Division(kWestmark, {"infantry_brigade"});
    CArmy& signals = Division(kWestmark, {"signals_brigade"});
    CArmy& moreInfantry = Division(kWestmark, {"infantry_brigade"});
    const CTheatre& taker = Taker({kWestmark});
    const struct
    {
        std::vector<std::pair<const char*, int>> wanted;
        std::vector<CUnit*> chosen;
    } cases[] = {
        {{{"signals_brigade", 1}}, {&signals}},
        {{{"infantry_brigade", 1}}, {&infantry}},
        {{{"infantry_brigade", 2}}, {&infantry, &moreInfantry}},
        {{{"infantry_brigade", 3}}, {&infantry, &moreInfantry, &signals}},
        {{{"infantry_brigade", 1}, {"signals_brigade", 1}}, {&infantry, &signals}},
        {{}, {}},
    };
    for (const auto& given : cases) {
        EXPECT_EQ(Pick(3, CountsByType(given.wanted), false, taker), given.chosen)
            << given.wanted.size() << " types, first " << (given.wanted.empty() ? "none" : given.wanted[0].first);
    }
}

// Nearer the taker's front comes first; the farthest candidate is worth
// nothing to it.
TEST_F(AIUnitHandOverTest, TheDivisionsNearestTheTakersFrontComeFirst)
{
    Giver({kWestmark});
    const int near = FirstLandNeighbour(kWestmark);
    int far = near;
    for (int id = kWestmark; id <= kSandreach; ++id) {
        if (Province(id).IsLand() && Apart(kWestmark, id) > Apart(kWestmark, far))
            far = id;
    }
    ASSERT_LT(Apart(kWestmark, near), Apart(kWestmark, far));
    CArmy& nearby = Division(near, {"infantry_brigade"});
    Division(far, {"infantry_brigade"});
    CArmy& atTheFront = Division(kWestmark, {"infantry_brigade"});

    EXPECT_EQ(Pick(3, CountsByType({{"infantry_brigade", 3}}), false, Taker({kWestmark})),
              (std::vector<CUnit*>{&atTheFront, &nearby}));
}

// Each factor against a division that ties with another without it, all
// on the taker's front: a division of the parent that the first chosen came
// from, one in an area neither the taker's nor beside one, and mountain
// troops holding a mountain of the giver's area while not busy.
enum EScorePlace
{
    kTakersArea,
    kAwayFromTheTaker,
    kMountain,
};

struct CScoreCase
{
    const char* name;
    EScorePlace place;
    bool sameParent;
    bool inGiversArea;
    bool busy;
    bool otherFirst;
};

class AIUnitHandOverScoreTest : public AIUnitHandOverTest, public ::testing::WithParamInterface<CScoreCase>
{
};

TEST_P(AIUnitHandOverScoreTest, TheFactorsOfTheScoreOrderTheChoice)
{
    const CScoreCase& given = GetParam();
    CTestUnitAgent& giver = Giver({kHighcrag});
    ASSERT_TRUE(Province(kHighcrag).GetTerrain()->IsMountain());
    MakeArea({kHighcrag});
    MakeArea({kSandreach});
    const CTheatre& taker = Taker({kHighcrag, kWestmark, kSandreach}, {kHighcrag, kSandreach});
    // Made after the taker took its areas: neither its own nor beside one.
    MakeArea({kWestmark});
    if (given.inGiversArea)
        giver.m_areaProvinces.AddTail(&Province(kHighcrag));
    // A corps that keeps a division back, so that it never goes whole.
    CArmy& corps = Make(kGer, kSandreach, {}, kCorpsLevel);
    Make(kGer, kSandreach, {"infantry_brigade"}).AttachChild(corps);
    CArmy& best = Division(kSandreach, {"bergsjaeger_brigade", "bergsjaeger_brigade"});
    best.AttachChild(corps);
    const int location = given.place == kMountain           ? kHighcrag
                         : given.place == kAwayFromTheTaker ? kWestmark
                                                            : kSandreach;
    CArmy& tested = Division(location, {"bergsjaeger_brigade"});
    CArmy& other = Division(kSandreach, {"bergsjaeger_brigade"});
    if (given.sameParent)
        other.AttachChild(corps);
    if (given.busy) {
        ASSERT_TRUE(m_ai->MoveUnit(tested, location, 1, false, false));
    }

    const std::vector<CUnit*> chosen = Pick(3, CountsByType({{"bergsjaeger_brigade", 9}}), false, taker);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0], &best);
    EXPECT_EQ(chosen[1], given.otherFirst ? &other : &tested);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, AIUnitHandOverScoreTest,
    ::testing::Values(CScoreCase{"Alike", kTakersArea, false, false, false, false},
                      CScoreCase{"OtherOfTheSameParent", kTakersArea, true, false, false, true},
                      CScoreCase{"AwayFromTheTaker", kAwayFromTheTaker, false, false, false, true},
                      CScoreCase{"OnAMountainOfTheGiversArea", kMountain, false, true, false, true},
                      CScoreCase{"OnAMountainElsewhere", kMountain, false, false, false, false},
                      CScoreCase{"BusyOnAMountainOfTheGiversArea", kMountain, false, true, true, false}),
    [](const ::testing::TestParamInfo<CScoreCase>& info) { return info.param.name; });

} // namespace
