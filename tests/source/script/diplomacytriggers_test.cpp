/*
 * Checks the diplomacy conditions of the script language: their truth, the lines that describe
 * them and the goals they give to the computer player's strategy. The setup ties Germany, France,
 * Italy and the rebels together by war, alliance, vassalage, guarantee and pact, and the tests
 * then ask conditions from the scope of one of these countries. Most yes-or-no cases come from a
 * data file whose entries rely on exactly this setup, so a changed tie can alter their results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aistrategy.h"
#include "source/common/colourmark.h"
#include "source/economy/faction.h"
#include "tests/source/script/conditioncases.h"
#include "tests/source/script/diplomacyscriptworld.h"
#include "tests/support/fixturepath.h"

namespace
{

// The world the fixture describes.
class DiplomacyTriggersTest : public CDiplomacyScriptTest
{
protected:
    void SetUp() override
    {
        CDiplomacyScriptTest::SetUp();
        Own(kSandreach, kIta);
        Province(kNorthcape).AddCore(Tag(kReb), false);
        Country(kReb).SetCapital(kHighcrag);
        DeclareWar(kGer, kFra);
        Link<CCasusBelli>(kGer, kFra);
        // Italy is both Germany's ally and its vassal, so conditions on either tie hold for the
        // same pair.
        Link<CAlliance>(kGer, kIta);
        Link<CVassal>(kGer, kIta);
        Link<CGuarantee>(kFra, kIta);
        Link<CNap>(kFra, kGer);
        Status(kGer, kIta).SetMilitaryAccess(true);
        // Threat is one-sided and set for Germany towards France, while the -20 below counts for
        // Italy's side as well.
        Status(kGer, kFra).SetThreat(CFixedPoint(30));
        Country(kGer).ChangeRelation(Tag(kIta), CFixedPoint(-20));
        // The countries keep their own war state and relation lists, which the links above do not
        // refresh, so this has to come after the last of them.
        for (int country : {kGer, kFra, kIta, kReb}) {
            Country(country).UpdateWarState();
            Country(country).UpdateRelationLists();
        }
    }
};

TEST_F(DiplomacyTriggersTest, EveryFixtureCaseHoldsAsWritten)
{
    CConditionCases fixture;
    const std::string path = std::string(FixturesDir()) + "/script/diplomacy.txt";
    fixture.Read(*OpenDataFile(path.c_str()));
    // A fixture that was read empty or cut short would otherwise pass without checking anything.
    ASSERT_GT(fixture.cases.size(), 40u);
    for (const CConditionCase& entry : fixture.cases) {
        CEventScope scope(0);
        scope.SetCountry(LookupCountryTag(entry.scope.c_str()));
        // The line number of the fixture is printed because all cases share this one check.
        EXPECT_EQ(entry.condition->IsTrue(scope), entry.holds) << "line " << entry.line;
    }
    // Covers the reading too: an unknown keyword in the fixture would leave a log entry even if
    // the results happened to fit.
    EXPECT_EQ(Errors(), std::vector<std::string>());
}

TEST_F(DiplomacyTriggersTest, ComparisonsWithWholePointsAreInclusive)
{
    // 29999 raw is 29.999 points, just short of 30. The comparison does not round up, so 30 fails
    // and 29 holds.
    Status(kGer, kFra).SetThreat(CFixedPoint::FromRawSaturated(29999));
    EXPECT_FALSE(IsTrueIn("threat = { which = FRA value = 30 }", CountryScope(kGer)));
    EXPECT_TRUE(IsTrueIn("threat = { which = FRA value = 29 }", CountryScope(kGer)));
    Status(kGer, kFra).SetThreat(CFixedPoint(10));
    // The threat is exactly 10, so the value is met, and the answer then depends on whether the
    // threatening country is a neighbour.
    EXPECT_TRUE(IsTrueIn("is_threatend = 10", CountryScope(kGer)) == Country(kGer).IsNeighbour(Tag(kFra)));
}

TEST_F(DiplomacyTriggersTest, ThisResolvesByEachKeywordsRule)
{
    // THIS is a scope with a province of Germany's, controlled by France, and
    // no country.
    SetHolders(kWestmark, kGer, kFra);
    CEventScope origin(0);
    origin.SetProvince(kWestmark);
    CEventScope italy = CountryScope(kIta);
    italy.SetOrigin(origin);
    // Here THIS stands for the owner of the province, Germany, which is Italy's overlord and ally.
    // France, the controller, is neither.
    EXPECT_TRUE(IsTrueIn("vassal_of = this", italy));
    EXPECT_TRUE(IsTrueIn("alliance_with = this", italy));
    // The tag condition does not fall back on the province, and the origin has no country of its
    // own.
    EXPECT_FALSE(IsTrueIn("tag = this", italy));
    // The relation's THIS is the controller: Italy stands at 0 with France.
    EXPECT_TRUE(IsTrueIn("relation = { who = this value = 0 }", italy));
    EXPECT_FALSE(IsTrueIn("relation = { who = this value = 1 }", italy));
    // At -20 with Germany the value 0 would fail, which proves that the two checks above did not
    // ask about the owner.
    EXPECT_TRUE(IsTrueIn("relation = { who = GER value = -20 }", italy));
}

TEST_F(DiplomacyTriggersTest, LinesNameTheCountriesInTheirForm)
{
    // The second argument of DescribeFirst asks for the negated form, which picks another text and
    // not a prefix.
    const auto text = [](const char* key) { return LocalText(key); };
    EXPECT_EQ(DescribeFirst("war_with = FRA", true), text("IS_AT_PEACE_WITH") + Named(kFra) + "\n");
    EXPECT_EQ(DescribeFirst("alliance_with = ITA", true), text("HAVE_N0T_ALLIANCE_WITH") + Named(kIta) + "\n");
    EXPECT_EQ(DescribeFirst("is_possible_vassal = REB", false), Named(kReb) + text("IS_A_POSSIBLE_VASSAL") + "\n");
    const std::string ger = Name(kGer);
    const std::string fra = Name(kFra);
    // These texts take the plain names as variables, without the colour marks the lines above put
    // around them.
    EXPECT_EQ(DescribeFirst("non_aggression_pact = FRA", false),
              Render("NON_AGGRESSION_PACT_WITH_TRIGGER", {{"COUNTRY", ger}, {"TARGET_COUNTRY", fra}}));
    EXPECT_EQ(DescribeFirst("threat = { which = FRA value = 30 }", true),
              Render("THREAT_IS_NOT_TRIGGER", {{"COUNTRY", ger}, {"TARGET_COUNTRY", fra}, {"VALUE", "30"}}));
    EXPECT_EQ(DescribeFirst("relation = { who = FRA value = -20 }", false),
              Named(kGer) + " " + Render("HAVE_DIPLOMATIC_RELATION", {}) + " " + kColourNeutral + "-20" + kColourEnd +
                  " " + Render("WITHG", {}) + " " + Named(kFra) + "\n");
    EXPECT_EQ(DescribeFirst("exists = FRA", false), Named(kFra) + text("EXISTS") + "\n");
    EXPECT_EQ(DescribeFirst("exists = FRA", true), Named(kFra) + text("DOSNT_EXISTS") + "\n");
    // The value no turns the meaning round, so the plain form reads like a negated yes and the
    // negated form like a plain yes. Without a tag the line is about the scope's country.
    EXPECT_EQ(DescribeFirst("exists = no", false), Named(kGer) + text("DOSNT_EXISTS") + "\n");
    EXPECT_EQ(DescribeFirst("exists = no", true), Named(kGer) + text("EXISTS") + "\n");
}

TEST_F(DiplomacyTriggersTest, StandingLinesFollowTheValueAndNegation)
{
    const auto line = [](const char* key) { return LocalText(key) + "\n"; };
    // Value and negation cancel out: war = no and a negated war = yes both say that the country is
    // at peace.
    EXPECT_EQ(DescribeFirst("war = no", false), line("ATPEACE"));
    EXPECT_EQ(DescribeFirst("war = yes", true), line("ATPEACE"));
    EXPECT_EQ(DescribeFirst("can_create_vassals = no", true), line("CAN_CREATE_VASSAL"));
    EXPECT_EQ(DescribeFirst("can_create_vassals = no", false), line("CANT_CREATE_VASSAL"));
    // This text is expected as it is, without the line break that the helper adds for the others.
    EXPECT_EQ(DescribeFirst("is_in_any_faction = no", false), LocalText("IS_NOT_IN_FACTION_TRIGGER"));
    EXPECT_EQ(DescribeFirst("num_of_allies = 2", false),
              LocalText("HAVE_MORE_ALLIES_THAN") + kColourNeutral + "2" + kColourEnd + "\n");
    EXPECT_EQ(DescribeFirst("num_in_faction = 3", true), Render("IS_BELOW_NUM_IN_FACTION_TRIGGER", {{"VAL", "3"}}));
    // Germany belongs to no faction here, so the line carries the name of the null faction.
    EXPECT_EQ(DescribeFirst("faction_progress = 40", false),
              Render("FACTION_PROGRESS_IS_ATLEAST_TRIGGER", {{"FACTION", GetNullFaction()->GetName().GetCharPtr()}, {"VALUE", "40%"}}));
}

TEST_F(DiplomacyTriggersTest, GoalsGoToTheOtherSideOfTheAIsOwnLinks)
{
    constexpr int kWeight = 50;
    CAIStrategy& strategy = Country(kGer).GetStrategy();
    // Twice the weight is put in first, so that a goal of one weight against Italy leaves a
    // remainder to measure.
    strategy.AddBefriend(Tag(kIta), 2 * kWeight);
    // "not alliance_with GER" asked by Germany in Italy's scope.
    CEventScope italy = CountryScope(kIta);
    ReadCondition("not = { alliance_with = GER }")->AddAIGoals(&strategy, italy, false, kWeight);
    // The strategy belongs to Germany, which the condition names, so the goal is aimed at Italy,
    // the scope's country. Friendliness falls from 100 to 50 and antagonism rises to 50.
    EXPECT_EQ(strategy.GetFriendliness(Tag(kIta)), kWeight);
    ASSERT_EQ(strategy.GetAntagonizeList().GetSize(), 1);
    EXPECT_EQ(strategy.GetAntagonism(Tag(kIta)), kWeight);
    // France's war with Italy is none of Germany's business.
    CEventScope france = CountryScope(kFra);
    ReadCondition("war_with = ITA")->AddAIGoals(&strategy, france, false, kWeight);
    // Neither side of that condition is the strategy's own country, so the list still holds Italy
    // alone.
    EXPECT_EQ(strategy.GetAntagonizeList().GetSize(), 1);
    // Germany wants France as a vassal and presses it.
    ReadCondition("vassal_of = GER")->AddAIGoals(&strategy, france, false, kWeight);
    ASSERT_EQ(strategy.GetVassals().GetSize(), 1);
    EXPECT_TRUE(strategy.GetVassals().GetHeadData()->GetTag() == Tag(kFra));
    // France joins Italy in the list: wanting a vassal also means putting pressure on it.
    EXPECT_EQ(strategy.GetAntagonizeList().GetSize(), 2);
}

} // namespace
