/*
 * Plays the diplomacy view as Germany and checks what the clicks leave in the game state and the
 * save. The plays open the view through OpenView and find their rows through FindRow and the
 * helpers built on it. Each check carries on from its play: CheckProposalSave needs the dialog
 * PlayProposalDialog leaves open, CheckDecisionSave the view from PlayDecisionsList, and
 * CheckInfluenceSave the influence agreed in PlayAlignmentTriangle. PrepareWithoutPolishPact edits
 * a settings file on disk, so it has to run before the game reads that file.
 */
#include "tests/screens/diplomacyscreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/app/ingameidler.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomaticaction.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/events/decision.h"
#include "source/views/diplomacy/countrylistitem.h"
#include "source/views/diplomacy/decisionentry.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "source/views/diplomacy/relationentry.h"
#include "source/views/topbar.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

const char kPartner[] = "POL";
const char kOpenDecision[] = "ger_rhineland_guarantee";
const char kInfluenced[] = "AUS";

// Gives the view only if it is visible after the click. Null stands for a missing view, a failed
// click or a view that stayed hidden, so the plays assert on it before going on.
CDiplomacyView* OpenView(CScreenDriver& driver)
{
    auto* view = driver.GetView<CDiplomacyView>(CDiplomacyView::kArea);
    if (view == nullptr || !driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_diplo"})))
        return nullptr;
    return view->IsVisible() ? view : nullptr;
}

CFixedWindow* CountryInfo(const CDiplomacyView& view)
{
    // Null when the child is missing or of another class, so the caller has to check before using
    // it.
    return dynamic_cast<CFixedWindow*>(view.GetMainWindow()->FindChild("country_info"));
}

// The first row of the list of the class for which match holds; null for none.
template <class TRow, class TMatch>
const TRow* FindRow(const CGuiListbox* list, TMatch match)
{
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        // Rows of other classes give null here and are skipped, so match only sees rows of the
        // wanted class.
        const auto* row = dynamic_cast<const TRow*>(node->value);
        if (row != nullptr && match(*row))
            return row;
    }
    return nullptr;
}

// The partner's row of the country list clicked by its check box, once
// the neighbours are listed: the whole list scrolls them out of sight.
bool SelectPartner(CScreenDriver& driver, const CDiplomacyView& view, const char* partner = kPartner)
{
    if (!driver.Click(FindWidget(view.GetMainWindow(), {"alignment", "neighbours_button"})))
        return false;
    const auto* row = FindRow<CCountrylistItem>(view.GetCountryListbox(), [partner](const CCountrylistItem& item) {
        return item.GetCountry().GetString() == partner;
    });
    // The selection is read back from the view, so a click that lands but leaves another country
    // selected also counts as a failure.
    return row != nullptr && driver.Click(row->GetWindow()->GetCheckBox("country_button")) &&
           view.GetSelectedCountry().GetString() == partner;
}

// The row that proposes an action of the kind; null for none.
const CDiplomaticActionItem* ActionRow(const CDiplomacyView& view, int kind)
{
    // Both the kind and a true value are required, so a row of the same kind with a false value is
    // not mistaken for the one that proposes.
    return FindRow<CDiplomaticActionItem>(view.GetActionListbox(), [kind](const CDiplomaticActionItem& row) {
        return row.GetAction().GetTypeToken() == kind && row.GetAction().GetValue();
    });
}

const CDiplomaticActionItem* NapRow(const CDiplomacyView& view)
{
    return ActionRow(view, kKeywordNap);
}

// The countries of the relation list from its head.
std::vector<CCountryTag> ListedRelations(const CDiplomacyView& view)
{
    std::vector<CCountryTag> countries;
    const CGuiListbox* list = view.GetRelationListbox();
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (const auto* row = dynamic_cast<const CRelationEntry*>(node->value))
            countries.push_back(row->GetCountry());
    }
    return countries;
}

const CDecisionEntry* OpenDecisionRow(const CDiplomacyView& view)
{
    // The row is found by the decision's key and not by its place, so further decisions in the
    // list do not disturb the search.
    return FindRow<CDecisionEntry>(view.GetMainWindow()->GetListbox("decisions_listbox"), [](const CDecisionEntry& row) {
        return row.GetDecision().GetKey() == CString(kOpenDecision);
    });
}

} // namespace

void PrepareWithoutPolishPact(const std::filesystem::path& folder)
{
    const std::filesystem::path file = folder / "gameplaysettings.txt";
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    std::string settings = text.str();
    const std::size_t pact = settings.find("nap = { first = \"GER\" second = \"POL\"");
    // Without this stop, erase would be called at npos and throw out_of_range.
    ASSERT_NE(pact, std::string::npos);
    // Cuts from the entry's start up to its line break, which stays. The whole entry therefore has
    // to sit on one line: with its closing brace on a later line, that brace would be left behind
    // without a partner.
    settings.erase(pact, settings.find('\n', pact) - pact);
    // Opening the stream empties the file, so the text has to be fully read before this point. The
    // temporary is closed at the end of the statement, which puts the new text on disk before the
    // function returns.
    std::ofstream(file) << settings;
}

void PlayDiplomacyView(CScreenDriver& driver)
{
    const CDiplomacyView* view = OpenView(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"sortby_threat_button"})));
    // The first click sorts descending.
    EXPECT_TRUE(view->GetSortDirection());
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"axis", "faction_symbol_button"})));
    const CList<CCountryTag>& listed = view->GetListedCountries();
    // An empty list would let the loop below pass without checking a single country.
    ASSERT_FALSE(listed.IsEmpty());
    for (const auto* node = listed.GetHead(); node; node = node->next)
        EXPECT_EQ(node->value.GetCountry()->GetFaction()->GetTag(), CString("axis"));
}

void PlayDiplomacyPanel(CScreenDriver& driver)
{
    const CDiplomacyView* view = OpenView(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SelectPartner(driver, *view));
    const CFixedWindow* info = CountryInfo(*view);
    ASSERT_NE(info, nullptr);
    // Pins the starting state, so that the toggle click below is known to go from the status list
    // to the relations and not back.
    EXPECT_TRUE(info->GetListbox("diplostatus_list")->IsVisible());
    ASSERT_TRUE(driver.Click(FindWidget(info, {"toggle_diploview_button"})));
    // The first toggle lists the highest relation first.
    std::vector<CCountryTag> listed = ListedRelations(*view);
    // With a single entry, front and back would be the same country and the comparison below would
    // prove nothing.
    ASSERT_GT(listed.size(), 1u);
    // Only the two ends are compared. Equal relations are allowed here, hence >=, while the names
    // further down have to differ, hence the strict >.
    EXPECT_GE(GetRelationValue(LookupCountryTag(kPartner), listed.front()),
              GetRelationValue(LookupCountryTag(kPartner), listed.back()));
    ASSERT_TRUE(driver.Click(FindWidget(info, {"relation_list_window", "sortby_nation_button"})));
    // The first click by nation lists Z to A.
    listed = ListedRelations(*view);
    // ListedRelations returns a copy, so the list was read again after the sort click and its size
    // has to be checked anew.
    ASSERT_GT(listed.size(), 1u);
    EXPECT_GT(listed.front().GetName(), listed.back().GetName());
    for (const CCountryTag& country : listed)
        EXPECT_NE(country.GetString(), CString(kPartner));
}

void PlayProposalDialog(CScreenDriver& driver)
{
    const CDiplomacyView* view = OpenView(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SelectPartner(driver, *view));
    const CDiplomaticActionItem* nap = NapRow(*view);
    ASSERT_NE(nap, nullptr);
    ASSERT_TRUE(driver.Click(nap->GetButton()));
    driver.Frames(2);
    EXPECT_NE(driver.FindShownWindow("DefaultDiplomacyDialog"), nullptr);
}

void CheckProposalSave(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CDiplomacyView>(CDiplomacyView::kArea);
    const CCountryTag partner = LookupCountryTag(kPartner);
    const CDiplomacyStatus& relation = *LookupCountryTag("GER").GetCountry()->GetRelation(partner);
    // Copied by value before the offer goes out: relation is a reference and follows the running
    // game, so it could not show the old value at the end.
    const CFixedPoint before = relation.GetValue();
    // Worked out before the click, from the date on which the diplomat leaves. After the day's run
    // below, the same call would start from a later date.
    const CKovDate arrival = CCountry::GetDiplomatArrival(GetCurrentGameState().GetDate());
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("DefaultDiplomacyDialog"), {"AgreeButton"})));
    driver.Frames(2);
    EXPECT_EQ(driver.FindShownWindow("DefaultDiplomacyDialog"), nullptr);
    // The offer waits with the country that receives it, so Poland's list is the one to look at
    // and not Germany's.
    EXPECT_EQ(partner.GetCountry()->GetPendingDiplomaticActions().GetSize(), 1);
    // The row stays off while the diplomat travels.
    const CDiplomaticActionItem* nap = NapRow(*view);
    ASSERT_NE(nap, nullptr);
    EXPECT_TRUE(nap->GetButton()->IsDisabled());
    const std::string save = driver.SaveAfterADay();
    // The expected list has one element, so the date must turn up exactly once and equal the one
    // worked out before the click.
    EXPECT_EQ(ReadSavedBlockValues(save, "GER", kPartner, "last_send_diplomat"),
              std::vector<std::string>{arrival.ToString().GetString()});
    // Poland's AI has answered: a pact, or the relation a refusal costs.
    // Others' offers may be on their way to Poland by then.
    for (const auto* node = partner.GetCountry()->GetPendingDiplomaticActions().GetHead(); node; node = node->next)
        EXPECT_NE(node->value->GetActor(), LookupCountryTag("GER"));
    // Either answer passes, as this test does not fix which one the AI gives. From a relation of
    // 20, a refusal that leaves 18 passes; still 20 with no pact fails, because then no answer has
    // taken effect.
    EXPECT_TRUE(relation.HasNap() || relation.GetValue() < before);
}

void PlayDecisionsList(CScreenDriver& driver)
{
    const CDiplomacyView* view = OpenView(driver);
    ASSERT_NE(view, nullptr);
    const CDecisionEntry* open = OpenDecisionRow(*view);
    ASSERT_NE(open, nullptr);
    // CheckDecisionSave later clicks this row's button, which needs the decision to be selectable.
    EXPECT_TRUE(open->IsSelectable());
}

void CheckDecisionSave(CScreenDriver& driver)
{
    const auto* view = driver.GetView<CDiplomacyView>(CDiplomacyView::kArea);
    const CDecisionEntry* open = OpenDecisionRow(*view);
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(driver.Click(open->GetWindow()->GetButton("select_button")));
    driver.Frames(2);
    const std::string save = driver.SaveAfterADay();
    // The decision's key is also the name of the flag it sets, so the same constant finds the row
    // and the saved value.
    EXPECT_EQ(ReadSavedBlockValues(save, "GER", "flags", kOpenDecision), std::vector<std::string>{"yes"});
}

void PlayAlignmentTriangle(CScreenDriver& driver)
{
    const CDiplomacyView* view = OpenView(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SelectPartner(driver, *view, kInfluenced));
    const CDiplomaticActionItem* influence = ActionRow(*view, kKeywordInfluence);
    ASSERT_NE(influence, nullptr);
    EXPECT_FALSE(influence->GetButton()->IsVisible()) << "the row lies below the list's shown rows";
    // A button outside the shown rows is not visible, so the list has to be scrolled before the
    // click.
    ASSERT_TRUE(driver.ScrollIntoView(view->GetActionListbox(), influence->GetButton()));
    ASSERT_TRUE(driver.Click(influence->GetButton()));
    driver.Frames(2);
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("DefaultDiplomacyDialog"), {"AgreeButton"})));
    driver.Frames(2);
    EXPECT_EQ(driver.FindShownWindow("DefaultDiplomacyDialog"), nullptr);
    EXPECT_EQ(view->GetSelectedCountry().GetString(), CString(kInfluenced));
}

void CheckInfluenceSave(CScreenDriver& driver)
{
    // One hour is enough for the influence to reach the save, whereas the proposal and decision
    // checks run a whole day.
    const std::string save = driver.SaveAfterAnHour();
    EXPECT_TRUE(SavesRelation(save, "influence", "GER", kInfluenced));
}
