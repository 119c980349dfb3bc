/*
 * Checks the politics view in two steps: first the plain functions that format its values, then
 * the view itself on the sample world seen by Germany. The fixture creates the view but does not
 * show it, so each test that reads rows calls Show first. Changes to the country reach the widgets
 * through Refresh. Actions post a command to the owner, which merely stores it, so a test must
 * execute it before the country changes.
 */
#include "source/views/politicsview.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/country/countrycommands.h"
#include "source/country/mobilizecommand.h"
#include "source/economy/faction.h"
#include "source/economy/governmentposition.h"
#include "source/economy/ideology.h"
#include "source/economy/ideologydata.h"
#include "source/economy/minister.h"
#include "source/game/kovdate.h"
#include "source/map/province.h"
#include "source/views/ministeritem.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Builds a value from its raw form, which counts thousandths: 1500 is 1.5.
CFixedPoint Raw(int raw)
{
    CFixedPoint value;
    value.SetRaw(raw);
    return value;
}

TEST(PoliticsViewValues, WarfareFiguresAreColouredBySignWithTwoDecimals)
{
    // Zero is a case of its own, with the neutral colour and no sign. Positive values get an
    // explicit plus, and the minus of -0.25 comes with the bad colour.
    const std::pair<int, CString> cases[] = {{1500, CString(kColourGood) + "+1.50"},
                                             {0, CString(kColourNeutral) + "0.00"},
                                             {-250, CString(kColourBad) + "-0.25"},
                                             {2000, CString(kColourGood) + "+2.00"}};
    for (const auto& [raw, text] : cases)
        EXPECT_EQ(CPoliticsView::FormatWarfareValue(Raw(raw)), text) << raw;
}

TEST(PoliticsViewValues, OrganisationBarsTruncateTowardZero)
{
    // Truncation differs from rounding in each of these: 12.999 gives 12, -0.5 gives 0, and -1.5
    // gives -1 where rounding down would give -2.
    EXPECT_EQ(GetOrganisationBarValue(Raw(12999)), 12);
    EXPECT_EQ(GetOrganisationBarValue(Raw(-500)), 0);
    EXPECT_EQ(GetOrganisationBarValue(Raw(-1500)), -1);
}

TEST(PoliticsViewValues, PositionsSplitAfterTheFirstHalf)
{
    // The count includes entry 0, which is no real position. Of the remaining count - 1, half
    // rounded down goes into the first list: 10 entries leave 9 and put 4 there, 6 leave 5 and put
    // 2 there, and 2 leave a single position that goes into the second list.
    const struct
    {
        int count;
        std::vector<int> first;
    } cases[] = {{10, {1, 2, 3, 4}}, {2, {}}, {3, {1}}, {6, {1, 2}}};
    for (const auto& c : cases) {
        std::vector<int> first;
        for (int position = 1; position < c.count; ++position) {
            if (MinisterListOf(position, c.count) == 1)
                first.push_back(position);
        }
        EXPECT_EQ(first, c.first) << c.count;
    }
}

TEST(PoliticsViewValues, PortraitsAreFilesOfPlainNamesOnly)
{
    // The name becomes part of a file path, so one with a slash, a backslash or leading dots must
    // not be used. It gets the picture of an empty position, just as an empty name does.
    const std::pair<const char*, const char*> cases[] = {{"M901", "gfx\\pictures\\portraits\\M901.tga"},
                                                         {"", "gfx\\pictures\\portraits\\empty_position.tga"},
                                                         {"..\\x", "gfx\\pictures\\portraits\\empty_position.tga"},
                                                         {"a/b", "gfx\\pictures\\portraits\\empty_position.tga"}};
    for (const auto& [picture, file] : cases)
        EXPECT_EQ(GetPortraitFile(picture), file) << picture;
}

class PoliticsViewTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        m_germany = GetCurrentGameState().GetPlayerCountry().GetCountry();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // country without checking it again.
        ASSERT_NE(m_germany, nullptr);
        // As a new game starts: its date, the ministers of the day available.
        GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
        // Adds the sample ministers that exist and are alive on the start day. Those already in
        // the country's list are skipped, as a second entry would show up twice among the
        // candidates.
        for (unsigned int id = 901; id <= 909; ++id) {
            CMinister* minister = FindMinister(id);
            if (minister != nullptr && minister->IsAliveOn(CKovDate(1936, 1, 1)) &&
                !m_germany->GetMinisters().Contains(minister))
                m_germany->GetMinisters().AddTail(minister);
        }
        // Created after the ministers are in place, and left unshown so that a test can still
        // change the country first.
        m_view = std::make_unique<CPoliticsView>(Owner());
        ASSERT_NE(m_view->GetMainWindow(), nullptr);
    }
    void TearDown() override
    {
        m_view.reset();
        CViewTest::TearDown();
    }

    // Entry 0 is not a real ideology, so the tests count from 1.
    static const CIdeology& Ideology(int index) { return *GetIdeologyDataBase().GetItems().GetAt(index); }
    static const CGovernmentPosition& Position(const char* key)
    {
        return *GetGovernmentPositionDataBase().GetByName(key);
    }
    CFixedWindow& Main() const { return *m_view->GetMainWindow(); }
    CGuiListbox& List(const char* name) const { return *Main().GetListbox(name); }
    CFixedWindow& Selection() const
    {
        return dynamic_cast<CFixedWindow&>(Main().GetWindow("minister_select_win")->GetWidget());
    }
    CGuiListbox& Candidates() const { return *Selection().GetListbox("minister_list_select_new"); }
    CMinisterItem& Row(const CGuiListbox& list, const CGovernmentPosition* position) const
    {
        for (const auto* row = list.GetRows().GetHead(); row; row = row->next) {
            auto* minister = dynamic_cast<CMinisterItem*>(row->value);
            if (minister != nullptr && minister->GetGovernmentPosition() == position)
                return *minister;
        }
        // Records the failure but does not stop the test. The first row is returned because the
        // function has to return a reference, so the list must not be empty.
        ADD_FAILURE() << "no row";
        return *static_cast<CMinisterItem*>(list.GetRows().GetHead()->value);
    }
    // Finds the right list with the same split that the view uses, so the tests need not know on
    // which side a position stands.
    CMinisterItem& CabinetRow(const char* key) const
    {
        const CGovernmentPosition* position = &Position(key);
        const bool first = MinisterListOf(position->GetIndex(), GetGovernmentPositionDataBase().GetCount()) == 1;
        return Row(List(first ? "minister_list1" : "minister_list2"), position);
    }
    static TButton& Button(const CMinisterItem& row) { return *row.GetWindow()->GetButton("replace_minister"); }
    static CString Text(const CMinisterItem& row, const char* name)
    {
        return row.GetWindow()->GetInstantTextBox(name)->GetText();
    }
    // Sets every ideology, not just the ones given: the first value goes to ideology 1, the second
    // to ideology 2, and the rest become zero so that nothing of the sample's own popularity
    // remains.
    void SetPopularity(const std::vector<int>& raws)
    {
        CIdeologyData& popularity = m_germany->AccessIdeologyPopularity();
        for (int index = 1; index < GetIdeologyDataBase().GetItems().GetSize(); ++index) {
            const std::size_t place = static_cast<std::size_t>(index - 1);
            popularity.SetValue(Ideology(index), Raw(place < raws.size() ? raws[place] : 0), 0);
        }
    }
    std::vector<int> Shares() const
    {
        std::vector<int> shares;
        for (const auto& slice : MakePopularitySlices(m_germany->AccessIdeologyPopularity()))
            shares.push_back(slice.share);
        return shares;
    }
    CCountry* m_germany = nullptr;
    std::unique_ptr<CPoliticsView> m_view;
};

TEST_F(PoliticsViewTest, PopularitySlicesAreWholePercentsOfATotalAboveOne)
{
    // 1.0 and 3.0 of a total of 4.0 give 25 and 75. Shares are rounded one by one, so three equal
    // parts give 33 each and add up to 99, while 2 of 3 gives 67. A total of exactly 1.0 is not
    // above one and yields no slices at all.
    const struct
    {
        std::vector<int> values;
        std::vector<int> shares;
    } cases[] = {{{1000, 3000}, {25, 75}},
                 {{1000, 1000, 1000}, {33, 33, 33}},
                 {{2000, 1000, 0}, {67, 33, 0}},
                 {{500, 500}, {}},
                 {{}, {}}};
    for (const auto& c : cases) {
        SetPopularity(c.values);
        std::vector<int> shares = Shares();
        if (!c.shares.empty()) {
            // An ideology without support still gets a slice of 0, so there is one for each real
            // ideology. The tail is cut off to compare only the values that the case lists.
            ASSERT_EQ(shares.size(), static_cast<std::size_t>(GetIdeologyDataBase().GetItems().GetSize() - 1));
            shares.resize(c.shares.size());
        }
        EXPECT_EQ(shares, c.shares) << c.values.size();
    }
}

TEST_F(PoliticsViewTest, TheChartNamesTheIdeologyOfTheSliceUnderThePointer)
{
    SetPopularity({1000, 3000});
    m_view->Show();
    CPieChart* chart = m_view->GetPopularityChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetSegments().size(), static_cast<std::size_t>(GetIdeologyDataBase().GetItems().GetSize() - 1));
    const glm::mat4& local = chart->GetLocalMatrix();
    // Column 3 of the matrix holds the chart's translation. It is measured from the point 512, 384
    // and its y runs opposite to the pointer's, hence the subtraction.
    const CPoint<int> centre{512 + static_cast<int>(local[3][0]), 384 - static_cast<int>(local[3][1])};
    // Half a radius to the left of the centre lies within the disc and in the larger slice, that
    // of ideology 2 with 75%.
    const CTextLine left = m_view->GetPopularityTooltip({centre.x - chart->GetRadius() / 2, centre.y});
    EXPECT_EQ(left.text,
              Ideology(2).GetFullName(m_germany->GetCountryTag()) + " - " + kColourNeutral + "75%" + kColourEnd);
    EXPECT_NE(left.second.Find("--------------", 0), -1);
    // A point outside the disc has no slice and gives an empty tooltip.
    EXPECT_TRUE(m_view->GetPopularityTooltip({0, 0}).text.IsEmpty());

    SetPopularity({500, 500});
    // With a total of 1.0 the chart loses its segments, and then even its centre must answer with
    // nothing.
    m_view->FillPopularityChart();
    EXPECT_TRUE(chart->GetSegments().empty());
    EXPECT_TRUE(m_view->GetPopularityTooltip(centre).text.IsEmpty());
}

TEST_F(PoliticsViewTest, CabinetRowsSplitThePositionsAndReplaceOnlyWithAnotherCandidate)
{
    m_view->Show();
    const int positions = GetGovernmentPositionDataBase().GetCount();
    // With 10 entries this makes 4 rows in the first list and 5 in the second. The second count is
    // what remains, so an odd number of positions puts the extra row there.
    EXPECT_EQ(List("minister_list1").GetRowCount(), (positions - 1) / 2);
    EXPECT_EQ(List("minister_list2").GetRowCount(), positions - 1 - (positions - 1) / 2);
    const CMinisterItem& foreign = CabinetRow("foreign_minister");
    EXPECT_EQ(Text(foreign, "name"), "Ernst Brauer");
    EXPECT_EQ(Text(foreign, "title"), Position("foreign_minister").GetName());
    // The button needs two things: a position that can be changed, and a candidate other than the
    // present holder. The next two posts each lack one of them.
    EXPECT_FALSE(Button(foreign).IsDisabled()) << "Albrecht and Vogler may replace him";
    EXPECT_TRUE(Button(CabinetRow("armament_minister")).IsDisabled()) << "only the holder";
    EXPECT_TRUE(Button(CabinetRow("head_of_state")).IsDisabled()) << "not changeable";
    EXPECT_TRUE(Main().GetIcon("faction_symbol_icon") != nullptr);
}

TEST_F(PoliticsViewTest, AnEmptyPostShowsQuestionMarksWithoutPartyColour)
{
    m_view->Show();
    // The post is emptied with the null minister, not a null pointer. The row stays in the list
    // and changes its texts at the next Refresh.
    m_germany->SetMinister(Position("foreign_minister"), GetNullMinister());
    m_view->Refresh();
    const CMinisterItem& foreign = CabinetRow("foreign_minister");
    EXPECT_EQ(Text(foreign, "name"), "???");
    EXPECT_EQ(Text(foreign, "personality"), "???");
    EXPECT_EQ(Text(foreign, "ability"), "");
    EXPECT_FALSE(foreign.GetWindow()->GetIcon("legend_color")->IsVisible());
    // An empty post can still be filled, as any candidate differs from the missing holder.
    EXPECT_FALSE(Button(foreign).IsDisabled());
}

TEST_F(PoliticsViewTest, ReplacingListsTheAdmittedCandidatesAndSelectingPostsOneAppointment)
{
    m_view->Show();
    // Cancelling while no selection is open must do no harm to the replacement that follows.
    m_view->OnCancelMinisterSelection();
    CabinetRow("foreign_minister").OnReplace();
    EXPECT_FALSE(List("minister_list1").IsVisible());
    EXPECT_FALSE(List("minister_list2").IsVisible());
    EXPECT_TRUE(Selection().IsVisible());
    std::vector<CString> names;
    for (const auto* row = Candidates().GetRows().GetHead(); row; row = row->next)
        names.push_back(static_cast<CMinisterItem*>(row->value)->GetWindow()->GetInstantTextBox("name")->GetText());
    // The present holder is listed among the candidates too, and comes first here.
    EXPECT_EQ(names, (std::vector<CString>{"Ernst Brauer", "Konrad Albrecht", "Paul Vogler"}));

    auto* vogler = static_cast<CMinisterItem*>(Candidates().GetRows().GetTail()->value);
    EXPECT_EQ(GetPortraitFile(vogler->GetFixedMinister()->GetPicture()),
              "gfx\\pictures\\portraits\\empty_position.tga");
    vogler->Select();
    EXPECT_FALSE(Selection().IsVisible());
    EXPECT_TRUE(List("minister_list1").IsVisible());
    ASSERT_EQ(Owner().posted.size(), 1u);
    auto* command = dynamic_cast<CChangeMinisterCommand*>(Owner().posted.front().get());
    ASSERT_NE(command, nullptr);
    // Selecting only posts the command, so the cabinet row keeps the old name. The new one appears
    // after the command has been executed and the view refreshed.
    EXPECT_EQ(Text(CabinetRow("foreign_minister"), "name"), "Ernst Brauer");
    ASSERT_TRUE(command->IsValid());
    command->Execute();
    m_view->Refresh();
    EXPECT_EQ(Text(CabinetRow("foreign_minister"), "name"), "Paul Vogler");
}

TEST_F(PoliticsViewTest, CancelShowsTheListsAgainAndFixedPostsCannotBeChosen)
{
    m_view->Show();
    // Calls the handler directly, past the disabled button of the row. The selection opens all the
    // same, and its candidates must then be the ones that cannot be chosen.
    CabinetRow("head_of_state").OnReplace();
    ASSERT_GT(Candidates().GetRowCount(), 0);
    for (const auto* row = Candidates().GetRows().GetHead(); row; row = row->next)
        EXPECT_TRUE(Button(*static_cast<CMinisterItem*>(row->value)).IsDisabled());
    m_view->OnCancelMinisterSelection();
    EXPECT_FALSE(Selection().IsVisible());
    EXPECT_TRUE(List("minister_list1").IsVisible());
    EXPECT_TRUE(List("minister_list2").IsVisible());
    const CMinister& holder = *m_germany->GetMinister(Position("head_of_state"));
    // The command checks the position itself, so a fixed post is refused even for the minister who
    // already holds it and without any help from the view.
    EXPECT_FALSE(CChangeMinisterCommand(m_germany->GetCountryTag(), holder, Position("head_of_state")).IsValid());
}

TEST_F(PoliticsViewTest, ARowAnswersItsPartyColourOnlyAndAViewlessRowSelectsNothing)
{
    m_view->Show();
    const CMinisterItem& foreign = CabinetRow("foreign_minister");
    const CString party =
        m_germany->GetMinister(Position("foreign_minister"))->GetIdeology()->GetFullName(m_germany->GetCountryTag());
    EXPECT_EQ(m_view->GetTooltip(foreign.GetWindow()->GetIcon("legend_color")).text, party);
    // The name has no tooltip of its own, and the view must not answer with the party for the
    // whole row.
    EXPECT_TRUE(m_view->GetTooltip(foreign.GetWindow()->GetInstantTextBox("name")).text.IsEmpty());

    // The row is built with a null pointer where the view would be. It has to answer its tooltip
    // by itself after Update, and Select must return without posting.
    CMinisterItem popupRow("minister_entry", *m_gui, nullptr, &Position("foreign_minister"), FindMinister(907), false);
    popupRow.Update();
    EXPECT_EQ(popupRow.GetTooltip(popupRow.GetWindow()->GetIcon("legend_color")).text,
              FindMinister(907)->GetIdeology()->GetFullName(m_germany->GetCountryTag()));
    popupRow.Select();
    EXPECT_TRUE(Owner().posted.empty());
}

TEST_F(PoliticsViewTest, OneMobilisationButtonFollowsTheFlagAndPostsTheToggle)
{
    m_view->Show();
    // The references are kept across the Refresh below, which shows and hides these same two
    // buttons.
    TButton& mobilize = *Main().GetButton("mobilize");
    TButton& demobilize = *Main().GetButton("demobilize");
    EXPECT_TRUE(mobilize.IsVisible());
    EXPECT_FALSE(demobilize.IsVisible());
    EXPECT_FALSE(mobilize.IsDisabled());
    const CTextLine peace = m_view->GetTooltip(&mobilize);
    EXPECT_FALSE(peace.second.IsEmpty());
    m_view->OnMobilize();
    ASSERT_EQ(Owner().posted.size(), 1u);
    EXPECT_NE(dynamic_cast<CToggleMobilizationCommand*>(Owner().posted.front().get()), nullptr);

    // The posted toggle was never executed, so the test sets the flag itself to see the view
    // follow it.
    m_germany->SetMobilized(true);
    m_view->Refresh();
    EXPECT_FALSE(mobilize.IsVisible());
    EXPECT_TRUE(demobilize.IsVisible());
}

TEST_F(PoliticsViewTest, WarfareFiguresAndThePendingPuppetFollowTheModel)
{
    m_view->Show();
    const auto& warfare = dynamic_cast<CFixedWindow&>(Main().GetWindow("strat_warfare")->GetWidget());
    // Compares the colour as well as the number: with nothing gained or lost, the figure is
    // neutral and unsigned.
    EXPECT_EQ(warfare.GetInstantTextBox("convoys_val")->GetText(), CString(kColourNeutral) + "0.00");
    m_view->SetPendingPuppet(LookupCountryTag("FRA"));
    m_view->Refresh();
    EXPECT_TRUE(Main().GetButton("create_puppet")->IsDisabled());
    // A single Refresh both disables the button and gives up the pending country, because a
    // country that owns land can no longer be waiting to become a puppet.
    EXPECT_TRUE(m_view->GetPendingPuppet().IsNull()) << "France owns provinces";
}

TEST_F(PoliticsViewTest, TheLiberationTooltipSaysWhetherAndWhomGermanyMayLiberate)
{
    m_view->Show();
    CFaction* axis = m_germany->GetFaction();
    // The faction is remembered here because the test leaves it further down, and it has to be
    // valid for the first answers to mean anything.
    ASSERT_TRUE(axis != nullptr && axis->IsValid());
    CCountry& france = *LookupCountryTag("FRA").GetCountry();
    CProvince& paris = *france.GetCapitalLocation();
    const auto text = [](const char* key) { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key); };
    EXPECT_EQ(m_view->GetLiberationText(), text("POL_LIB_C_NO_EXILES"));
    // Each condition is switched on and off again before the next, so every text has exactly one
    // cause. The possible case lists the exile's tag, its capital and, in brackets, who controls
    // that capital now.
    france.SetGovernmentInExileFlag(true);
    EXPECT_EQ(m_view->GetLiberationText(), text("POL_LIB_C_POSSIBLE") + "\n@FRA - " + paris.GetName() + " (@" +
                                               paris.GetController().GetString() + ")");
    EXPECT_EQ(m_view->GetTooltip(Main().GetButton("liberate_country")).text, m_view->GetLiberationText());
    france.SetGovernmentInExileFlag(false);
    // Germany's own exile is tested while it is still in the faction and France is no longer in
    // exile.
    m_germany->SetGovernmentInExileFlag(true);
    EXPECT_EQ(m_view->GetLiberationText(), text("POL_LIB_C_WE_EXILE"));
    m_germany->SetGovernmentInExileFlag(false);
    m_germany->LeaveFaction();
    EXPECT_EQ(m_view->GetLiberationText(), text("POL_LIB_C_NO_FACTION"));
    // Joins the remembered faction again, so that the sample world is left with the membership it
    // had.
    m_germany->JoinFaction(axis);
}

} // namespace
