/*
 * Drives the politics screen through its ministers, laws, occupation policies and puppets. The
 * Play functions open the screen, and those with a Check partner stop at an open selection window
 * or dialog. The Check function then finishes the choice, lets a day pass and reads the result
 * from the save's text, so it has to follow its Play on the same driver. FindRow and
 * ClickRowButton carry the shared work: a missing list or row becomes null, then false, then a
 * failed assertion.
 */
#include "tests/screens/politicsscreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/app/ingameidler.h"
#include "source/economy/governmentposition.h"
#include "source/economy/law.h"
#include "source/economy/minister.h"
#include "source/economy/occupation.h"
#include "source/views/lawentries.h"
#include "source/views/ministeritem.h"
#include "source/views/policyentries.h"
#include "source/views/politicsview.h"
#include "source/views/puppetentries.h"
#include "source/views/topbar.h"
#include "tests/screens/savedcountry.h"
#include "tests/screens/screendriver.h"

namespace
{

// Serves as the position's key in the cabinet rows and as the key read from GER's saved block.
const char kForeignMinister[] = "foreign_minister";
// GER's admissible foreign-minister candidate with a portrait.
constexpr unsigned int kAlbrecht = 907;

// Null covers a missing view, a failed click and a screen that stays hidden, so callers need one
// check.
CPoliticsView* OpenScreen(CScreenDriver& driver)
{
    auto* view = driver.GetView<CPoliticsView>(CPoliticsView::kArea);
    if (view == nullptr ||
        !driver.Click(FindWidget(driver.GetIdler().GetTopBar()->GetWindow(), {"topbarbutton_politics"})))
        return nullptr;
    return view->IsVisible() ? view : nullptr;
}

// A child of another type gives null, which the Play functions check for after opening a window.
CFixedWindow* Subwindow(const CPoliticsView& view, const char* name)
{
    return dynamic_cast<CFixedWindow*>(view.GetMainWindow()->FindChild(name));
}

// The first row of the list for which match holds; null for none.
template <class TRow, class TMatch>
const TRow* FindRow(const CGuiListbox* list, TMatch match)
{
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        const auto* row = dynamic_cast<const TRow*>(node->value);
        if (row != nullptr && match(*row))
            return row;
    }
    return nullptr;
}

// A row that FindRow did not find gives false here before it is touched, so the caller's
// ASSERT_TRUE reports it.
bool ClickRowButton(CScreenDriver& driver, const CStandardlistboxItem* row, const char* button)
{
    return row != nullptr && driver.Click(FindWidget(row->GetWindow(), {button}));
}

// Returns void because gtest's ASSERT macros leave the function with a plain return. Two frames
// pass before the dialog is expected gone.
void Agree(CScreenDriver& driver)
{
    ASSERT_TRUE(driver.Click(FindWidget(driver.FindShownWindow("DefaultDialog"), {"AgreeButton"})));
    driver.Frames(2);
    EXPECT_EQ(driver.FindShownWindow("DefaultDialog"), nullptr);
}

// The owner of the province in the saved game's province block.
std::string SavedOwner(const std::string& save, int province)
{
    // The leading line break ties the number to the start of a line: 221 finds "221=" there, but
    // not "1221=" or an indented "221=".
    const std::string start = "\n" + std::to_string(province) + "=";
    const std::size_t block = save.find(start);
    // A missing block is passed on as npos and so ends as an empty string.
    const std::size_t owner = block == std::string::npos ? block : save.find("owner=\"", block);
    // The text owner=" is 7 characters long, so the 3 after it are the country's tag, such as SLO.
    return owner == std::string::npos ? std::string() : save.substr(owner + 7, 3);
}

// The foreign minister's row of the cabinet lists; null without one.
const CMinisterItem* ForeignMinisterRow(const CPoliticsView& view)
{
    const auto isForeign = [](const CMinisterItem& row) {
        return row.GetGovernmentPosition() != nullptr && row.GetGovernmentPosition()->GetKey() == kForeignMinister;
    };
    const CFixedWindow& window = *view.GetMainWindow();
    const CMinisterItem* row = FindRow<CMinisterItem>(window.GetListbox("minister_list1"), isForeign);
    // The position may sit in either cabinet list, so the second is searched when the first has no
    // match.
    return row != nullptr ? row : FindRow<CMinisterItem>(window.GetListbox("minister_list2"), isForeign);
}

} // namespace

void PlayPolitics(CScreenDriver& driver)
{
    EXPECT_NE(OpenScreen(driver), nullptr);
}

void PlayPoliticsMinisters(CScreenDriver& driver)
{
    CPoliticsView* view = OpenScreen(driver);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(ClickRowButton(driver, ForeignMinisterRow(*view), "replace_minister"));
    const CFixedWindow* selection = Subwindow(*view, "minister_select_win");
    ASSERT_TRUE(selection != nullptr && selection->IsVisible());
    // The cabinet list has to give way while the selection window is open.
    EXPECT_FALSE(view->GetMainWindow()->GetListbox("minister_list1")->IsVisible());
}

void CheckPoliticsMinistersSave(CScreenDriver& driver)
{
    auto* view = driver.GetView<CPoliticsView>(CPoliticsView::kArea);
    const CFixedWindow* selection = Subwindow(*view, "minister_select_win");
    // The candidate is found by its id number, the same number the save is later expected to hold.
    const auto* albrecht =
        FindRow<CMinisterItem>(selection->GetListbox("minister_list_select_new"), [](const CMinisterItem& row) {
            return row.GetFixedMinister() != nullptr && row.GetFixedMinister()->GetID().number == kAlbrecht;
        });
    ASSERT_TRUE(ClickRowButton(driver, albrecht, "replace_minister"));
    driver.Frames(2);
    EXPECT_FALSE(selection->IsVisible());
    // The cabinet row follows once the command has run.
    const CFixedWindow* row = ForeignMinisterRow(*view)->GetWindow();
    EXPECT_EQ(row->GetInstantTextBox("name")->GetText(), CString("Konrad Albrecht"));
    const std::string save = driver.SaveAfterADay();
    // Comparing whole vectors demands exactly one value, so a second one read for the position
    // would fail as well.
    EXPECT_EQ(ReadSavedValues(save, "GER", kForeignMinister), std::vector<std::string>{std::to_string(kAlbrecht)});
}

void PlayPoliticsLaws(CScreenDriver& driver)
{
    CPoliticsView* view = OpenScreen(driver);
    ASSERT_NE(view, nullptr);
    const CLawGroup* conscription = GetLawDataBase().GetLawGroupByName("conscription_law");
    // Groups are compared by address, so the row's law has to point at the database's own group
    // object.
    const auto inGroup = [&](const CLawEntry& entry) { return entry.GetLaw().GetGroup() == conscription; };
    const auto* row = FindRow<CLawEntry>(view->GetMainWindow()->GetListbox("laws_listbox"), inGroup);
    ASSERT_TRUE(ClickRowButton(driver, row, "select_button"));
    const CFixedWindow* selection = Subwindow(*view, "law_selection_window");
    ASSERT_TRUE(selection != nullptr && selection->IsVisible());
    const auto isOneYear = [](const CPossibleLawEntry& entry) { return entry.GetLaw().GetKey() == "one_year_draft"; };
    const auto* oneYear = FindRow<CPossibleLawEntry>(selection->GetListbox("law_list"), isOneYear);
    ASSERT_TRUE(ClickRowButton(driver, oneYear, "select_button"));
    driver.Frames(2);
    // Choosing the law only asks; the dialog is left for CheckPoliticsLawsSave to agree to.
    EXPECT_NE(driver.FindShownWindow("DefaultDialog"), nullptr);
}

void CheckPoliticsLawsSave(CScreenDriver& driver)
{
    Agree(driver);
    const std::string save = driver.SaveAfterADay();
    EXPECT_EQ(ReadSavedValues(save, "GER", "conscription_law"), std::vector<std::string>{"one_year_draft"});
}

void PlayPoliticsOccupation(CScreenDriver& driver)
{
    CPoliticsView* view = OpenScreen(driver);
    ASSERT_NE(view, nullptr);
    const auto* albania =
        FindRow<CPolicyEntry>(view->GetMainWindow()->GetListbox("policies_listbox"),
                              [](const CPolicyEntry& entry) { return entry.GetCountry().GetString() == "ALB"; });
    ASSERT_TRUE(ClickRowButton(driver, albania, "select_button"));
    const CFixedWindow* selection = Subwindow(*view, "policy_selection_window");
    EXPECT_TRUE(selection != nullptr && selection->IsVisible());
}

void CheckPoliticsOccupationSave(CScreenDriver& driver)
{
    auto* view = driver.GetView<CPoliticsView>(CPoliticsView::kArea);
    const CFixedWindow* selection = Subwindow(*view, "policy_selection_window");
    const auto* puppet =
        FindRow<CPossiblePolicyEntry>(selection->GetListbox("policy_list"), [](const CPossiblePolicyEntry& entry) {
            return entry.GetPolicy().GetKey() == "puppet_administration";
        });
    ASSERT_TRUE(ClickRowButton(driver, puppet, "select_button"));
    // Unlike laws and puppets, no dialog is agreed to here: the choice itself closes the window.
    EXPECT_FALSE(selection->IsVisible());
    const std::string save = driver.SaveAfterADay();
    // The policy is looked up under ITA's entry for ALB, the occupier first and the occupied
    // country second.
    EXPECT_EQ(ReadSavedBlockValues(save, "ITA", "ALB", "occupation_policy"),
              std::vector<std::string>{"puppet_administration"});
}

void PlayPoliticsPuppet(CScreenDriver& driver)
{
    CPoliticsView* view = OpenScreen(driver);
    ASSERT_NE(view, nullptr);
    // The puppet window opens from a button of the screen itself, not from a list row as in the
    // other cases.
    ASSERT_TRUE(driver.Click(FindWidget(view->GetMainWindow(), {"create_puppet"})));
    const CFixedWindow* selection = Subwindow(*view, "puppet_select");
    ASSERT_TRUE(selection != nullptr && selection->IsVisible());
    const auto* slovakia =
        FindRow<CPuppetEntry>(selection->GetListbox("select_list"),
                              [](const CPuppetEntry& entry) { return entry.GetCandidate().GetString() == "SLO"; });
    ASSERT_TRUE(ClickRowButton(driver, slovakia, "vassal_selection_button"));
    driver.Frames(2);
    EXPECT_NE(driver.FindShownWindow("DefaultDialog"), nullptr);
}

void CheckPoliticsPuppetSave(CScreenDriver& driver)
{
    Agree(driver);
    const std::string save = driver.SaveAfterADay();
    // Both provinces must have passed to SLO; the number is printed with a failure to tell them
    // apart.
    for (int core : {221, 222})
        EXPECT_EQ(SavedOwner(save, core), "SLO") << core;
    EXPECT_NE(save.find("vassal"), std::string::npos);
}
