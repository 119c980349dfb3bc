/*
 * Exercises the unit boxes, the panels that stack them and the leader assignment panel against a
 * live sample world. Tests put units in the world, build a box or panel on the shared recording
 * owner, then read the widgets back. The owner stores posted commands, so a test that wants a
 * command's effect calls Execute on it and, where widgets must follow, refreshes afterwards.
 * Selection changes likewise reach the panels only through Update. The fixture's four leaders are
 * active in Germany for each test and must leave the country before they are freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/textbox.h"
#include "source/country/country.h"
#include "source/units/leader.h"
#include "source/units/leadercommands.h"
#include "source/units/organisationcommands.h"
#include "source/units/subunit.h"
#include "source/units/trait.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/leaderassignment.h"
#include "source/views/singleunitpanel.h"
#include "source/views/unitpanels.h"
#include "source/views/unitview.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/source/views/drawnpicture.h"
#include "tests/source/views/recordingunitpanelowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/unitrowwidgets.h"
#include "tests/source/views/viewtest.h"

namespace {

constexpr int kBerlin = 89;
constexpr int kKiel = 93;
// A smaller level is a larger formation: in these tests a corps at 3 turns away a leader of rank 1
// whom a division would accept.
constexpr int kDivisionLevel = 4;
constexpr int kCorpsLevel = 3;

// Germany's player with the unit panels' layouts; the boxes talk to a
// recording screen.
class UnitViewTest : public CViewTest
{
protected:
    void SetUp() override
    {
        // The base set-up has already built a screen without the province view. It is replaced
        // here, so the gui pointer it left in m_gui is stale and must be taken again from the new
        // screen before the owner gets it.
        CViewTest::SetUp();
        // Portraits need the game's graphics, which know masked shields.
        m_screen.reset();
        m_screen.emplace(true);
        m_gui = m_screen->gui.get();
        m_owner.gui = m_gui;
        // Set before the leaders are added, because AddLeader reads the country from the owner's
        // player.
        m_owner.player = LookupCountryTag("GER");
        for (const LeaderRow& row : kLeaders)
            AddLeader(row);
    }

    void TearDown() override
    {
        // The country was handed plain pointers, so it must let go of them while the leaders still
        // exist. The leaders themselves are freed last, after the screen and the sample game have
        // been taken down.
        for (const std::unique_ptr<CLeader>& leader : m_leaders)
            m_owner.player.GetCountry()->RemoveActiveLeader(leader.get());
        CViewTest::TearDown();
        m_leaders.clear();
    }

    // The rows are chosen for sorting: two names differ only in case, "bob" and "alice" tie in
    // both rank and skill, and the leader without a rank has the highest skill, so listing him by
    // mistake would put him first.
    struct LeaderRow
    {
        const char* name;
        int rank;
        int skill;
    };
    // In the country's order; the last has no rank.
    static constexpr LeaderRow kLeaders[] = {{"bob", 1, 3}, {"Bob", 2, 5}, {"alice", 1, 3}, {"nobody", 0, 9}};

    void AddLeader(const LeaderRow& row)
    {
        // The fixture keeps ownership through m_leaders; the country only gets the raw pointer.
        // Positions in m_leaders therefore match kLeaders, which is how tests pick "bob" as 0 and
        // "alice" as 2.
        auto leader = std::make_unique<CLeader>();
        leader->AssignNewId();
        leader->SetCountryTag(m_owner.player);
        leader->SetName(CString(row.name));
        leader->SetType(CLeader::kLand);
        leader->SetRank(row.rank);
        leader->SetSkill(row.skill);
        m_owner.player.GetCountry()->AddActiveLeader(leader.get());
        m_leaders.push_back(std::move(leader));
    }

    // Adds a new unit of two infantry brigades in Berlin on every call, so a test may hold several
    // at once. It has no leader until a test sets one.
    static CArmy& Division(const char* tag = "GER")
    {
        CArmy& unit = AddSampleUnit<CArmy>(tag, kBerlin, {"infantry_brigade", "infantry_brigade"});
        unit.SetLevel(kDivisionLevel);
        return unit;
    }
    // Looks the button up by its layout name and uses the result at once, so the name has to exist
    // in the box's window.
    static bool IsButtonDisabled(const CUnitView& box, const char* name)
    {
        return box.GetWindow()->GetButton(name)->IsDisabled();
    }

    // Stands in for the game around the panels: tests write its selection and read what was
    // posted, deselected or shown.
    CRecordingUnitPanelOwner m_owner;
    std::vector<std::unique_ptr<CLeader>> m_leaders;
};

TEST_F(UnitViewTest, BoxesFollowTheSelectionAndStackFromTheListStart)
{
    CArmy& first = Division();
    CArmy& second = Division();
    m_owner.selection = {&first, &second};
    // The selection is filled before the first Update, which is what creates the boxes.
    CUnitPanels panels(m_owner);
    panels.Update();

    ASSERT_EQ(panels.GetBoxes().size(), 2u);
    const CPoint<int> top = panels.GetBoxes()[0]->GetWindow()->GetPosition();
    const CPoint<int> next = panels.GetBoxes()[1]->GetWindow()->GetPosition();
    EXPECT_EQ(top.x, 716);
    EXPECT_EQ(top.y, 112);
    EXPECT_EQ(next.x, 716);
    // Each further box sits 88 below the one before, so the second starts at 200.
    EXPECT_EQ(next.y, 112 + 88);
    for (const auto& box : panels.GetBoxes()) {
        EXPECT_TRUE(box->IsShown());
        EXPECT_FALSE(IsButtonDisabled(*box, "only_unit_from_selection_button"));
        EXPECT_TRUE(box->GetWindow()->GetButton("only_unit_from_selection_button")->IsVisible());
    }
    EXPECT_EQ(panels.GetSingleUnitPanel().GetUnitBox(), nullptr);

    // The button handler alone does not change what the panels show. The queued deselection is
    // applied to the owner's selection first, and the following Update then finds only the second
    // unit.
    panels.GetBoxes()[1]->OnOnlyThisUnit();
    m_owner.DeselectQueued();
    panels.Update();

    // With a single unit left, its list box still exists but is hidden, and the single unit panel
    // shows the unit in a box of its own. There the button that narrows the selection has nothing
    // to do, so it is disabled and hidden.
    ASSERT_EQ(panels.GetBoxes().size(), 1u);
    EXPECT_FALSE(panels.GetBoxes()[0]->IsShown());
    const CUnitView* single = panels.GetSingleUnitPanel().GetUnitBox();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->ResolveUnit(), &second);
    EXPECT_TRUE(IsButtonDisabled(*single, "only_unit_from_selection_button"));
    EXPECT_FALSE(single->GetWindow()->GetButton("only_unit_from_selection_button")->IsVisible());
}

// The map shows the plans of one selected unit: a selection of more or of
// none clears them, once per change.
TEST_F(UnitViewTest, TheMapMarksOfAPlanGoWhenTheSelectionIsNoLongerOneUnit)
{
    CArmy& first = Division();
    CArmy& second = Division();
    CUnitPanels panels(m_owner);
    // One null entry stands for exactly one request to clear the marks; a second request would
    // make the vectors differ.
    const std::vector<const CUnit*> cleared{nullptr};
    m_owner.selection = {&first};
    panels.Update();
    EXPECT_TRUE(m_owner.objectivesShown.empty()) << "a division has no plan rows";

    // The panels object lives across both rounds, so the changes tested are from one unit to two,
    // and then from two to none.
    for (const std::vector<CSelectable*>& selection :
         {std::vector<CSelectable*>{&first, &second}, std::vector<CSelectable*>{}}) {
        m_owner.objectivesShown.clear();
        m_owner.selection = selection;
        // The second Update sees the same selection and must add no further request.
        panels.Update();
        panels.Update();
        EXPECT_EQ(m_owner.objectivesShown, cleared) << selection.size() << " selected";
    }
}

TEST_F(UnitViewTest, TheLastBoxHoldingTheWidgetAnswersItsTooltip)
{
    CArmy& first = Division();
    CArmy& second = Division();
    m_owner.selection = {&first, &second};
    CUnitPanels panels(m_owner);
    panels.Update();
    // Taken from the second box, so a search that stopped after the first box would find no
    // answer.
    const CGuiObject& button = Widget(*panels.GetBoxes()[1], "remove_unit_from_selection_button");

    const std::optional<CTextLine> line = panels.GetTooltip(button);

    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->text.GetString(), "Remove from the selection");
    // A widget from a window that no box holds gets no tooltip at all, rather than an empty line.
    EXPECT_FALSE(panels.GetTooltip(*m_gui->CreateWindow("leader_entry")->FindChild("photo")).has_value());
}

TEST_F(UnitViewTest, ActivityFramesFollowTheFirstRuleThatHolds)
{
    // Raw values are thousandths: 5500 is 5.5 and 30000 is 30. The first row has every condition
    // but low organisation and still gives the retreat frame, the second shows delay winning over
    // movement, and the third movement alone. Delay and low organisation share frame 6.
    struct Case
    {
        bool retreating;
        int delayRaw;
        bool moving;
        int organisationRaw;
        int frame;
    } cases[] = {
        {true, 5500, true, 30000, 2}, {false, 5500, true, 30000, 6}, {false, 0, true, 30000, 5},
        {false, 0, false, 30000, 1},  {false, 0, false, 500, 6},
    };
    for (const Case& item : cases) {
        CArmy& unit = Division();
        unit.SetRetreating(item.retreating);
        unit.SetAttackDelay(CFixedPoint::FromRawSaturated(item.delayRaw));
        CList<int> path;
        // Any non-empty path counts as moving; the province in it is not used further by the test.
        if (item.moving)
            path.AddTail(kBerlin + 1);
        unit.SetPath(path);
        for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
            node->value->SetOrganisation(CFixedPoint::FromRawSaturated(item.organisationRaw));
        m_owner.selection = {&unit};
        // Built after the unit's state is set, so the constructor's own filling is what gets
        // checked, with no Refresh.
        const CUnitView box(unit, m_owner, false);
        const CIcon* activity = FindIcon(box.GetWindow(), "unit_activity");
        EXPECT_EQ(GetIconValue(activity), item.frame) << item.frame;
        // Icon values count from 1 and drawn pictures from 0, so frame 6 draws picture 5.
        EXPECT_EQ(GetDrawnPicture(activity), item.frame - 1) << item.frame;
        EXPECT_EQ(GetDrawnPicture(FindIcon(box.GetWindow(), "counter_size")), unit.GetEchelonSize()) << item.frame;
    }
}

TEST_F(UnitViewTest, ActivityTooltipsNameTheDelayAndWhatIsLacking)
{
    CArmy& delayed = Division();
    // 5.5 hours is shown as 5, the fraction dropped, and the date in the text is likewise 5 whole
    // hours ahead.
    delayed.SetAttackDelay(CFixedPoint::FromRawSaturated(5500));
    CKovDate later = GetCurrentGameState().GetDate();
    later.AddHours(5);
    EXPECT_EQ(Tooltip(CUnitView(delayed, m_owner, false), "unit_activity"),
              "May attack again in 5 hours, on " + later.ToDisplayText().GetString());

    CArmy& weak = Division();
    // One brigade at 0.05, under the needed 0.1, is enough to stop the whole division; the other
    // keeps its strength.
    weak.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint::FromRawSaturated(50));
    const std::string tooWeak = Tooltip(CUnitView(weak, m_owner, false), "unit_activity");
    // A result of 0 from rfind with start 0 means the text begins with this phrase. The strength
    // figure itself is left open.
    EXPECT_EQ(tooWeak.rfind("Too weak to act: strength ", 0), 0u) << tooWeak;
    EXPECT_NE(tooWeak.find(", needs 0.1"), std::string::npos) << tooWeak;

    CArmy& tired = Division();
    // Every brigade gets 0.5, so the unit's figure is 0.5 however the brigades are combined.
    for (const auto* node = tired.GetSubUnitList().GetHead(); node; node = node->next)
        node->value->SetOrganisation(CFixedPoint::FromRawSaturated(500));
    EXPECT_EQ(Tooltip(CUnitView(tired, m_owner, false), "unit_activity"),
              "Too disorganised to act: organisation 0.5, needs 1.0");
}

TEST_F(UnitViewTest, BrigadeStrengthsAreColouredBelowHalfAndBelowFull)
{
    CArmy& unit = AddSampleUnit<CArmy>("GER", kBerlin, {"infantry_brigade", "infantry_brigade", "infantry_brigade",
                                                        "infantry_brigade"});
    const int percents[] = {40, 50, 60, 100};
    int index = 0;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next, ++index) {
        CSubUnit& brigade = *node->value;
        // Multiplying before dividing keeps the integer arithmetic exact enough: dividing the
        // percentage first would give 0 for 40, 50 and 60.
        brigade.SetStrength(CFixedPoint::FromRawSaturated(brigade.GetMaxStrength(false).GetRaw() * percents[index] / 100));
    }
    const std::string text = Tooltip(CUnitView(unit, m_owner, false), "unitstrength");

    std::string colours;
    // Each brigade's line holds " - " followed by the one-byte colour mark, four bytes in all, so
    // the colour letter is at offset 4. Stepping on by one byte finds the next line. The expected
    // letters mean red at 40, yellow at 50 and 60, and white at 100: exactly half is no longer
    // red.
    for (std::size_t at = text.find(" - \xA7"); at != std::string::npos; at = text.find(" - \xA7", at + 1))
        colours += text[at + 4];
    EXPECT_EQ(colours, "RYYW");
}

TEST_F(UnitViewTest, AnUndamagedFleetIsAllFit)
{
    CNavy& fleet = AddSampleUnit<CNavy>("GER", kKiel, {"destroyer", "destroyer"});
    EXPECT_EQ(Tooltip(CUnitView(fleet, m_owner, false), "unitstrength"), "Every ship and wing is at full strength.");

    // A raw 100 is 0.1, low enough for a red line. Damage to one ship replaces the whole "full
    // strength" text with the list.
    fleet.GetSubUnitList().GetHeadData()->SetStrength(CFixedPoint::FromRawSaturated(100));
    const std::string hurt = Tooltip(CUnitView(fleet, m_owner, false), "unitstrength");
    EXPECT_EQ(hurt.rfind("Damaged:\n", 0), 0u) << hurt;
    EXPECT_NE(hurt.find("\xA7R"), std::string::npos);
}

TEST_F(UnitViewTest, TheStrengthBarShowsTheRatioWithOneDecimal)
{
    // A maximum strength of 1 makes the ratio easy to read: 0.85 of 1 is 85.0%.
    const CSubUnitDefinition type = MakeSubUnitType({{kStatMaxStrength, 1}});
    CArmy& unit = AddSampleUnit<CArmy>("GER", kBerlin, {});
    AddSubUnitOf(unit, type).SetStrength(CFixedPoint::FromRawSaturated(850));
    EXPECT_NE(Tooltip(CUnitView(unit, m_owner, false), "str_bar").find("\xA7Y" "85.0%"), std::string::npos);

    // Without brigades there is no maximum to divide by. The tooltip then reads -0.1%, while the
    // bar's value stays at 0.
    CArmy& empty = AddSampleUnit<CArmy>("GER", kBerlin, {});
    const CUnitView box(empty, m_owner, false);
    EXPECT_NE(Tooltip(box, "str_bar").find("\xA7Y" "-0.1%"), std::string::npos);
    EXPECT_EQ(GetIconValue(FindIcon(box.GetWindow(), "str_bar")), 0);
}

TEST_F(UnitViewTest, ThePortraitIsMadeAgainOnlyWhenTheLeaderChanges)
{
    CArmy& unit = Division();
    CUnitView box(unit, m_owner, false);
    // The icon stays the same through each Refresh and only its graphical object is exchanged, so
    // comparing that object's address tells whether the portrait was made again.
    const CIcon* photo = FindIcon(box.GetWindow(), "leader_photo");
    const CGraphicalObject* first = photo->GetGraphicalObject();
    box.Refresh();
    EXPECT_EQ(photo->GetGraphicalObject(), first);

    unit.SetLeader(m_leaders.front().get());
    box.Refresh();
    const CGraphicalObject* second = photo->GetGraphicalObject();
    EXPECT_NE(second, first);
    // The null leader is how a unit is left without one; going back to it counts as a change too.
    unit.SetLeader(GetNullLeader());
    box.Refresh();
    EXPECT_NE(photo->GetGraphicalObject(), second);
}

TEST_F(UnitViewTest, AnEditedNameIsSentOnlyFromThePanelsOwnBox)
{
    // The name is trimmed before it is judged: blanks alone or the unchanged name send nothing,
    // and outside the list even a new name is not sent.
    struct Case
    {
        const char* typed;
        bool inList;
        const char* sent;
    } cases[] = {
        {"  X  ", true, "X"},
        {"   ", true, nullptr},
        {"GER unit", true, nullptr},
        {"Y", false, nullptr},
    };
    for (const Case& item : cases) {
        CArmy& unit = Division();
        m_owner.posted.clear();
        {
            // The inner scope destroys the box before the checks, so a command posted as late as
            // its destruction is counted as well.
            CUnitView box(unit, m_owner, item.inList);
            box.GetWindow()->GetEditBox("unitname")->SetText(CString(item.typed));
        }
        // The unit keeps its old name in every case, because the rename command is only recorded
        // and never run.
        EXPECT_EQ(unit.GetName().GetString(), "GER unit") << item.typed;
        ASSERT_EQ(m_owner.posted.size(), item.sent != nullptr ? 1u : 0u) << item.typed;
        if (item.sent != nullptr) {
            EXPECT_NE(dynamic_cast<CRenameUnitCommand*>(m_owner.posted[0].get()), nullptr);
            // The quotes are part of the search, so "X" with blanks left around it would not
            // match.
            EXPECT_NE(m_owner.PostedText(0).find(std::string("\"") + item.sent + "\""), std::string::npos);
        }
    }
}

// The owner's player is Germany, which makes the English unit foreign. Both boxes are built alike,
// so only the unit's country can cause the difference.
TEST_F(UnitViewTest, AForeignUnitsBoxLocksItsNameAndLeaderButton)
{
    CArmy& own = Division();
    CArmy& foreign = Division("ENG");
    const CUnitView ownBox(own, m_owner, true);
    const CUnitView foreignBox(foreign, m_owner, true);

    EXPECT_FALSE(ownBox.GetWindow()->GetEditBox("unitname")->IsDisabled());
    EXPECT_FALSE(IsButtonDisabled(ownBox, "leader_button"));
    EXPECT_TRUE(foreignBox.GetWindow()->GetEditBox("unitname")->IsDisabled());
    EXPECT_TRUE(IsButtonDisabled(foreignBox, "leader_button"));
}

TEST_F(UnitViewTest, AGoneUnitsBoxKeepsItsWidgetsAndAnswersNothing)
{
    CArmy& unit = Division();
    CUnitView box(unit, m_owner, false);
    // Kept from before the unit goes, to show that Refresh leaves the old text standing instead of
    // blanking it.
    const CString shown = box.GetWindow()->GetTextBox("unitstrength")->GetText();
    // The country must forget the unit before it is deleted. From here on the box has to notice
    // that its unit no longer resolves, as touching the old object would be an access to freed
    // memory.
    GetCurrentGameState().GetPlayerCountry().GetCountry()->RemoveUnit(&unit);
    delete &unit;

    box.Refresh();
    box.OnRemoveFromSelection();
    box.OnLeaderButton();

    EXPECT_EQ(box.GetWindow()->GetTextBox("unitstrength")->GetText(), shown);
    EXPECT_TRUE(Tooltip(box, "unitstrength").empty());
    EXPECT_TRUE(m_owner.deselected.empty());
    EXPECT_EQ(box.GetLeaderPanel(), nullptr);
}

// Turns the leaders into their names in the same order, so a failed comparison prints readable
// text.
std::vector<std::string> Names(const std::vector<CLeader*>& leaders)
{
    std::vector<std::string> names;
    for (const CLeader* leader : leaders)
        names.push_back(leader->GetName().GetString());
    return names;
}

TEST_F(UnitViewTest, EligibleLeadersSortByBytesOrFromTheHighestKeepingTheCountrysOrder)
{
    const CArmy& unit = Division();

    // Byte order puts capitals first: 'B' is 66, 'a' is 97 and 'b' is 98.
    EXPECT_EQ(Names(ListEligibleLeaders(unit, kLeaderSortName)), (std::vector<std::string>{"Bob", "alice", "bob"}));
    // Skill 5 comes first; "bob" and "alice" tie at 3 and keep the country's order, so the sort
    // has to be stable. Ranks 2, 1 and 1 give the same result below.
    EXPECT_EQ(Names(ListEligibleLeaders(unit, kLeaderSortSkill)), (std::vector<std::string>{"Bob", "bob", "alice"}));
    EXPECT_EQ(Names(ListEligibleLeaders(unit, kLeaderSortRank)), (std::vector<std::string>{"Bob", "bob", "alice"}));
}

class LeaderPanelTest : public UnitViewTest
{
protected:
    // Finds the row by the exact spelling of its leader's name, since "bob" and "Bob" are both
    // listed. Rows of another type are passed over, and the result is null when no row matches.
    static CLeaderAssignmentEntry* Row(const CLeaderAssignmentPanel& panel, const char* name)
    {
        const CGuiListbox* list = panel.GetWindow()->GetListbox("leaderlist");
        for (const auto* node = list->GetRows().GetHead(); node; node = node->next) {
            auto* row = dynamic_cast<CLeaderAssignmentEntry*>(node->value);
            if (row != nullptr && row->ResolveLeader()->GetName() == name)
                return row;
        }
        return nullptr;
    }
    static bool IsAssignDisabled(const CLeaderAssignmentEntry& row)
    {
        return row.GetWindow()->GetButton("leader_button")->IsDisabled();
    }
};

TEST_F(LeaderPanelTest, ATooJuniorLeaderIsListedAndMayBeAssignedOncePromoted)
{
    CArmy& corps = Division();
    corps.SetLevel(kCorpsLevel);
    CLeaderAssignmentPanel panel(corps, m_owner);

    // The pointer is used again after both Refresh calls, so a refresh must update the existing
    // rows and not replace them.
    CLeaderAssignmentEntry* junior = Row(panel, "bob");
    ASSERT_NE(junior, nullptr);
    EXPECT_EQ(Row(panel, "nobody"), nullptr);
    EXPECT_TRUE(IsAssignDisabled(*junior));
    EXPECT_FALSE(IsAssignDisabled(*Row(panel, "Bob")));

    junior->OnPromote();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    // The promotion is only posted so far, so a refresh changes nothing. After Execute the rank
    // rises from 1 to 2, which is enough for a corps, as the rank 2 leader's row above shows.
    panel.Refresh();
    EXPECT_TRUE(IsAssignDisabled(*junior));
    m_owner.posted[0]->Execute();
    panel.Refresh();
    EXPECT_FALSE(IsAssignDisabled(*junior));
}

TEST_F(LeaderPanelTest, TheButtonsPostOneCommandEach)
{
    CArmy& unit = Division();
    CLeaderAssignmentPanel panel(unit, m_owner);
    CCheckBox* automatic = panel.GetWindow()->GetCheckBox("auto_assign");
    // Filling in the check box while the panel is built must not count as a click.
    ASSERT_TRUE(m_owner.posted.empty());

    // Both directions send the same toggle command, so ticking and unticking give two of them.
    automatic->SetChecked();
    automatic->SetUnchecked();
    panel.OnNoLeader();

    ASSERT_EQ(m_owner.posted.size(), 3u);
    EXPECT_NE(dynamic_cast<CToggleAutoAssignLeadersCommand*>(m_owner.posted[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<CToggleAutoAssignLeadersCommand*>(m_owner.posted[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<CAssignLeaderCommand*>(m_owner.posted[2].get()), nullptr);
    // Removing the leader uses the ordinary assign command with its leader entry left out, and
    // closes the window.
    EXPECT_EQ(m_owner.PostedText(2).find("leader ="), std::string::npos);
    EXPECT_FALSE(panel.GetWindow()->IsVisible());
}

// The trait windows hanging in the row.
int CountTraits(const CGui& gui, const CLeaderAssignmentEntry& row)
{
    int count = 0;
    // Goes through all of the gui's objects and recognises a row's windows by their graphical
    // object's parent. Released windows can still be in that list and must not be counted.
    for (const auto* node = gui.GetObjects().GetHead(); node; node = node->next) {
        const auto* window = dynamic_cast<const CFixedWindow*>(node->value);
        if (window != nullptr && !window->IsReleased() &&
            window->GetGraphicalObject()->FindParent() == row.GetWindow()->GetGraphicalObject())
            ++count;
    }
    return count;
}

TEST_F(LeaderPanelTest, ARefilledListShowsEachLeaderWithItsOwnTextsTraitsAndButtons)
{
    CTrait trait(CString("trait_of_alice"), 0);
    CLeader& alice = *m_leaders[2];
    alice.AddTrait(&trait);
    CArmy& unit = Division();
    CLeaderAssignmentPanel panel(unit, m_owner);
    // Sorting fills the list a second time, so rows may now show a different leader than before.
    // Texts and traits of the earlier leader must not stay behind.
    panel.OnSortSkill();

    struct Expected
    {
        const char* name;
        const char* skill;
        int traits;
    };
    const Expected expected[] = {{"Bob", "5", 0}, {"bob", "3", 0}, {"alice", "3", 1}};
    const CGuiListbox* list = panel.GetWindow()->GetListbox("leaderlist");
    ASSERT_EQ(list->GetRowCount(), 3);
    const auto* node = list->GetRows().GetHead();
    for (const Expected& row : expected) {
        // A cast to a reference throws if a row has another type, which fails the test instead of
        // reading through a null pointer.
        const auto& entry = dynamic_cast<const CLeaderAssignmentEntry&>(*node->value);
        EXPECT_EQ(entry.GetWindow()->GetInstantTextBox(CString("leader_name"))->GetText(), row.name);
        EXPECT_EQ(entry.GetWindow()->GetInstantTextBox(CString("leader_skill"))->GetText(), row.skill);
        EXPECT_EQ(CountTraits(*m_gui, entry), row.traits) << row.name;
        node = node->next;
    }

    // Alice is last in this order. Assigning from her row proves that the button follows the
    // refilled leader too, not just the texts.
    auto* last = dynamic_cast<CLeaderAssignmentEntry*>(list->GetRows().GetTailData());
    last->OnAssign();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    m_owner.posted[0]->Execute();
    EXPECT_EQ(unit.GetLeader(), &alice);
    // The trait is local to this test while alice lives until TearDown, so she must lose it before
    // it goes out of scope.
    alice.RemoveTrait(&trait);
}

TEST_F(LeaderPanelTest, AListFilledWithFewerLeadersDropsTheRowsLeftOver)
{
    CArmy& unit = Division();
    CLeaderAssignmentPanel panel(unit, m_owner);
    // Three leaders were listed and two remain. TearDown will ask for this leader's removal once
    // more.
    m_owner.player.GetCountry()->RemoveActiveLeader(m_leaders[0].get());
    panel.FillLeaderList();

    const CGuiListbox* list = panel.GetWindow()->GetListbox("leaderlist");
    // Rows and items are counted separately, so a row dropped from only one of the two would show.
    EXPECT_EQ(list->GetRowCount(), 2);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(Row(panel, "bob"), nullptr);
    EXPECT_NE(Row(panel, "alice"), nullptr);
}

TEST_F(LeaderPanelTest, ALeaderlessUnitCannotPromoteAndShowsNoRank)
{
    CArmy& unit = Division();
    CLeaderAssignmentPanel panel(unit, m_owner);
    panel.Refresh();

    EXPECT_TRUE(panel.GetWindow()->GetButton("promote")->IsDisabled());
    EXPECT_TRUE(panel.GetWindow()->GetButton("demote")->IsDisabled());
    EXPECT_EQ(GetIconValue(FindIcon(panel.GetWindow(), "selected_leader_rank")), 0);
    // Calls the handler directly, past the disabled button: it has to check for a leader itself
    // and post nothing.
    panel.OnPromote();
    EXPECT_TRUE(m_owner.posted.empty());
}

} // namespace
