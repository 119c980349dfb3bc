/*
 * Drives the espionage screen over a loaded world. A test writes threats, spy levels, priorities
 * or mission dates into the player's records as raw thousandths, builds the view, shows it and
 * reads back its texts, rows and button frames. A posted command changes the game when the test
 * runs it with RunLastPosted; a target mission instead passes through a confirmation and the
 * session's Update. Buttons may therefore show a new state before the records hold it, and several
 * tests check the two at separate moments.
 */
#include "source/views/espionage/espionageview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "source/app/kovidler.h"
#include "source/common/colourmark.h"
#include "source/config/defines.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/economy/faction.h"
#include "source/economy/spypresence.h"
#include "source/game/gamestate.h"
#include "source/modifiers/modifier.h"
#include "source/modifiers/modifiertype.h"
#include "source/views/espionage/espionagecountryitem.h"
#include "source/views/espionage/missionchangeconfirm.h"
#include "source/views/espionage/priorityframe.h"
#include "source/views/espionage/spymissionentry.h"
#include "source/views/playercountry.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/source/game/gamefolder.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"
#include "tests/source/views/taglists.h"
#include "tests/source/views/espionage/espionageviewtest.h"
#include "tests/source/views/viewscreen.h"

namespace
{

TEST_F(EspionageViewTest, TheFirstTargetIsTheStrictlyHighestThreatWithTiesToTheLowerIndex)
{
    const std::vector<CCountryTag> existing = Existing();
    ASSERT_GE(existing.size(), 3u);
    // Existing lists by index, so existing[1] has the lower index of the two. existing[0] keeps
    // threat 0 and shows that a low index alone does not win.
    const CCountryTag& lower = existing[1];
    const CCountryTag& higher = existing[2];
    SetThreat(lower.GetString().GetCharPtr(), 5000);
    SetThreat(higher.GetString().GetCharPtr(), 5000);
    EXPECT_EQ(MakeView().GetTarget().GetIndex(), lower.GetIndex());
    // One thousandth more, 5.001 against 5.000, is enough to overrule the index.
    SetThreat(higher.GetString().GetCharPtr(), 5001);
    EXPECT_EQ(MakeView().GetTarget().GetIndex(), higher.GetIndex());
}

TEST_F(EspionageViewTest, WithoutATargetTheTargetWindowStaysHiddenAndUntouched)
{
    // Raw -1000001 is -1000.001. With every candidate that low none is picked, and the target
    // keeps index 0, which stands for no country.
    for (const CCountryTag& tag : Existing())
        SetThreat(tag.GetString().GetCharPtr(), -1000001);
    CEspionageView& view = MakeView();
    EXPECT_EQ(view.GetTarget().GetIndex(), 0);
    view.Show();
    EXPECT_FALSE(view.GetTargetWindow()->IsVisible());
    // Changed after Show, so the 7 proves that Refresh reached the own window, while the empty
    // text and the count of -1 prove that it passed over the target window.
    Player().SetSpyPoints(CFixedPoint(7));
    view.Refresh();
    EXPECT_EQ(Text(view.GetOwnWindow(), "value_free_spies"), "7");
    EXPECT_EQ(Text(view.GetTargetWindow(), "value_active_spies"), "");
    EXPECT_EQ(view.GetShownSpyCount(), -1);
}

TEST_F(EspionageViewTest, OwnFiguresTruncateEachCountryAndColourThePartisanEfficiency)
{
    const std::vector<CCountryTag> existing = Existing();
    // Spies that came with the sample game would add to the sums, so all levels start from 0.
    for (const CCountryTag& tag : existing)
        SetSpies(tag, 0, 0);
    // Each level of 1.999 counts as 1, giving 3. Truncating the total of 5.997 instead would give
    // 5.
    for (int index = 0; index < 3; ++index)
        SetSpies(existing[index], 1999, 0);
    // The home level of 2.5 shows as 2 and is not part of the foreign figure. Frames count from 1,
    // so priority 2 is frame 3.
    SetSpies(Player().GetCountryTag(), 2500, 2);
    CEspionageView& view = MakeView();
    view.Show();
    CFixedWindow* own = view.GetOwnWindow();
    EXPECT_EQ(Text(own, "value_active_foreign_spies"), "3");
    EXPECT_EQ(Text(own, "value_active_spies"), "2");
    EXPECT_EQ(GetPriorityFrame(own->GetButton("own_priority")), 3);

    struct Case
    {
        int raw;
        const char* colour;
    };
    // The colour turns bad just above 50: 50.000 is still neutral and 50.001 is not. Zero and
    // negative values carry no colour mark.
    for (const Case& c : {Case{50000, kColourNeutral}, Case{50001, kColourBad}, Case{1, kColourNeutral},
                          Case{0, ""}, Case{-3000, ""}}) {
        CModifier& national = Player().GetGlobalModifier();
        // Cleared first so that the figure is this case's value alone, without what the previous
        // case added.
        national.Clear();
        national.AddValue(
            CModifierEntry(CFixedPoint::FromRawSaturated(c.raw), GetModifierDefinition(kModifierPartisanEfficiency)));
        view.Refresh();
        const std::string expected = c.colour + std::string(CString::FromFixedPoint(CFixedPoint::FromRawSaturated(c.raw)).GetString());
        EXPECT_EQ(Text(own, "value_partisan_efficiency"), expected) << c.raw;
    }
}

TEST_F(EspionageViewTest, FiltersNeverListThePlayerAndAllListsByBytewiseName)
{
    CEspionageView& view = MakeView();
    view.Show();
    const std::vector<std::string> listed = Letters(view.GetListedCountries());
    EXPECT_EQ(listed.size(), Existing().size());
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "GER"), 0);
    std::vector<std::string> names;
    for (const auto* node = view.GetListedCountries().GetHead(); node; node = node->next)
        names.emplace_back(node->value.GetCountry()->GetLocalisedName().GetString());
    // Bytes are compared as unsigned because plain char may be signed, and then a letter above 127
    // would sort before A.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
    }));
    EXPECT_EQ(RowLetters(), listed);

    view.ShowNeighbours();
    const std::vector<std::string> neighbours = RowLetters();
    EXPECT_EQ(std::count(neighbours.begin(), neighbours.end(), "GER"), 0);
    view.ShowMajors();
    for (const auto* node = view.GetListedCountries().GetHead(); node; node = node->next)
        EXPECT_TRUE(node->value.GetCountry()->IsMajor());

    // An unaligned target is left out of the unaligned list only.
    CCountryTag unaligned;
    // The last unaligned country found is kept. If there is none the tag still has index 0, and
    // the assertion below stops the test.
    for (const CCountryTag& tag : Existing()) {
        if (tag.GetCountry()->GetFaction() == GetNullFaction())
            unaligned = tag;
    }
    ASSERT_NE(unaligned.GetIndex(), 0);
    view.SelectTarget(unaligned);
    view.ShowUnaligned();
    const std::vector<std::string> others = Letters(view.GetListedCountries());
    // An empty list would pass both counts below without proving anything.
    EXPECT_FALSE(others.empty());
    EXPECT_EQ(std::count(others.begin(), others.end(), unaligned.GetString().GetCharPtr()), 0);
    EXPECT_EQ(std::count(others.begin(), others.end(), "GER"), 0);
}

TEST_F(EspionageViewTest, ARowShowsTruncatedRelationSpiesThreatAndPriorityFrame)
{
    const CCountryTag france = Tag("FRA");
    // -45.7 tells truncation from rounding and from flooring, which would both give -46. The spy
    // level and the threat keep one decimal, so 12.345 becomes 12.3.
    Player().GetRelation(france)->SetValue(CFixedPoint::FromRawSaturated(-45700));
    SetThreat("FRA", 12345);
    SetSpies(france, 2500, 3);
    CEspionageView& view = MakeView();
    view.Show();
    CEspionageView::CCountrylistItem* row = RowOf(france);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row->GetWindow(), "relation"), "-45");
    EXPECT_EQ(Text(row->GetWindow(), "spy_level"), "2.5");
    EXPECT_EQ(Text(row->GetWindow(), "threat"), "12.3");
    EXPECT_EQ(GetPriorityFrame(row->GetPriorityButton()), 4);
}

TEST_F(EspionageViewTest, SpyPrioritySortsHighestFirstEitherWayAndTiesKeepTheListedOrder)
{
    const std::vector<CCountryTag> existing = Existing();
    for (const CCountryTag& tag : existing)
        SetSpies(tag, 0, 0);
    CEspionageView& view = MakeView();
    view.Show();
    const std::vector<std::string> listed = Letters(view.GetListedCountries());
    // The country further down the list gets the higher priority, so the expected order cannot
    // come from the listed order.
    const CCountryTag first = Tag(listed[3].c_str());
    const CCountryTag second = Tag(listed[1].c_str());
    SetSpies(first, 4000, 3);
    SetSpies(second, 4000, 1);

    view.OnSortBySpyPriority();
    EXPECT_EQ(RowLetters()[0], listed[3]);
    EXPECT_EQ(RowLetters()[1], listed[1]);
    // A second click flips the direction flag but not the order: the highest priority stays on
    // top.
    view.OnSortBySpyPriority();
    EXPECT_EQ(RowLetters()[0], listed[3]);
    EXPECT_EQ(RowLetters()[1], listed[1]);
    EXPECT_FALSE(view.GetSortDirection());
    // Equal priorities keep the listed order behind them.
    EXPECT_EQ(RowLetters()[2], listed[0]);

    // A new column starts with the direction true, although the last sort left it false. Both
    // countries have level 4, so the tie falls back to the listed order, 1 before 3.
    view.OnSortBySpyLevel();
    EXPECT_TRUE(view.GetSortDirection());
    EXPECT_EQ(RowLetters()[0], listed[1]);
    EXPECT_EQ(RowLetters()[1], listed[3]);
    // Now the lowest level leads and the two tied rows end the list, still as 1 then 3. Simply
    // reversing the rows would have swapped them.
    view.OnSortBySpyLevel();
    EXPECT_EQ(RowLetters()[0], listed[0]);
    EXPECT_EQ(RowLetters()[RowLetters().size() - 2], listed[1]);
    EXPECT_EQ(RowLetters().back(), listed[3]);
    // Sorting rearranges the rows and leaves the list of countries behind them as it was.
    EXPECT_EQ(Letters(view.GetListedCountries()), listed);
}

TEST_F(EspionageViewTest, PriorityButtonsRingAndPostTheNewPriority)
{
    const CCountryTag home = Player().GetCountryTag();
    struct Case
    {
        int priority;
        bool up;
        int frame;
    };
    // The priorities 0 to 3 form a ring: up from 3 gives 0, which is frame 1, and down from 0
    // gives 3, which is frame 4. The other two cases are plain steps.
    for (const Case& c : {Case{3, true, 1}, Case{0, false, 4}, Case{1, true, 3}, Case{2, false, 2}}) {
        SetSpies(home, 0, c.priority);
        CEspionageView& view = MakeView();
        view.Show();
        c.up ? view.OnOwnPriorityUp() : view.OnOwnPriorityDown();
        // The button shows the new frame before the command has run; the record follows once it is
        // executed, and holds the frame less 1.
        EXPECT_EQ(GetPriorityFrame(view.GetOwnWindow()->GetButton("own_priority")), c.frame);
        RunLastPosted();
        EXPECT_EQ(Spies(home).GetPriority(), c.frame - 1) << c.priority << c.up;
    }
}

TEST_F(EspionageViewTest, TheTargetRowAndTheTargetButtonFollowEachOther)
{
    // A threat of 90 over zeros makes France the first target, so its row and the target window
    // show the same priority.
    SetThreat("FRA", 90000);
    SetSpies(Tag("FRA"), 1000, 1);
    CEspionageView& view = MakeView();
    view.Show();
    ASSERT_EQ(view.GetTarget().GetIndex(), Tag("FRA").GetIndex());
    TButton* target = view.GetTargetWindow()->GetButton("target_priority");
    CEspionageView::CCountrylistItem* row = RowOf(Tag("FRA"));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(GetPriorityFrame(target), 2);

    // Down from 1 gives 0, frame 1, and the row's click updates the target button at once.
    row->OnPriorityDown();
    EXPECT_EQ(GetPriorityFrame(row->GetPriorityButton()), 1);
    EXPECT_EQ(GetPriorityFrame(target), 1);

    // Up goes on from the 0 now shown and returns to 1, frame 2. In this direction the row lags
    // behind until the next Refresh.
    view.OnTargetPriorityUp();
    EXPECT_EQ(GetPriorityFrame(target), 2);
    EXPECT_EQ(GetPriorityFrame(row->GetPriorityButton()), 1);
    view.Refresh();
    EXPECT_EQ(GetPriorityFrame(row->GetPriorityButton()), 2);
}

TEST_F(EspionageViewTest, MissionListsOfferTheirMissionsAndAHomeChoicePostsAtOnce)
{
    CEspionageView& view = MakeView();
    view.Show();
    // Missions 1 and 5 are offered in both lists, 11 and 13 at home and the rest against a target.
    EXPECT_EQ(Missions("own_country_info", "our_spy_missions"), (std::vector<int>{1, 5, 11, 13}));
    EXPECT_EQ(Missions("country_info", "spy_missions"), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));

    // Row 2 of the home list is mission 11. The idler's count of 0 shows that no confirmation was
    // opened for it.
    ClickBox(MissionRows("own_country_info", "our_spy_missions")[2]->GetCheckBox());
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
    RunLastPosted();
    EXPECT_EQ(Spies(Player().GetCountryTag()).GetMission(), SPYMISSION_LOWER_NEUTRALITY);
}

TEST_F(EspionageViewTest, ATargetChoiceAsksFirstAndANewerChoiceReplacesTheOpenQuestion)
{
    SetThreat("FRA", 90000);
    SetSpies(Tag("FRA"), 3000, 1);
    CEspionageView& view = MakeView();
    view.Show();
    view.Refresh();
    ASSERT_TRUE(TargetMissionRow(SPYMISSION_NONE)->GetCheckBox()->IsChecked());

    // Declined: nothing posted, and the next refresh checks the current one.
    ClickBox(TargetMissionRow(SPYMISSION_MILITARY)->GetCheckBox());
    EXPECT_TRUE(m_owner.posted.empty());
    ASSERT_NE(view.GetOpenConfirm(), nullptr);
    view.GetOpenConfirm()->OnDecline();
    // The idler's Update drops the finished confirmation, after which the view no longer reports
    // one as open.
    m_idler->Update(0.0f);
    EXPECT_EQ(view.GetOpenConfirm(), nullptr);
    view.Refresh();
    EXPECT_TRUE(TargetMissionRow(SPYMISSION_NONE)->GetCheckBox()->IsChecked());
    EXPECT_FALSE(TargetMissionRow(SPYMISSION_MILITARY)->GetCheckBox()->IsChecked());

    ClickBox(TargetMissionRow(SPYMISSION_MILITARY)->GetCheckBox());
    // This pointer may be used up to the next idler Update, which drops finished confirmations;
    // the checks on it therefore come before that call.
    CMissionChangeConfirm* first = view.GetOpenConfirm();
    ClickBox(TargetMissionRow(SPYMISSION_TECH)->GetCheckBox());
    EXPECT_NE(view.GetOpenConfirm(), first);
    EXPECT_TRUE(first->IsFinished());
    // Without a command the replaced question has nothing left to post, so the MILITARY choice is
    // lost and TECH is the one asked about.
    EXPECT_EQ(first->GetCommand(), nullptr);
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 1);

    // Agreeing twice must still send one command. The identity is read before the session's
    // Update, so the difference counts what that Update took in.
    view.GetOpenConfirm()->OnAgree();
    view.GetOpenConfirm()->OnAgree();
    const int before = m_session.GetLastIdentity();
    m_session.Update();
    EXPECT_EQ(m_session.GetLastIdentity() - before, 1);
    EXPECT_EQ(Spies(Tag("FRA")).GetMission(), SPYMISSION_TECH);
    m_idler->Update(0.0f);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);
}

TEST_F(EspionageViewTest, OtherTargetMissionsStayDisabledUntilTheDelayHasPassed)
{
    // The hours below rest on this value: 30 days are 720 hours.
    ASSERT_EQ(GetDefines()->GetCountry(9), CFixedPoint(30));
    SetThreat("FRA", 90000);
    const CKovDate changed = GetCurrentGameState().GetDate();
    SetSpies(Tag("FRA"), 3000, 1, SPYMISSION_TECH, changed);
    CEspionageView& view = MakeView();
    view.Show();
    struct Case
    {
        int hours;
        bool enabled;
    };
    // The delay must be exceeded, not just reached: at 720 hours the other missions are still
    // disabled, at 721 they open. The current mission stays checked throughout.
    for (const Case& c : {Case{0, false}, Case{720, false}, Case{721, true}}) {
        CKovDate now = changed;
        now.AddHours(c.hours);
        GetCurrentGameState().SetDate(now);
        view.Refresh();
        EXPECT_TRUE(TargetMissionRow(SPYMISSION_TECH)->GetCheckBox()->IsChecked()) << c.hours;
        EXPECT_EQ(TargetMissionRow(SPYMISSION_MILITARY)->GetCheckBox()->GetState() != CCheckBox::STATE_DISABLED,
                  c.enabled)
            << c.hours;
    }
}

TEST_F(EspionageViewTest, AutomatedEspionageLocksPrioritiesAndMissionsButNotTheList)
{
    SetThreat("FRA", 90000);
    // The flag is set before the view is built; TearDown puts it back to 0.
    GetCurrentGameState().GetLocalPlayer().automation[CEspionageView::kArea] = 1;
    CEspionageView& view = MakeView();
    view.Show();
    auto* own = dynamic_cast<CButton*>(view.GetOwnWindow()->GetButton("own_priority"));
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->AcceptsPointer());
    CEspionageView::CCountrylistItem* row = Rows().front();
    EXPECT_FALSE(dynamic_cast<CButton*>(row->GetPriorityButton())->AcceptsPointer());
    // The handlers are called directly, past the buttons that refuse the pointer, so they have to
    // turn the change down themselves.
    view.OnOwnPriorityUp();
    row->OnPriorityUp();
    ClickBox(MissionRows("own_country_info", "our_spy_missions")[1]->GetCheckBox());
    ClickBox(TargetMissionRow(SPYMISSION_MILITARY)->GetCheckBox());
    EXPECT_TRUE(m_owner.posted.empty());
    EXPECT_EQ(m_idler->GetUpdateableCount(), 0);

    // Sorting and choosing a target change nothing in the game and keep working under automation.
    view.OnSortByName();
    EXPECT_TRUE(view.GetSortDirection());
    ASSERT_FALSE(Rows().empty());
    Rows().back()->OnClick();
    EXPECT_EQ(view.GetTarget().GetIndex(), Rows().back()->GetCountry().GetIndex());
}

// The sample's layout without the faction box type.
class EspionageViewWithoutFactionBoxTest : public EspionageViewTest
{
protected:
    // Runs after the sample is copied and before the world and the screen load, so the edit
    // touches the copy and is in place when the layout is read.
    void PrepareGameFolder() override
    {
        const char* path = "interface/espionageview.gui";
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Closed before the same path is opened again for writing.
        in.close();
        std::string layout = text.str();
        const std::string name = "\"espionage_faction_box_window\"";
        // If the name were not in the layout, find would return npos and replace would throw, so
        // the test cannot pass on an unchanged file.
        layout.replace(layout.find(name), name.size(), "\"renamed_faction_box_window\"");
        std::ofstream(path, std::ios::binary) << layout;
    }
};

TEST_F(EspionageViewWithoutFactionBoxTest, TheBuildStopsBeforeTheContinentsAndMissionsButTheListWorks)
{
    // Created before the view so that it catches the error logged while the view is built.
    CLogRecorder log;
    CEspionageView& view = MakeView();
    // The empty mission list and the absent continent button mark where the build stopped; the
    // country list checked below is still filled.
    EXPECT_TRUE(Missions("country_info", "spy_missions").empty());
    EXPECT_EQ(view.GetMainWindow()->FindChild("cont_button_0"), nullptr);
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("espionage_faction_box_window") != std::string::npos;
    }));
    view.Show();
    EXPECT_EQ(RowLetters().size(), Existing().size());
}

} // namespace
