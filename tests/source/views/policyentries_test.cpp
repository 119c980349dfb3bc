/*
 * Checks the occupation policy part of the politics view, from the rows of occupied enemies to the
 * command that changes a policy. Each test sets up who controls what, then calls ShowViewOf,
 * because the country rows are filled when the view is shown. Selecting a country row opens the
 * list of policies, and selecting one of those closes it and posts a command. The command is only
 * recorded by the test's owner, so the tests execute it by hand and call Refresh to see the new
 * policy.
 */
#include "source/views/policyentries.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "source/country/countrycommands.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/occupation.h"
#include "source/game/commandauthority.h"
#include "source/map/province.h"
#include "tests/source/views/politicsscreen.h"

namespace
{

constexpr int kVlore = 252;

class PolicyEntriesTest : public PoliticsScreenTest
{
protected:
    static CProvince& Province(int id) { return *GetCurrentGameState().GetProvince(id); }
    // The owner's first province, now held by the controller.
    static void OccupyFor(const char* owner, const char* controller)
    {
        // The owner needs at least one province, as the head of its list is read without a check.
        CProvince& province = Province(Country(owner).GetOwnedProvinces().GetHead()->value);
        province.SetController(Tag(controller), GetCurrentGameState().GetDate(), false, false);
    }
    // Gives the tags in list order. The cast to a reference throws if a row of another type is in
    // the list, which fails the test.
    std::vector<CString> ListedCountries() const
    {
        std::vector<CString> tags;
        for (const auto* node = List("policies_listbox").GetRows().GetHead(); node; node = node->next)
            tags.push_back(dynamic_cast<const CPolicyEntry&>(*node->value).GetCountry().GetString());
        return tags;
    }
    CGuiListbox& Choices() const { return List("policy_selection_window", "policy_list"); }
    static TButton& Button(const CStandardlistboxItem& row) { return *row.GetWindow()->GetButton("select_button"); }
    static COccupationPolicy& Policy(const char* key) { return *FindOccupationPolicy(key); }
};

// Italy holds Albania's Vlore from the start; French land that Italy holds
// outside a war gets no row, nor does Albania once Vlore is back.
TEST_F(PolicyEntriesTest, OnlyEnemiesOwningProvincesThePlayerControlsGetRows)
{
    // The whole test rests on this state of the sample world, so it stops here if Vlore is held by
    // someone else.
    ASSERT_EQ(Province(kVlore).GetController(), Tag("ITA"));
    OccupyFor("FRA", "ITA");
    ShowViewOf("ITA");
    EXPECT_EQ(ListedCountries(), std::vector<CString>{"ALB"});

    // Rows stay as they are until the view is shown again.
    Province(kVlore).SetController(Tag("ALB"), GetCurrentGameState().GetDate(), false, false);
    m_view->Refresh();
    EXPECT_EQ(ListedCountries(), std::vector<CString>{"ALB"});
    // Showing the same view again is enough to fill the list afresh, and no new view is needed.
    m_view->Show();
    EXPECT_TRUE(ListedCountries().empty());
}

TEST_F(PolicyEntriesTest, TheSelectionOffersEveryRealPolicyAndAChoicePostsAtOnce)
{
    ShowViewOf("ITA");
    ASSERT_EQ(List("policies_listbox").GetRowCount(), 1);
    CPolicyEntry& albania = Row<CPolicyEntry>(List("policies_listbox"), 0);
    EXPECT_EQ(Text(albania, "country"), Tag("ALB").GetName());
    // Until a policy has been chosen, the row shows the name of the null policy rather than an
    // empty text.
    EXPECT_EQ(Text(albania, "which"), GetNullOccupationPolicy()->GetName());
    albania.Select();
    ASSERT_TRUE(Window("policy_selection_window").IsVisible());
    EXPECT_EQ(Window("policy_selection_window").GetInstantTextBox("category")->GetText(), Tag("ALB").GetName());
    // The database also counts the null policy, which is not offered as a choice, hence one row
    // less.
    ASSERT_EQ(Choices().GetRowCount(), GetOccupationPolicyDataBase().GetCount() - 1);
    // With no policy in force, every choice is marked possible and none current, and each button
    // explains in its tooltip what the choice requires of Italy.
    for (const auto* node = Choices().GetRows().GetHead(); node; node = node->next) {
        const auto& row = dynamic_cast<const CPossiblePolicyEntry&>(*node->value);
        EXPECT_TRUE(Marks(row, "possible_indicator"));
        EXPECT_FALSE(Marks(row, "current_indicator"));
        EXPECT_FALSE(Button(row).IsDisabled());
        EXPECT_EQ(m_view->GetTooltip(&Button(row)).text, row.GetPolicy().DescribeAllow(Tag("ITA")));
    }

    CPossiblePolicyEntry& puppet = Row<CPossiblePolicyEntry>(Choices(), 1);
    // Compares addresses, since policies are single objects in the database. It also guards the
    // row index 1 that is used again further down.
    ASSERT_EQ(&puppet.GetPolicy(), &Policy("puppet_administration"));
    puppet.Select();
    EXPECT_FALSE(Window("policy_selection_window").IsVisible());
    ASSERT_EQ(m_screen->owner.posted.size(), 1u);
    // The command stays owned by the list of posted commands, and this pointer only looks at it.
    auto* command = dynamic_cast<CChangeOccupationPolicyCommand*>(m_screen->owner.posted.front().get());
    ASSERT_NE(command, nullptr);
    // The session of the fixture has machine id 1, so a command coming from sender 2 must be
    // refused although it is valid in itself.
    EXPECT_FALSE(command->IsAllowedFrom(CCommandSender{2, false}));
    ASSERT_TRUE(command->IsValid());
    command->Execute();
    EXPECT_EQ(&GetAppliedPolicy(Tag("ALB")), &Policy("puppet_administration"));
    // Refresh updates the text of the existing row, so the reference taken at the start still
    // serves.
    m_view->Refresh();
    EXPECT_EQ(Text(albania, "which"), Policy("puppet_administration").GetName());
    const CTextLine tooltip = m_view->GetTooltip(albania.GetWindow()->GetInstantTextBox("which"));
    EXPECT_EQ(tooltip.text, Policy("puppet_administration").GetDescription());
    EXPECT_EQ(tooltip.second, Policy("puppet_administration").GetDescriptionText());

    // The policy in force stays selectable and posts again.
    albania.Select();
    const CPossiblePolicyEntry& current = Row<CPossiblePolicyEntry>(Choices(), 1);
    // The marks change places on the policy in force: current is shown and possible hidden, while
    // the button remains enabled.
    EXPECT_TRUE(Marks(current, "current_indicator"));
    EXPECT_FALSE(Marks(current, "possible_indicator"));
    EXPECT_FALSE(Button(current).IsDisabled());
}

TEST_F(PolicyEntriesTest, APeacefulPlayerHasNoRowsAndTheSelectionsNeverShowTogether)
{
    // Germany has no enemy whose land it holds, so the list is empty.
    ShowViewOf("GER");
    EXPECT_EQ(List("policies_listbox").GetRowCount(), 0);
    m_view->OpenPuppetSelection();
    EXPECT_TRUE(Window("puppet_select").IsVisible());
    // Each opening has to close the selection that was open before it: first puppet, then policy,
    // then liberation. Showing the view again closes the last one.
    m_view->OpenPolicySelection(Tag("ALB"));
    EXPECT_FALSE(Window("puppet_select").IsVisible());
    m_view->OpenLiberateSelection();
    EXPECT_FALSE(Window("policy_selection_window").IsVisible());
    EXPECT_TRUE(Window("liberate_select").IsVisible());
    m_view->Show();
    EXPECT_FALSE(Window("liberate_select").IsVisible());
}

} // namespace
