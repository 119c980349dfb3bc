/*
 * Runs the diplomatic effects of the script language against a small world and checks both what
 * they say and what they change. A test writes an effect as script text, has it described and
 * executed in the scope of an acting country, and then reads the outcome from the directional
 * status between two countries, from the provinces or from the global relation list. An empty
 * description is the sign that an effect has nothing to do. The steps within a test build on each
 * other, because they share one game state.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "morvanelib/tokens/keywordids.h"
#include "source/common/colourmark.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/war.h"
#include "tests/source/script/diplomacyscriptworld.h"

namespace
{

class DiplomacyEffectsTest : public CDiplomacyScriptTest
{
protected:
    void SetUp() override
    {
        // The base class builds the world and its texts, so it has to run before a province can be
        // handed over. Sandreach then gives Italy its only land.
        CDiplomacyScriptTest::SetUp();
        Own(kSandreach, kIta);
    }

    // Describes the block in a reseeded copy, as an owner shows it, then
    // runs it in the scope reseeded; answers the description.
    static std::string DescribeAndRun(const std::string& text, CEventScope scope)
    {
        CEffect block;
        ReadFromText(block, text);
        const std::string description = DescribeEffects(block, scope).GetCharPtr();
        // Description and run start from the same random state, so an effect with a random target
        // names the country it then acts on.
        scope.ReseedRandom();
        block.Execute(scope, 0);
        return description;
    }

    // Walks the game's whole relation list, so it also finds relations between countries that a
    // test does not look at directly.
    static int CountRelations(int typeToken)
    {
        int count = 0;
        const CList<CRelation*>& relations = GetCurrentGameState().GetDiplomacy().GetRelations();
        for (const auto* node = relations.GetHead(); node; node = node->next)
            count += node->value->GetTypeToken() == typeToken ? 1 : 0;
        return count;
    }
};

TEST_F(DiplomacyEffectsTest, ALineShowsExactlyWhenTheRunChangesSomething)
{
    // The order matters: an effect that makes a tie is followed, at once or later, by the one that
    // ends it, and the alliance is left before the war starts. This way each entry finds something
    // to change.
    const char* const effects[] = {
        "guarantee = FRA",        "end_guarantee = FRA",          "military_access = FRA",
        "end_military_access = FRA", "non_aggression_pact = FRA", "end_non_aggression_pact = FRA",
        "create_alliance = FRA",  "leave_alliance = FRA",         "war = FRA",
        "end_war = FRA",
    };
    for (const char* text : effects) {
        EXPECT_NE(DescribeAndRun(text, CountryScope(kGer)), "") << text;
        // The second run meets the state the first one left, so it has nothing to change and shows
        // no line.
        EXPECT_EQ(DescribeAndRun(text, CountryScope(kGer)), "") << text << " again";
    }
    EXPECT_FALSE(Status(kGer, kFra).HasWar());
    EXPECT_FALSE(Status(kGer, kFra).HasAlliance());
    EXPECT_EQ(CountRelations(kKeywordAlliance), 0);
    // The fixture's world has no message types: its news are only logged.
    for (const std::string& error : Errors())
        EXPECT_EQ(error.rfind("Failed to find message type: ", 0), 0u) << error;
}

TEST_F(DiplomacyEffectsTest, EffectsNeedTwoDistinctCountriesNeitherOfThemTheRebels)
{
    // A scope with a province but no country has nobody to act, even though the province has an
    // owner.
    CEventScope provinceOnly(0);
    provinceOnly.SetProvince(kWestmark);
    // The rows cover a country aimed at itself, the rebels on either side, a scope without a
    // country, province effects in a scope without a province, and a threat that names no target.
    const struct
    {
        const char* text;
        CEventScope scope;
    } cases[] = {
        {"inherit = GER", CountryScope(kGer)},      {"war = GER", CountryScope(kGer)},
        {"create_vassal = GER", CountryScope(kGer)}, {"casus_belli = GER", CountryScope(kGer)},
        {"war = REB", CountryScope(kGer)},          {"inherit = FRA", provinceOnly},
        {"create_alliance = REB", CountryScope(kGer)}, {"inherit = GER", CountryScope(kReb)},
        {"change_controller = FRA", CountryScope(kGer)}, {"secede_province = FRA", CountryScope(kGer)},
        {"threat = { value = 5 }", CountryScope(kGer)},
    };
    for (const auto& row : cases)
        EXPECT_EQ(DescribeAndRun(row.text, row.scope), "") << row.text;
    // Empty lines alone would not prove that the runs did nothing, so land, war and relations are
    // checked as well.
    EXPECT_EQ(Country(kGer).GetNumberOfOwnedProvinces(), 3);
    EXPECT_FALSE(Country(kGer).IsAtWar());
    EXPECT_TRUE(GetCurrentGameState().GetDiplomacy().GetRelations().IsEmpty());
}

TEST_F(DiplomacyEffectsTest, ACountryWithoutLandTakesPartInEveryEffectThatAsksNoLand)
{
    // Sandreach is all that Italy owns, so losing it ends the country's existence while its tag
    // and its relations stay usable.
    Province(kSandreach).TransferTo(Tag(kGer), CKovDate(), false, false);
    ASSERT_FALSE(Country(kIta).Exists());
    for (const char* text : {"guarantee = ITA", "military_access = ITA", "non_aggression_pact = ITA",
                             "create_alliance = ITA", "war = ITA"})
        EXPECT_NE(DescribeAndRun(text, CountryScope(kGer)), "") << text;
    EXPECT_TRUE(Status(kGer, kIta).HasWar());
    // The landless country can also be the one that acts, not just the target.
    EXPECT_NE(DescribeAndRun("casus_belli = GER", CountryScope(kIta)), "");
    EXPECT_EQ(Status(kIta, kGer).GetCasusBelli().GetSize(), 1);
    EXPECT_NE(DescribeAndRun("relation = { who = FRA value = 10 }", CountryScope(kIta)), "");
    // A vassal needs land of its own.
    EXPECT_EQ(DescribeAndRun("create_vassal = ITA", CountryScope(kFra)), "");
    EXPECT_TRUE(Country(kIta).GetOverlord().IsNull());
}

TEST_F(DiplomacyEffectsTest, ThreatAndRelationStayWithinTheirBounds)
{
    DescribeAndRun("threat = { who = FRA value = 2.5 }", CountryScope(kGer));
    // Raw values are thousandths and the effect takes whole points: 2.5 is cut to 2, which is 2000
    // raw.
    EXPECT_EQ(Status(kGer, kFra).GetThreat().GetRaw(), 2000);
    Status(kGer, kFra).SetThreat(CFixedPoint(1));
    DescribeAndRun("threat = { which = FRA value = -3 }", CountryScope(kGer));
    // 1 - 3 would be -2, but threat stops at 0. A further reduction then has nothing to change and
    // gives no line.
    EXPECT_EQ(Status(kGer, kFra).GetThreat().GetRaw(), 0);
    EXPECT_EQ(DescribeAndRun("threat = { who = FRA value = -3 }", CountryScope(kGer)), "");

    EXPECT_EQ(DescribeAndRun("relation = { who = FRA value = -10 }", CountryScope(kGer)),
              Render("RELATION_CHANGE", {{"PASSIVE", Named(kFra)}, {"ACTIVE", Named(kGer)},
                                         {"MUCH", std::string(kColourBad) + "-10" + kColourEnd}}));
    // Read from France's side to show that one effect moves the relation in both directions.
    EXPECT_EQ(Status(kFra, kGer).GetValue(), CFixedPoint(-10));
    // From -10 the steps give 140, then 290 held at 200, then 200 again.
    for (int step = 0; step < 3; ++step)
        DescribeAndRun("relation = { who = FRA value = 150 }", CountryScope(kGer));
    EXPECT_EQ(Status(kGer, kFra).GetValue(), CFixedPoint(200));
    EXPECT_EQ(Status(kFra, kGer).GetValue(), CFixedPoint(200));
}

TEST_F(DiplomacyEffectsTest, ThreatToAllSpreadsFromTheCapital)
{
    // The spread needs a place to start from and places to reach, so each country takes its first
    // owned province as acting capital.
    for (int country : {kGer, kFra, kIta})
        Country(country).SetActingCapitalId(Country(country).GetOwnedProvinces().GetHeadData());
    DescribeAndRun("threat = { who = all value = 20 }", CountryScope(kGer));
    for (int country : {kFra, kIta}) {
        // Here the others feel threatened by Germany, the reverse of the direction a single named
        // target uses. The amount depends on the country, so only its range of 1 to 20 points is
        // checked.
        const CFixedPoint threat = Status(country, kGer).GetThreat();
        EXPECT_GE(threat.GetRaw(), 1000) << country;
        EXPECT_LE(threat.GetRaw(), 20000) << country;
    }
    EXPECT_EQ(Status(kGer, kGer).GetThreat().GetRaw(), 0);
    DescribeAndRun("threat = { who = all value = -100 }", CountryScope(kGer));
    // Taking off 100 is far more than was added, and the result still ends at 0.
    EXPECT_EQ(Status(kFra, kGer).GetThreat().GetRaw(), 0);
}

TEST_F(DiplomacyEffectsTest, CasusBelliIsAddedEveryTimeButNeverAgainstItself)
{
    // The two entries against France both count, and the one Germany aims at itself is skipped.
    DescribeAndRun("casus_belli = FRA casus_belli = FRA casus_belli = GER", CountryScope(kGer));
    EXPECT_EQ(Status(kGer, kFra).GetCasusBelli().GetSize(), 2);
    DescribeAndRun("add_casus_belli = FRA", CountryScope(kGer));
    // add_casus_belli works the other way round from casus_belli: the named country gets the claim
    // against the scope's country.
    EXPECT_EQ(Status(kFra, kGer).GetCasusBelli().GetSize(), 1);
    // Two against France and one against Germany, so the skipped entry left no relation behind in
    // the global list.
    EXPECT_EQ(CountRelations(kKeywordCasusBelli), 3);
}

TEST_F(DiplomacyEffectsTest, EndWarTakesOnlyTheTargetOutOfTheWar)
{
    DescribeAndRun("war = FRA", CountryScope(kGer));
    ASSERT_TRUE(Status(kGer, kFra).HasWar());
    // Held by reference because the status between Germany and France no longer leads to this war
    // once France has left it. The war itself goes on while Italy defends.
    CWar& war = *Status(kGer, kFra).GetWar();
    war.AddDefender(Tag(kIta), false, false);
    EXPECT_NE(DescribeAndRun("end_war = FRA", CountryScope(kGer)), "");
    EXPECT_FALSE(Status(kGer, kFra).HasWar());
    EXPECT_TRUE(Status(kGer, kIta).HasWar());
    EXPECT_TRUE(war.IsAttacker(Tag(kGer)));
}

TEST_F(DiplomacyEffectsTest, WarIsALimitedDeclarationThatCallsTheTargetsAllies)
{
    Link<CAlliance>(kFra, kIta);
    // Refreshes France's own lists after the link was added directly to the game state, so the
    // declaration can find its ally.
    Country(kFra).UpdateRelationLists();
    // The player's country keeps the call to answer.
    GetCurrentGameState().SetPlayerCountry(Tag(kIta));
    DescribeAndRun("war = FRA", CountryScope(kGer));
    // The player country is shared state, so it is cleared as soon as the declaration has run.
    GetCurrentGameState().SetPlayerCountry(CCountryTag());
    ASSERT_TRUE(Status(kGer, kFra).HasWar());
    EXPECT_TRUE(Status(kGer, kFra).GetWar()->IsLimited());
    EXPECT_TRUE(Status(kGer, kFra).GetWar()->IsCalledToArms(Tag(kIta)));
    ASSERT_EQ(Country(kIta).GetPendingDiplomaticActions().GetSize(), 1);
    EXPECT_EQ(Country(kIta).GetPendingDiplomaticActions().GetHeadData()->GetTypeToken(), kKeywordCallaction);
    EXPECT_TRUE(Country(kIta).GetPendingDiplomaticActions().GetHeadData()->GetValue()) << "a limited war";
}

TEST_F(DiplomacyEffectsTest, ANewVassalLeavesItsTiesAndFollowsItsOverlord)
{
    // France holds a German core; Italy is allied with France and fights
    // Germany.
    Province(kRiverbend).AddCore(Tag(kGer), false);
    Link<CAlliance>(kFra, kIta);
    // The first country is the overlord, so Italy starts as a vassal of France as well as its
    // ally.
    Link<CVassal>(kFra, kIta);
    DescribeAndRun("war = FRA", CountryScope(kIta));
    // A bad relation at the start shows that becoming a vassal sets the value to 200 and does not
    // merely add to it.
    Country(kGer).ChangeRelation(Tag(kFra), CFixedPoint(-100));
    EXPECT_NE(DescribeAndRun("create_vassal = FRA", CountryScope(kGer)), "");
    // The new overlord receives the vassal's province on which it has a core.
    EXPECT_TRUE(Province(kRiverbend).GetOwner() == Tag(kGer));
    EXPECT_FALSE(Status(kFra, kIta).HasAlliance());
    EXPECT_FALSE(Status(kFra, kIta).HasWar());
    EXPECT_TRUE(Status(kGer, kFra).IsOverlord());
    EXPECT_TRUE(Country(kFra).GetOverlord() == Tag(kGer));
    EXPECT_FALSE(Status(kFra, kIta).IsOverlord());
    EXPECT_EQ(Status(kGer, kFra).GetValue(), CFixedPoint(200));
    EXPECT_EQ(Country(kFra).GetGovernment(), Country(kGer).GetGovernment());
    // France already follows Germany, so a second attempt changes nothing.
    EXPECT_EQ(DescribeAndRun("create_vassal = FRA", CountryScope(kGer)), "");
}

TEST_F(DiplomacyEffectsTest, AReleasedVassalGetsItsCoresButNotTheCapital)
{
    Country(kGer).SetCapital(kWestmark);
    // A core is recorded twice, on the province and in the country's own list, and the setup has
    // to fill in both.
    for (int id : {kWestmark, kNorthcape}) {
        Province(id).AddCore(Tag(kReb), false);
        Country(kReb).AddCoreProvince(id);
    }
    Country(kReb).SetCapital(kNorthcape);
    // The rebels are released by their faction only.
    EXPECT_EQ(DescribeAndRun("release_vassal = REB", CountryScope(kGer)), "");
    EXPECT_TRUE(Province(kNorthcape).GetOwner() == Tag(kGer));

    // Germany now holds the land of Italy and France, so neither exists and both can be released.
    for (int id : {kSandreach, kRiverbend, kMidfield})
        Province(id).TransferTo(Tag(kGer), CKovDate(), false, false);
    // Each country gets a capital and one further core. Italy's further core is Westmark,
    // Germany's capital, which must not be handed over.
    for (const auto& [country, capital, core] : {std::tuple(kIta, kSandreach, kWestmark), std::tuple(kFra, kRiverbend, kMidfield)}) {
        Country(country).SetCapital(capital);
        for (int id : {capital, core}) {
            Province(id).AddCore(Tag(country), false);
            Country(country).AddCoreProvince(id);
        }
    }
    // The rebels count as a possible puppet too, next to Italy and France.
    ASSERT_EQ(Country(kGer).GetPossiblePuppets().GetSize(), 3);
    // Without a core on their capital the rebels drop out, which leaves the random choice between
    // Italy and France.
    Province(kNorthcape).RemoveCore(Tag(kReb), false);
    const std::string line = DescribeAndRun("release_vassal = random", CountryScope(kGer, 7));
    // The test does not fix which country is drawn. It finds out from the one that exists and
    // expects the line to name the same one.
    const int released = Country(kIta).Exists() ? kIta : kFra;
    EXPECT_FALSE(Country(released == kIta ? kFra : kIta).Exists());
    EXPECT_EQ(line, Render("RELEASE_VASSAL_EFFECT", {{"TARGET", Named(released)}}));
    EXPECT_TRUE(Country(released).GetOverlord() == Tag(kGer));
    // Germany keeps its capital, a core of Italy's.
    EXPECT_TRUE(Province(kWestmark).GetOwner() == Tag(kGer));
}

TEST_F(DiplomacyEffectsTest, ProvincesChangeHandsOnlyWhereTheScopeHasOne)
{
    // Carries both a country to act and a province to act on, which the two province effects need.
    CEventScope westmark = CountryScope(kGer);
    westmark.SetProvince(kWestmark);
    EXPECT_NE(DescribeAndRun("change_controller = FRA", westmark), "");
    EXPECT_TRUE(Province(kWestmark).GetController() == Tag(kFra));
    EXPECT_EQ(DescribeAndRun("change_controller = FRA", westmark), "");
    // France's control does not stand in the way of a new owner.
    EXPECT_NE(DescribeAndRun("secede_province = ITA", westmark), "");
    EXPECT_TRUE(Province(kWestmark).GetOwner() == Tag(kIta));
    EXPECT_EQ(DescribeAndRun("secede_province = ITA", westmark), "");
    EXPECT_NE(DescribeAndRun("inherit = ITA", CountryScope(kGer)), "");
    // Italy held Sandreach and Westmark by now, and inheriting takes both, so nothing is left for
    // it to exist on.
    EXPECT_FALSE(Country(kIta).Exists());
}

} // namespace
