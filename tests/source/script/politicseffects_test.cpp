/*
 * Runs the effects on parties, governments, ministers, factions, technologies and exile, and
 * checks both the resulting state and the line shown for each. Expected lines are built from the
 * same text database, so the tests fix the inserted names and numbers and not the wording.
 * Describing a block is separate from running it, and where a line disappears once the change is
 * made, it is described first. Some effects show a line even though they change nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/economy/faction.h"
#include "source/script/politicsvalues.h"
#include "tests/source/script/politicsworld.h"

namespace
{

using PoliticsEffectsTest = CPoliticsScriptTest;

// The lines of a block, described without running it.
std::string LinesOf(const std::string& text, const CEventScope& scope)
{
    CEffect block;
    ReadFromText(block, text);
    return DescribeEffects(block, scope).GetCharPtr();
}

std::string Rendered(const char* key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    // Takes the text by key and fills in its named variables, so a mismatch points to the key or
    // the values and not to the translation.
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), key);
    for (const auto& [name, value] : variables)
        text.AddString(name, value);
    return text.GetString(GetSettings()->GetGuiBlock()).GetCharPtr();
}

TEST_F(PoliticsEffectsTest, RulingPartyChangesNeverGoBelowZero)
{
    CCountry& germany = Country(kGer);
    germany.AccessIdeologyOrganization().SetValue(Ideology("liberal"), CFixedPoint(5), kCauseHistory);
    EXPECT_EQ(Run("organisation = -10", CountryScope(kGer)),
              Rendered("REMOVE_RULING_PARTY_ORG_EFFECT", {{"NAME", Ideology("liberal").GetName()}, {"VALUE", "10"}}));
    // A loss of 10 against 5 held leaves the organisation at 5, although the line announces 10
    // removed. The popularity loss below ends at zero instead.
    EXPECT_EQ(OrganisationOf(germany).GetValue(Ideology("liberal")), CFixedPoint(5));
    Run("organisation = 2.5 popularity = -30", CountryScope(kGer));
    // 5 plus 2.5, with raw values in thousandths.
    EXPECT_EQ(OrganisationOf(germany).GetValue(Ideology("liberal")), Raw(7500));
    EXPECT_EQ(PopularityOf(germany).GetValue(Ideology("liberal")), CFixedPoint());
    // Changes are also kept by cause. Only the gain of 2.5 stands under the event cause, so the
    // loss that was not applied left no entry, and the starting 5 belongs to history.
    EXPECT_EQ(OrganisationOf(germany).GetCause(Ideology("liberal"), kCauseEvent), Raw(2500));
    // Zero uses the removal text, so that text covers more than losses.
    EXPECT_EQ(Run("organisation = 0", CountryScope(kGer)),
              Rendered("REMOVE_RULING_PARTY_ORG_EFFECT", {{"NAME", Ideology("liberal").GetName()}, {"VALUE", "0"}}));
}

TEST_F(PoliticsEffectsTest, AnIdeologyBlockChangesThatPartyAndShowsALossInRed)
{
    CCountry& germany = Country(kGer);
    const std::string line = Run("conservative = { organisation = -5 popularity = 3 }", CountryScope(kGer));
    EXPECT_EQ(line, Rendered("ADD_ORGANISATION_POPULARITY_EFFECT",
                             {{"IDEOLOGY", Ideology("conservative").GetName()},
                              {"ORGANISATION", CString(kColourBad) + "-5" + kColourEnd},
                              {"POPULARITY", "3"}}));
    EXPECT_EQ(OrganisationOf(germany).GetValue(Ideology("conservative")), CFixedPoint());
    EXPECT_EQ(PopularityOf(germany).GetValue(Ideology("conservative")), CFixedPoint(3));
    Run("conservative = { organisation = -1 popularity = 2.5 }", CountryScope(kGer));
    EXPECT_EQ(OrganisationOf(germany).GetValue(Ideology("conservative")), CFixedPoint());
    // The gain adds up over both runs, 3 plus 2.5, while the organisation stays at zero under
    // another loss.
    EXPECT_EQ(PopularityOf(germany).GetValue(Ideology("conservative")), Raw(5500));
}

TEST_F(PoliticsEffectsTest, GovernmentIsRecordedAndRefillsTheCabinetEvenWhenUnchanged)
{
    CCountry& germany = Country(kGer);
    // Empties the post first, so that the refill can be seen.
    germany.SetMinister(Position("head"), GetNullMinister());
    const int entries = germany.GetHistory().GetEntryCount();
    // Germany already is a republic, so no line is shown. The effect still runs: it adds a history
    // entry and puts minister 7 back at the head.
    EXPECT_EQ(Run("government = republic", CountryScope(kGer)), "");
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), entries + 1);
    EXPECT_EQ(germany.GetMinister(Position("head")), FindMinister(7));

    EXPECT_EQ(Run("government = REB", CountryScope(kGer)), "");
    EXPECT_EQ(Run("government = monarchy", CountryScope(kGer)), "");
    // Neither of the two names above is accepted as a government here, so there is no line, no
    // history entry and no change.
    EXPECT_EQ(germany.GetHistory().GetEntryCount(), entries + 1);
    EXPECT_EQ(germany.GetGovernment(), GetGovernmentByName("republic"));

    // Described before it runs, because afterwards the government would be the current one and the
    // line would be empty.
    EXPECT_EQ(LinesOf("government = dictatorship", CountryScope(kGer)),
              Rendered("GOV_CHANGE", {{"GOV", CString(kColourNeutral) + GetGovernmentByName("dictatorship")->GetName() + kColourEnd}}));
    Run("government = dictatorship", CountryScope(kGer));
    EXPECT_EQ(germany.GetGovernment(), GetGovernmentByName("dictatorship"));
}

TEST_F(PoliticsEffectsTest, MinistersLeaveOrTakePostsOnlyWhileAliveAndOfTheCountry)
{
    CCountry& germany = Country(kGer);
    // Paul may be head but has not started yet.
    Run("head = 8", CountryScope(kGer));
    EXPECT_EQ(germany.GetMinister(Position("head")), FindMinister(7));
    // Moves the date past the start of minister 8 and past the death of minister 7. Both facts are
    // needed below.
    GetCurrentGameState().SetDate(CKovDate(1937, 1, 1));
    Run("head = 8", CountryScope(kFra));
    // The start date is no longer in the way, so France fails only because the minister belongs to
    // another country.
    EXPECT_EQ(Country(kFra).GetMinister(Position("head")), GetNullMinister());
    // Has to be asked before the appointment; once he holds the post, the same effect shows
    // nothing, as the last check of this group confirms.
    EXPECT_EQ(LinesOf("head = 8", CountryScope(kGer)),
              Rendered("REPLACE_MINISTER_EFFECT", {{"NAME", "Paul"}, {"POSITION", Position("head").GetName()}}));
    Run("head = 8", CountryScope(kGer));
    EXPECT_EQ(germany.GetMinister(Position("head")), FindMinister(8));
    EXPECT_EQ(Run("head = 8", CountryScope(kGer)), "");

    // Anne died in 1936: she stays, yet the line names her.
    EXPECT_EQ(Run("remove_minister = 7.9", CountryScope(kGer)), Rendered("REMOVE_MINISTER_EFFECT", {{"NAME", "Anne"}}));
    EXPECT_TRUE(germany.GetMinisters().Contains(FindMinister(7)));
    Run("remove_minister = 8", CountryScope(kGer));
    // Leaving the country also vacates the post he held. An empty post gives the null minister
    // object, which callers compare against.
    EXPECT_EQ(germany.GetMinister(Position("head")), GetNullMinister());
    EXPECT_EQ(germany.GetMinister(Position("foreign")), GetNullMinister());
    EXPECT_FALSE(germany.GetMinisters().Contains(FindMinister(8)));
    EXPECT_EQ(Run("remove_minister = 99", CountryScope(kGer)), "");
}

TEST_F(PoliticsEffectsTest, FactionsAreJoinedAndLeftByTheirRules)
{
    CFaction& axis = *GetIdeologyDataBase().GetFactionByName("axis");
    // The order matters: France joins first and so becomes the leader, which the leaving rules
    // below depend on.
    Run("join_faction = axis", CountryScope(kFra));
    Run("join_faction = axis", CountryScope(kGer));
    ASSERT_EQ(axis.GetNumberOfMembers(), 2);
    EXPECT_EQ(axis.GetFactionLeader(), Tag(kFra));
    EXPECT_EQ(Run("join_faction = axis", CountryScope(kGer)), "");
    EXPECT_EQ(axis.GetNumberOfMembers(), 2);

    Run("join_faction = nothing leave_faction = nothing", CountryScope(kGer));
    EXPECT_EQ(Country(kGer).GetFaction(), &axis);
    // One error for each effect with an unknown faction; the membership in the axis is untouched
    // by both.
    EXPECT_EQ(ScriptErrors().size(), 2u);

    Run("leave_faction = axis", CountryScope(kFra));
    // The leader cannot leave while another member remains, whereas Germany can.
    EXPECT_EQ(axis.GetFactionLeader(), Tag(kFra));
    Run("leave_faction = axis", CountryScope(kGer));
    EXPECT_EQ(axis.GetNumberOfMembers(), 1);
    // A country outside the factions still returns a faction object, so membership has to be
    // tested with IsValid and not with a null check.
    EXPECT_FALSE(Country(kGer).GetFaction()->IsValid());
    // Factions live in the shared ideology database, so France would otherwise still be a member
    // in the next test.
    ClearFactionMembers();
}

TEST_F(PoliticsEffectsTest, ResearchPointsGoToTheTechnologyNamed)
{
    const CTechnology& northland = *GetTechnologyDataBase().GetTechnologyByName("northland");
    // The name of the technology is itself the key of the effect. Investing 0 points still gives a
    // line with the gain wording and leaves the level at 2.
    const std::string line = Run("northland = 0", CountryScope(kGer));
    CInternationalizedText expected = GetText(CSourceLocation(__FILE__, __LINE__), "TECH_INVEST");
    expected.AddString("TECH", northland.GetName());
    // The direction is a text of its own nested into the line, hence AddText and not AddString.
    expected.AddText("DIRECTION", GetText(CSourceLocation(__FILE__, __LINE__), "GAIN"));
    expected.AddString("VALUE", CString(kColourNeutral) + "0" + kColourEnd);
    EXPECT_EQ(line, expected.GetString(GetSettings()->GetGuiBlock()).GetCharPtr());
    EXPECT_EQ(Country(kGer).GetTechnologyStatus().GetLevel(northland), 2);
}

} // namespace

// Germany holds Midfield, on France's continent, besides its own northern
// land.
TEST_F(PoliticsEffectsTest, AGovernmentInExileHandsItsHostTheLandNearTheHost)
{
    // The place of the host's capital tells which land counts as near, here the continent of
    // Riverbend.
    Country(kFra).SetCapital(kRiverbend);
    // France owns Midfield and Germany controls it, so only the controller has to change when the
    // exile begins.
    SetHolders(kMidfield, kFra, kGer);
    CEventScope scope = CountryScope(kGer);
    // The host is taken from FROM; the scope country is the one that goes into exile.
    scope.SetFromCountry(Tag(kFra));
    EXPECT_EQ(Run("form_government_in_exile = yes", scope), Rendered("FORM_GOVERMENT_IN_EXILE", {}));
    EXPECT_TRUE(Country(kGer).IsGovernmentInExile());
    EXPECT_EQ(Province(kMidfield).GetController(), Tag(kFra));
    EXPECT_EQ(Province(kWestmark).GetController(), Tag(kGer)) << "the north is another continent";
    EXPECT_EQ(Run("form_government_in_exile = no", CountryScope(kGer)), Rendered("REVOKE_GOVERMENT_IN_EXILE", {}));
    EXPECT_FALSE(Country(kGer).IsGovernmentInExile());
    EXPECT_EQ(Province(kWestmark).GetController(), Tag(kGer));
    // The line depends only on the yes, so it appears even where no country can act on it.
    EXPECT_EQ(Run("form_government_in_exile = yes", CEventScope(0)), Rendered("FORM_GOVERMENT_IN_EXILE", {}));
    EXPECT_FALSE(Country(kGer).IsGovernmentInExile()) << "a scope without a country changes nothing";
}
