/*
 * Checks how a country's laws are shown and changed, with Germany as the country. The politics
 * view has a row for each law group; selecting one opens a window with the laws of that group, and
 * choosing an allowed law there brings up a confirmation dialog. Agreeing posts a command, and the
 * law changes only when the session runs it; the row follows at the next refresh. The last test
 * puts the command itself to the checks that decide whether it may run.
 */
#include "source/views/lawentries.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/country/countrycommands.h"
#include "source/economy/law.h"
#include "source/game/commandauthority.h"
#include "source/views/politicsdialogs.h"
#include "tests/source/views/politicsscreen.h"

namespace
{

CString Localised(const char* key)
{
    // The source location is that of this helper and not of the calling test.
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key);
}

class LawEntriesTest : public PoliticsScreenTest
{
protected:
    void SetUp() override
    {
        PoliticsScreenTest::SetUp();
        ShowViewOf("GER");
    }
    static CLaw& Law(const char* key) { return *GetLawDataBase().GetLawByName(key); }
    // Rows are addressed by position: 0 is the conscription group and 1 the economy group in the
    // tests below.
    CLawEntry& LawRow(int index) const { return Row<CLawEntry>(List("laws_listbox"), index); }
    CGuiListbox& Choices() const { return List("law_selection_window", "law_list"); }
    CPossibleLawEntry& Choice(const char* key) const
    {
        for (const auto* node = Choices().GetRows().GetHead(); node; node = node->next) {
            auto& row = dynamic_cast<CPossibleLawEntry&>(*node->value);
            if (row.GetLaw().GetKey() == key)
                return row;
        }
        // The function returns a reference and so cannot report a missing row with null; the
        // exception fails the test and carries the key that was sought.
        throw std::out_of_range(key);
    }
    // Serves both kinds of row, since the law rows and the choices use the same button name.
    static TButton& Button(const CStandardlistboxItem& row) { return *row.GetWindow()->GetButton("select_button"); }
};

TEST_F(LawEntriesTest, EachRealGroupHasARowWithTheCountrysNameOfItsLaw)
{
    const CLawDataBase& laws = GetLawDataBase();
    // One group of the database gets no row, hence one less than the number of groups.
    ASSERT_EQ(List("laws_listbox").GetRowCount(), laws.GetNumberOfLawGroups() - 1);
    const CLawEntry& conscription = LawRow(0);
    EXPECT_EQ(&conscription.GetLaw(), &Law("two_year_draft"));
    // The text stored under the law's key plus the country tag wins over the law's general name.
    // The next check makes sure that the two differ, as otherwise this one would prove nothing.
    EXPECT_EQ(Text(conscription, "which"), Localised("two_year_draft_GER"));
    EXPECT_NE(Text(conscription, "which"), Law("two_year_draft").GetName());
    EXPECT_EQ(Text(conscription, "category"), laws.GetLawGroupByName("conscription_law")->GetName());
    EXPECT_EQ(m_view->GetTooltip(conscription.GetWindow()->GetInstantTextBox("which")).text,
              Law("two_year_draft").GetDescription());
    EXPECT_TRUE(m_view->GetTooltip(conscription.GetWindow()->GetInstantTextBox("category")).text.IsEmpty());

    // A group held with the null law: the row opens an empty selection.
    Country("GER").SetLaw(*Law("war_economy").GetGroup(), GetNullLaw());
    // The view is shown again so that its rows pick up the law set behind its back.
    m_view->Show();
    const CLawEntry& economy = LawRow(1);
    EXPECT_EQ(&economy.GetLaw(), GetNullLaw());
    EXPECT_EQ(Text(economy, "which"), GetNullLaw()->GetName());
    // Goes through the button's observers, as a real click does, where other tests call Select()
    // on the row directly.
    Button(economy).NotifyAll(&CButtonObserver::Clicked);
    EXPECT_TRUE(Window("law_selection_window").IsVisible());
    // The country holds the null law in the economy group, yet the window lists none of that
    // group's laws and leaves the category blank.
    EXPECT_EQ(Choices().GetRowCount(), 0);
    EXPECT_TRUE(Window("law_selection_window").GetInstantTextBox("category")->GetText().IsEmpty());
}

TEST_F(LawEntriesTest, TheSelectionMarksTheLawInForceAndOffersOnlyAllowedOthers)
{
    LawRow(0).Select();
    ASSERT_TRUE(Window("law_selection_window").IsVisible());
    EXPECT_EQ(Window("law_selection_window").GetInstantTextBox("category")->GetText(), Localised("conscription_law"));
    ASSERT_EQ(Choices().GetRowCount(), 3);
    struct Case
    {
        const char* law;
        bool current;
    };
    for (const Case& c : {Case{"volunteer_army", false}, Case{"one_year_draft", false}, Case{"two_year_draft", true}}) {
        const CPossibleLawEntry& row = Choice(c.law);
        EXPECT_EQ(Marks(row, "current_indicator"), c.current) << c.law;
        // This mark means only that the law is not in force. The war economy further down carries
        // it too, although its button is disabled.
        EXPECT_EQ(Marks(row, "possible_indicator"), !c.current) << c.law;
        EXPECT_EQ(Button(row).IsDisabled(), c.current) << c.law;
        EXPECT_EQ(Text(row, "effect"), Law(c.law).GetDescription()) << c.law;
        // The law in force explains why it cannot be chosen; the others list their conditions,
        // whether or not they are met.
        EXPECT_EQ(m_view->GetTooltip(&Button(row)).text,
                  c.current ? Localised("POL_CURRENT_LAW") : Law(c.law).DescribeAllow(Tag("GER")))
            << c.law;
    }
    EXPECT_EQ(Text(Choice("two_year_draft"), "name"), Localised("two_year_draft_GER"));

    // A war economy needs a war: disabled, its conditions as the tooltip.
    m_view->OpenLawSelection(*Law("war_economy").GetGroup());
    const CPossibleLawEntry& war = Choice("war_economy");
    EXPECT_TRUE(Button(war).IsDisabled());
    EXPECT_TRUE(Marks(war, "possible_indicator"));
    const CString conditions = m_view->GetTooltip(&Button(war)).text;
    EXPECT_FALSE(conditions.IsEmpty());
    EXPECT_EQ(conditions, Law("war_economy").DescribeAllow(Tag("GER")));
    EXPECT_FALSE(Button(Choice("full_civilian_economy")).IsDisabled());
}

TEST_F(LawEntriesTest, DecliningKeepsTheSelectionAndAgreeingPostsOneChangeShownOnceExecuted)
{
    LawRow(0).Select();
    Choice("one_year_draft").Select();
    // Selecting an allowed law changes nothing yet; it only puts a dialog into the idler.
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1) << "the dialog waits for an answer";

    CLawChangeConfirmDialog declined(*m_idler, *m_view, Law("one_year_draft"));
    declined.OnDecline();
    // An Update() that returns false means that the dialog is finished. Declining ends it but
    // leaves the selection window open for another choice.
    EXPECT_FALSE(declined.Update());
    EXPECT_TRUE(Window("law_selection_window").IsVisible());

    // Despite its name this dialog is never answered; it only supplies the texts and the position
    // for the comparisons.
    CLawChangeConfirmDialog agreed(*m_idler, *m_view, Law("two_year_draft"));
    EXPECT_EQ(agreed.GetWindow()->GetTextBox("Title")->GetText(), Localised("CONFIRM_CHANGE_LAW_TITLE"));
    EXPECT_EQ(agreed.GetWindow()->GetTextBox("Description")->GetText(),
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "CONFIRM_CHANGE_LAW_DESC", "LAW",
                               Law("two_year_draft").GetName()));
    CLawChangeConfirmDialog dialog(*m_idler, *m_view, Law("one_year_draft"));
    EXPECT_EQ(dialog.GetPosition().x, agreed.GetPosition().x);
    dialog.OnAgree();
    // A second click before the dialog has gone away must do no harm, so agreeing is repeated on
    // purpose.
    dialog.OnAgree();
    EXPECT_FALSE(Window("law_selection_window").IsVisible());
    EXPECT_EQ(&LawRow(0).GetLaw(), &Law("two_year_draft")) << "nothing changes before the command runs";
    // Runs the posted command. The country has the new law from here on, while the row still needs
    // the refresh below.
    m_session.Update();
    EXPECT_EQ(Country("GER").GetLaw(*Law("one_year_draft").GetGroup()), &Law("one_year_draft"));
    m_view->Refresh();
    EXPECT_EQ(&LawRow(0).GetLaw(), &Law("one_year_draft"));
    // Here the row shows the law's general name, unlike the two-year draft with its German one.
    EXPECT_EQ(Text(LawRow(0), "which"), Law("one_year_draft").GetName());
}

// The dialog checks its law again on every update. Germany is not at war, so the war economy ends
// the dialog without a click, while the allowed law keeps its dialog open.
TEST_F(LawEntriesTest, AConfirmationOfALawNoLongerAllowedClosesUnposted)
{
    CLawChangeConfirmDialog dialog(*m_idler, *m_view, Law("war_economy"));
    EXPECT_FALSE(dialog.IsStillValid());
    EXPECT_FALSE(dialog.Update());
    EXPECT_TRUE(CLawChangeConfirmDialog(*m_idler, *m_view, Law("full_civilian_economy")).Update());
}

// The host refuses a change of Germany's law from another machine, and a
// law that the country may not adopt or that belongs to another group.
TEST_F(LawEntriesTest, TheCommandActsOnlyForTheSendersCountryAndItsAllowedLaws)
{
    const CLaw& oneYear = Law("one_year_draft");
    CChangeLawCommand change(Tag("GER"), oneYear, *oneYear.GetGroup());
    // Two separate questions: IsValid() looks at the content of the command, IsAllowedFrom() at
    // who sent it. This command is valid and is still refused to that sender.
    EXPECT_TRUE(change.IsValid());
    EXPECT_FALSE(change.IsAllowedFrom(CCommandSender{2, false}));
    // Three ways to be invalid: a law whose conditions are not met, an allowed law paired with the
    // wrong group, and an empty country tag.
    EXPECT_FALSE(CChangeLawCommand(Tag("GER"), Law("war_economy"), *Law("war_economy").GetGroup()).IsValid());
    EXPECT_FALSE(CChangeLawCommand(Tag("GER"), oneYear, *Law("war_economy").GetGroup()).IsValid());
    EXPECT_FALSE(CChangeLawCommand(CCountryTag(), oneYear, *oneYear.GetGroup()).IsValid());
}

} // namespace
