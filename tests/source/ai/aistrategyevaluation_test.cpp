/*
 * Tests how a strategy works out its contents from the state of its country: scaled scores,
 * personality, intelligence on other countries and provinces worth conquering. Where the world
 * matters, a test sets governments or wars first, then calls RefreshAll so that owner areas and
 * relation lists follow, and only then updates the strategy and reads the results. Conquest
 * targets are checked against conditions worked out anew from the provinces, not against a fixed
 * list of ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/economy/government.h"
#include "source/economy/ideology.h"
#include "source/game/gamestate.h"
#include "source/map/area.h"
#include "source/map/neighbours.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/samplegame.h"

namespace
{

class AIStrategyEvaluationTest : public CSampleGameTest
{
protected:
    static CCountryTag Tag(const char* letters) { return LookupCountryTag(letters); }
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }

    static void RefreshAll()
    {
        // Rebuilds what is derived from province holders and relations. It has to follow such
        // changes and come before Update, which would otherwise work from stale areas and lists.
        BuildAllOwnerAreas();
        const CCountryDataBase& countries = GetCountryDataBase();
        for (int index = 0; index < countries.GetCount(); ++index)
            countries.GetCountry(index)->UpdateRelationLists();
    }

    static std::vector<int> Values(const CList<CCountryValue*>& list)
    {
        std::vector<int> values;
        for (const auto* node = list.GetHead(); node; node = node->next)
            values.push_back(node->value->GetValue());
        return values;
    }
};

TEST_F(AIStrategyEvaluationTest, ScalingBringsTheFirstScoreToTheMaximumAndKeepsTheOrder)
{
    CCountryValueList list;
    const char* countries[] = {"FRA", "ENG", "ITA", "SOV"};
    const int scores[] = {900, 450, 300, 1};
    for (int index = 0; index < 4; ++index)
        list.Add(Tag(countries[index]), scores[index], 100);
    // Each score is multiplied by 400/900 and cut to a whole number: 450 gives 200, 300 gives 133
    // and 1 gives 0. The head sets the factor, so it must hold the highest score.
    CAIStrategy::ScaleListToMaximum(list, 400);
    EXPECT_EQ(Values(list.GetList()), (std::vector<int>{400, 200, 133, 0})) << "an entry scaled to 0 stays";
    CAIStrategy::ScaleListToMaximum(list, 400);
    EXPECT_EQ(Values(list.GetList()), (std::vector<int>{400, 200, 133, 0})) << "at the maximum nothing changes";
}

TEST_F(AIStrategyEvaluationTest, TheGovernmentsIdeologiesMakeThePersonality)
{
    struct Case
    {
        const char* government;
        const char* ideology;
        CAIStrategy::AIPersonality personality;
    };
    CCountry& country = Country("HUN");
    for (const Case& c : {Case{"fascist_dictatorship", "fascistic", CAIStrategy::kMilitarist},
                          Case{"constitutional_democracy", "market_liberal", CAIStrategy::kDiplomat}}) {
        country.SetGovernment(GetGovernmentByName(c.government), false);
        country.SetRulingIdeology(GetIdeologyDataBase().GetIdeologyByName(c.ideology), false);
        country.GetStrategy().DeterminePersonality();
        EXPECT_EQ(country.GetStrategy().GetPersonality(), c.personality) << c.government;
    }
    // Neither case above yields an industrialist, and the democracy still in place would yield a
    // diplomat, so the result expected below can only come from the hard strategy.
    country.GetHardStrategy().SetPersonality(CAIStrategy::kIndustrialist);
    country.GetStrategy().SetStatic(true);
    country.GetStrategy().DeterminePersonality();
    EXPECT_EQ(country.GetStrategy().GetPersonality(), CAIStrategy::kIndustrialist) << "a static strategy keeps the hard one's";
}

// The first fill lies in -19 ... 20 and the drift of the same call moves it
// by at most 10.
TEST_F(AIStrategyEvaluationTest, TheIntelligenceStaysInItsBounds)
{
    RefreshAll();
    CAIStrategy& hungary = Country("HUN").GetStrategy();
    hungary.UpdateMilitaryIntel();
    const int countries = GetCountryDataBase().GetCount();
    for (int index = 0; index < countries; ++index) {
        EXPECT_GE(hungary.GetMilitaryIntel(index), -29);
        EXPECT_LE(hungary.GetMilitaryIntel(index), 30);
    }
    // At up to 10 a call the drift could carry a score from 20 to 430 in 41 calls, so it takes the
    // limits of -50 and 50 to hold it.
    for (int round = 0; round < 40; ++round)
        hungary.UpdateMilitaryIntel();
    for (int index = 0; index < countries; ++index) {
        EXPECT_GE(hungary.GetMilitaryIntel(index), -50);
        EXPECT_LE(hungary.GetMilitaryIntel(index), 50);
    }

    CAIStrategy& rebels = Country("REB").GetStrategy();
    rebels.Update();
    EXPECT_FALSE(rebels.IsInitialized()) << "the rebels have no strategy";
}

TEST_F(AIStrategyEvaluationTest, TheEvaluationDateAndDirtyTheatresReadBack)
{
    RefreshAll();
    CAIStrategy& hungary = Country("HUN").GetStrategy();
    hungary.Update();
    hungary.SetTheatresDirty(false);
    const std::string written = WriteToText(hungary);
    CAIStrategy read(Tag("HUN"));
    ReadFromText(read, written);
    EXPECT_FALSE(read.AreTheatresDirty());
    EXPECT_EQ(read.GetEvaluationDate(), hungary.GetEvaluationDate());
    EXPECT_EQ(WriteToText(read), written);
}

// Short of a militarist's reach, only the enemy's provinces and the own
// cores abroad are worth conquering: a neighbour at peace keeps the rest.
TEST_F(AIStrategyEvaluationTest, AtWarTheEnemysProvincesJoinTheOwnCoresAsConquestTargets)
{
    CWar war;
    const CCountryTag czechoslovakia = Tag("CZE");
    const CCountryTag enemy = Tag("HUN");
    // Each side has its own relation to the other, so the war is set on both, and before
    // RefreshAll so that the relation lists take it in.
    Country("CZE").GetRelation(enemy)->SetWar(&war);
    Country("HUN").GetRelation(czechoslovakia)->SetWar(&war);
    RefreshAll();
    CAIStrategy& strategy = Country("CZE").GetStrategy();
    strategy.Update();
    // Ends the test if the personality differs, because the loop below would then reject targets
    // that are right for a militarist.
    ASSERT_FALSE(strategy.IsMilitarist()) << "a militarist weighs every foreign province";
    int enemyTargets = 0;
    for (const auto* node = strategy.GetConquerProvinces().GetHead(); node; node = node->next) {
        const CProvince& province = *GetCurrentGameState().GetProvince(node->value->GetId());
        if (province.GetOwner() == enemy)
            ++enemyTargets;
        else
            EXPECT_TRUE(province.IsCore(czechoslovakia)) << province.GetId();
    }
    // The loop passes on an empty list too; this makes sure that enemy land was found.
    EXPECT_GT(enemyTargets, 0);
}

// A militarist weighs the land next to its own and the industry of the
// areas next to its control, wherever they lie on the map.
TEST_F(AIStrategyEvaluationTest, AMilitaristTargetsTheLandNextToItsOwnAndTheIndustryOfBorderingAreas)
{
    const CCountryTag hungary = Tag("HUN");
    CCountry& country = Country("HUN");
    country.SetGovernment(GetGovernmentByName("fascist_dictatorship"), false);
    country.SetRulingIdeology(GetIdeologyDataBase().GetIdeologyByName("fascistic"), false);
    RefreshAll();
    // The industry condition below reads each province's modifier total, so the totals have to be
    // current before Update weighs the land.
    GetCurrentGameState().RefreshModifierTotals();
    CAIStrategy& strategy = country.GetStrategy();
    strategy.Update();
    ASSERT_TRUE(strategy.IsMilitarist());
    std::vector<bool> targets(GetCurrentGameState().GetNumProvinces());
    for (const auto* node = strategy.GetConquerProvinces().GetHead(); node; node = node->next)
        targets[node->value->GetId()] = true;
    struct Case
    {
        const char* what;
        // A plain function pointer, so the conditions can capture nothing and get the own tag as
        // an argument.
        bool (*expected)(const CProvince& province, const CCountryTag& own);
    };
    const Case cases[] = {
        {"next to its own land",
         [](const CProvince& province, const CCountryTag& own) {
             bool next = false;
             // The visitor cannot end the walk at a hit, so next is carried along to keep an
             // earlier match.
             ForEachLandNeighbour(province, [&](CProvince& neighbour) { next = next || neighbour.GetOwner() == own; });
             return next;
         }},
        {"industry of an area next to its control",
         [](const CProvince& province, const CCountryTag& own) {
             const COwnerArea* area = province.GetOwnerArea();
             return area && area->BordersAreaControlledBy(own) && province.GetModifierTotal(kModifierIc) > CFixedPoint();
         }},
    };
    for (const Case& c : cases) {
        int expected = 0;
        for (int id = 1; id < GetCurrentGameState().GetNumProvinces(); ++id) {
            const CProvince* province = GetCurrentGameState().GetProvince(id);
            // Leaves out gaps in the ids, sea, unowned land and whatever Hungary owns or controls;
            // the conditions alone would also match Hungary's own provinces.
            if (!province || !province->IsLand() || province->GetOwner().IsNull() || province->GetOwner() == hungary ||
                province->GetController() == hungary || !c.expected(*province, hungary))
                continue;
            ++expected;
            // Checks one direction only: a province meeting the condition must be a target, but a
            // target meeting neither condition is no failure.
            EXPECT_TRUE(targets[id]) << c.what << ": " << id;
        }
        EXPECT_GT(expected, 0) << c.what;
    }
}

} // namespace
