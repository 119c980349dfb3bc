/*
 * Checks the panel of a single selected unit, from the choice of its rows down to the commands its
 * buttons post. The fixture gives Germany a small order of battle; Open() selects a unit and
 * builds a panel for it, and the tests then find rows by type, call their handlers and Update().
 * Commands are only recorded by m_owner, so a test calls Execute() itself when the game has to
 * change. Derived fixtures add helpers for the button row and a land battle for the combat row.
 * War, AI and battle are lent to the game by pointer and must be taken back in order at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/ai/aiunit.h"
#include "source/ai/kovai.h"
#include "source/common/localisedtext.h"
#include "source/combat/combat.h"
#include "source/country/country.h"
#include "source/country/createunitcommand.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/diplomacy/war.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/units/hierarchycommands.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/transportcommands.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommands.h"
#include "source/views/attachmentpanel.h"
#include "source/views/reorgpanel.h"
#include "source/views/singleunitbuttons.h"
#include "source/views/singleunitpanel.h"
#include "source/views/singleunitpanelrows.h"
#include "source/views/stanceentry.h"
#include "source/views/unitpanels.h"
#include "source/views/unitplanentries.h"
#include "source/views/unitview.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"
#include "tests/source/views/recordingunitpanelowner.h"
#include "tests/source/views/sampleunits.h"
#include "tests/source/views/unitrowwidgets.h"
#include "tests/source/views/viewtest.h"

namespace
{

// Province ids for GetProvince(). Berlin and Kiel are land; kWesternBaltic serves as the place
// where a carried army cannot land.
constexpr int kBerlin = 89;
constexpr int kKiel = 93;
constexpr int kWesternBaltic = 371;

// Expected texts go through the same lookup as the shown ones, so the tests depend on the key and
// not on the wording.
std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetString();
}

// Germany's player with an order of battle of its own: the 1st army over two
// corps, a panzer division under the second, a fleet and an air group. The
// panel talks to a recording screen, and Germany has an AI object of its own
// for the agents.
class SingleUnitPanelTest : public CViewTest
{
protected:
    void SetUp() override
    {
        CViewTest::SetUp();
        // The screen is replaced by a new one, so m_gui has to be taken from it again before the
        // owner gets it.
        m_screen.reset();
        m_screen.emplace(true);
        m_gui = m_screen->gui.get();
        m_owner.gui = m_gui;
        m_owner.player = LookupCountryTag("GER");
        m_ai = std::make_unique<CKovAI>("GER", m_owner.player.GetIndex());
        // Germany gets a plain pointer while the fixture keeps the ownership, so TearDown() has to
        // clear it before the object goes.
        Germany().SetAI(m_ai.get());
        CArmy& army = Army("1. Armee", 2, {"hq_brigade"}, nullptr);
        Army("I. Armeekorps", 3, {"hq_brigade"}, &army);
        CArmy& panzerCorps = Army("XIX. Armeekorps", 3, {"hq_brigade"}, &army);
        Army("1. Panzer-Division", kDivisionLevel, {"infantry_brigade", "infantry_brigade"}, &panzerCorps);
        AddSampleUnit<CNavy>("GER", kKiel, {"destroyer"}).SetName("Kriegsmarine");
        AddSampleUnit<CAir>("GER", kBerlin, {"interceptor"}).SetName("1. Fliegerdivision");
    }

    // AttachChild() is called on the lower unit with the upper one as its argument. Without a
    // parent the unit stays at the top of its own chain.
    static CArmy& Army(const char* name, int level, std::initializer_list<const char*> types, CUnit* parent)
    {
        CArmy& unit = AddSampleUnit<CArmy>("GER", kBerlin, types);
        unit.SetName(CString(name));
        unit.SetLevel(level);
        if (parent != nullptr)
            unit.AttachChild(*parent);
        return unit;
    }

    void TearDown() override
    {
        // The panel goes first, while its units and the AI still exist. Then Germany's pointer is
        // cleared, and only after that is the AI object destroyed.
        m_panel.reset();
        Germany().SetAI(nullptr);
        m_ai.reset();
        CViewTest::TearDown();
    }

    // This is the player's country, whoever that is at the moment. A test that makes France the
    // player must restore Germany before it calls this or reaches TearDown().
    CCountry& Germany() const { return *m_owner.player.GetCountry(); }

    CUnit& Unit(const char* name) const
    {
        for (const auto* node = Germany().GetUnits().GetHead(); node; node = node->next) {
            if (node->value->GetName() == CString(name))
                return *node->value;
        }
        // A misspelt or missing name ends the test at the lookup instead of handing on a null
        // pointer.
        throw std::runtime_error(name);
    }

    // Replaces the whole selection and the previous panel. Rows found earlier and the reference
    // returned by an earlier call are no longer valid after it.
    CSingleUnitPanel& Open(CUnit& unit)
    {
        m_owner.selection = {&unit};
        m_panel = std::make_unique<CSingleUnitPanel>(m_owner);
        m_panel->SetUnit(&unit);
        m_panel->Refresh();
        return *m_panel;
    }

    // The rows of the panel's list by kind, in order.
    std::vector<std::string> RowKinds() const
    {
        std::vector<std::string> kinds;
        for (const auto* node = m_panel->GetList()->GetRows().GetHead(); node; node = node->next) {
            TListboxItem* row = node->value;
            // An unexpected type becomes "other" instead of being skipped, so an extra row makes
            // the comparison fail.
            kinds.push_back(dynamic_cast<CUnitView*>(row)            ? "box"
                            : dynamic_cast<CCurrentOrdersEntry*>(row) ? "orders"
                            : dynamic_cast<CObjectivesEntry*>(row)    ? "objectives"
                            : dynamic_cast<CUnitStanceEntry*>(row)    ? "stance"
                            : dynamic_cast<CPowerRatioEntry*>(row)    ? "power"
                            : dynamic_cast<CDesiredAssetsEntry*>(row) ? "desired"
                            : dynamic_cast<CSingleUnitButtons*>(row)  ? "buttons"
                            : dynamic_cast<CCombatEntry*>(row)        ? "combat"
                                                                      : "other");
        }
        return kinds;
    }

    // Gives the first row of the type or null. The pointer belongs to the present list, so it has
    // to be fetched again after a rebuild.
    template <class TRow>
    TRow* FindRow() const
    {
        for (const auto* node = m_panel->GetList()->GetRows().GetHead(); node; node = node->next) {
            if (auto* row = dynamic_cast<TRow*>(node->value))
                return row;
        }
        return nullptr;
    }

    // A new row is not selected: a rebuild drops the mark.
    void MarkRows() const { m_panel->GetUnitBox()->SetSelected(true); }
    // Says something only after MarkRows(): a box that was never marked counts as rebuilt.
    bool WasRebuilt() const { return !m_panel->GetUnitBox()->IsSelected(); }

    // Germany at war with France, both ways, while the test runs.
    void StartWar()
    {
        // Both relations point to the same m_war, a member of the fixture, so EndWar() has to run
        // before the fixture goes.
        const CCountryTag france = LookupCountryTag("FRA");
        Germany().GetRelation(france)->SetWar(&m_war);
        france.GetCountry()->GetRelation(m_owner.player)->SetWar(&m_war);
    }
    void EndWar()
    {
        const CCountryTag france = LookupCountryTag("FRA");
        Germany().GetRelation(france)->SetWar(nullptr);
        france.GetCountry()->GetRelation(m_owner.player)->SetWar(nullptr);
    }

    CRecordingUnitPanelOwner m_owner;
    std::unique_ptr<CKovAI> m_ai;
    std::unique_ptr<CSingleUnitPanel> m_panel;
    CWar m_war;
};

TEST_F(SingleUnitPanelTest, OnlyHeadquartersGetTheAIRowsAndOnlyAutomatedOnesAllOfThem)
{
    struct Case
    {
        const char* unit;
        std::vector<std::string> rows;
    };
    // A division, a fleet and an air group show the same three rows; a headquarters without
    // automation gets the objectives as well.
    const Case cases[] = {
        {"1. Panzer-Division", {"box", "orders", "buttons"}},
        {"Kriegsmarine", {"box", "orders", "buttons"}},
        {"1. Fliegerdivision", {"box", "orders", "buttons"}},
        {"I. Armeekorps", {"box", "orders", "objectives", "buttons"}},
    };
    for (const Case& c : cases) {
        Open(Unit(c.unit));
        EXPECT_EQ(RowKinds(), c.rows) << c.unit;
        EXPECT_TRUE(m_panel->IsVisible()) << c.unit;
    }
    // The agent belongs to the army, not to the corps opened next: automation higher up is enough
    // to give the corps the stance, power and desired rows.
    m_ai->CreateUnitAgent(&Unit("1. Armee"));
    Open(Unit("I. Armeekorps"));
    EXPECT_EQ(RowKinds(), (std::vector<std::string>{"box", "orders", "objectives", "stance", "power", "desired",
                                                    "buttons"}));
}

TEST_F(SingleUnitPanelTest, TheListIsMadeAgainOnTheFrameAfterADeeperChainAnEndedBattleOrAnAutomationClick)
{
    CUnit& division = Unit("1. Panzer-Division");
    CUnit& corps = Unit("I. Armeekorps");
    // The combat row needs the war as well as the battle, as the first part shows by ending just
    // the war.
    StartWar();
    std::unique_ptr<CCombat> battle = MakeCombat(kCombatLand);
    battle->CreateCombatants();
    battle->SetProvince(division.GetLocationProvince());
    battle->GetAttacker()->AddCountry(m_owner.player);
    battle->GetDefender()->AddCountry(LookupCountryTag("FRA"));
    battle->AddAttackerUnit(division);
    Open(division);
    ASSERT_EQ(RowKinds().back(), "combat");
    // The mark shows whether Update() kept the same unit box, even where the kinds of rows would
    // look alike.
    MarkRows();
    m_panel->Update();
    EXPECT_FALSE(WasRebuilt()) << "nothing changed";
    // The battle object is left as it is; without the war it is no longer valid and its row goes.
    EndWar();
    m_panel->Update();
    EXPECT_TRUE(WasRebuilt());
    EXPECT_NE(RowKinds().back(), "combat");

    MarkRows();
    // Detaching and attaching happen between two updates, so the panel sees just the final chain.
    // Under the other corps the division still has two units above it; directly under the army it
    // has one, and that change of depth leads to the rebuild.
    division.DetachFromParent();
    division.AttachChild(corps);
    m_panel->Update();
    EXPECT_FALSE(WasRebuilt()) << "another parent at the same depth";
    division.DetachFromParent();
    division.AttachChild(Unit("1. Armee"));
    m_panel->Update();
    EXPECT_TRUE(WasRebuilt()) << "one level shallower";
    // The war is over and the battle is ended before the object goes; the rest of the test needs
    // neither.
    battle->End();
    battle.reset();

    Open(corps);
    MarkRows();
    // The click posts its command and asks for a rebuild. The next Update() carries the rebuild
    // out and clears the request.
    FindRow<CObjectivesEntry>()->OnAutomate();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    EXPECT_NE(m_owner.PostedText(0).find("player"), std::string::npos);
    m_panel->Update();
    EXPECT_TRUE(WasRebuilt());
    EXPECT_FALSE(m_panel->IsRebuildRequested());
}

TEST_F(SingleUnitPanelTest, OnlyTheRowsWidgetsGetTheirTooltipsFromThePanel)
{
    Open(Unit("I. Armeekorps"));
    const CGuiObject& order = Widget(*FindRow<CCurrentOrdersEntry>(), "orders");
    EXPECT_TRUE(m_panel->GetTooltip(order).has_value());
    // A window from the same layouts but not in the panel's list, so the panel must not answer for
    // its widgets.
    const CFixedWindow* outside = m_gui->CreateWindow("leader_entry");
    ASSERT_NE(outside, nullptr);
    EXPECT_FALSE(m_panel->GetTooltip(*outside->FindChild("photo")).has_value());
}

TEST_F(SingleUnitPanelTest, WhileABattleWindowIsOpenThePanelStandsStill)
{
    // CUnitPanels takes the unit from the owner's selection, so this test sets it directly instead
    // of calling Open().
    m_owner.selection = {&Unit("I. Armeekorps")};
    CUnitPanels panels(m_owner);
    panels.Update();
    CSingleUnitPanel& panel = panels.GetSingleUnitPanel();
    ASSERT_TRUE(panel.IsVisible());
    // The request serves as a probe: it stays set as long as the panel is not updated and is
    // cleared by the first update after the battle window has closed.
    panel.RequestRebuild();
    m_owner.battleWindowOpen = true;
    panels.Update();
    EXPECT_TRUE(panel.IsRebuildRequested());
    m_owner.battleWindowOpen = false;
    panels.Update();
    EXPECT_FALSE(panel.IsRebuildRequested());
}

// Needs no game, so it runs without the fixture.
TEST(PowerBarsTest, TheLargerPowerIsTheScaleFromATenthOn)
{
    struct Case
    {
        double ours;
        double theirs;
        int ourBar;
        int theirBar;
    };
    // The larger power fills 100 and the other is its share with the fraction cut off: 3 of 12
    // gives 25, 2.5 of 7.5 gives 33, and 0.5 of 1.234 is 40.5 percent and gives 40. With 0.05 and
    // 0.08 both are below a tenth, so both bars stay empty, which also covers zero against zero
    // without a division.
    const Case cases[] = {
        {3.0, 12.0, 25, 100}, {7.5, 2.5, 100, 33}, {0.05, 0.08, 0, 0}, {1.234, 0.5, 100, 40},
        {2.0, 2.0, 100, 100}, {0.0, 0.0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::pair<int, int> bars = GetPowerBars(CFixedPoint(c.ours), CFixedPoint(c.theirs));
        EXPECT_EQ(bars, std::make_pair(c.ourBar, c.theirBar)) << c.ours << " / " << c.theirs;
    }
}

TEST_F(SingleUnitPanelTest, UnderAnAutomatedArmyTheBoxStaysTickedAndTheStanceFollowsTheArmy)
{
    m_ai->CreateUnitAgent(&Unit("1. Armee"));
    Open(Unit("I. Armeekorps"));
    CObjectivesEntry& objectives = *FindRow<CObjectivesEntry>();
    CCheckBox* box = objectives.GetWindow()->GetCheckBox("automate_checkbox");
    EXPECT_TRUE(box->IsChecked());
    // The corps has no agent of its own, yet its box is ticked because of the army. A click here
    // has nothing to switch and posts nothing.
    objectives.OnAutomate();
    EXPECT_TRUE(m_owner.posted.empty()) << "automation higher up decides";
    EXPECT_EQ(objectives.GetTooltip(box).text, GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "AUTOMATED"));

    CUnitStanceEntry& stance = *FindRow<CUnitStanceEntry>();
    EXPECT_TRUE(stance.GetWindow()->GetButton("stance")->IsDisabled());
    // The handler is called directly, past the disabled button. After two calls the selector must
    // still be there.
    stance.OnStanceButton();
    stance.OnStanceButton();
    ASSERT_NE(stance.GetSelector(), nullptr);
    EXPECT_EQ(stance.GetSelector()->GetWindow()->GetListbox("list")->GetRowCount(), 4);
    stance.ChooseStance(2);
    // Choosing a stance just hides the selector; the object itself goes with the next Update(), so
    // it can still be asked for its window here.
    EXPECT_FALSE(stance.GetSelector()->GetWindow()->IsVisible());
    stance.Update();
    EXPECT_EQ(stance.GetSelector(), nullptr);
}

TEST_F(SingleUnitPanelTest, WithoutAnAIObjectOrForAnotherCountryTheAutomationBoxDoesNothing)
{
    Germany().SetAI(nullptr);
    Open(Unit("I. Armeekorps"));
    FindRow<CObjectivesEntry>()->OnAutomate();
    EXPECT_TRUE(m_owner.posted.empty());
    EXPECT_FALSE(m_panel->IsRebuildRequested());
    // The AI is put back so that in the second half the foreign player is the one reason for the
    // box to do nothing.
    Germany().SetAI(m_ai.get());
    m_owner.player = LookupCountryTag("FRA");
    // The panel has to be made again for the new player, and the objectives row fetched from the
    // new list.
    m_panel->Rebuild();
    CObjectivesEntry& objectives = *FindRow<CObjectivesEntry>();
    objectives.OnAutomate();
    EXPECT_TRUE(m_owner.posted.empty());
    // Germany() follows the player. Without this line TearDown() would clear France's AI pointer
    // and leave Germany with one to a destroyed object.
    m_owner.player = LookupCountryTag("GER");
}

class SingleUnitButtonsTest : public SingleUnitPanelTest
{
protected:
    // Looks the row up on each call, so it stays right after a rebuild. A panel with a button row
    // must be open.
    CSingleUnitButtons& Buttons() const { return *FindRow<CSingleUnitButtons>(); }
    std::string ButtonTooltip(const char* name) const { return Tooltip(Buttons(), name); }
    bool IsShown(const char* name) const { return Buttons().GetWindow()->GetButton(name)->IsVisible(); }
    bool IsEnabled(const char* name) const { return !Buttons().GetWindow()->GetButton(name)->IsDisabled(); }
    // Has no parent, unlike the panzer division of the setup, and always stands in Berlin.
    static CArmy& Division(std::initializer_list<const char*> brigades)
    {
        CArmy& unit = AddSampleUnit<CArmy>("GER", kBerlin, brigades);
        unit.SetLevel(kDivisionLevel);
        return unit;
    }
};

TEST_F(SingleUnitButtonsTest, ATopLevelDivisionMayBeAttachedOrGetACorpsWhileTheManpowerPaysItsHeadquarters)
{
    CUnit& division = Unit("1. Panzer-Division");
    // The setup put the division under a corps; at the top of its chain it gets the attach button
    // instead of the detach button.
    division.DetachFromParent();
    Open(division);
    EXPECT_TRUE(IsShown("attach_button"));
    EXPECT_TRUE(IsEnabled("attach_button"));
    EXPECT_FALSE(IsShown("detach_button"));
    EXPECT_TRUE(IsShown("create_corps"));
    EXPECT_FALSE(IsShown("create_army"));
    EXPECT_FALSE(IsShown("create_theathre"));
    const CFixedPoint cost = GetSubUnitDataBase().FindByKey("hq_brigade")->GetBuildCostMP();
    // The boundary is checked from both sides: manpower equal to the cost is enough, one raw step
    // less is not. With a raw cost of N the second value is N - 1. Update() works out the button
    // states again each time.
    Germany().SetManpower(cost);
    Buttons().Update();
    EXPECT_TRUE(IsEnabled("create_corps"));
    Germany().SetManpower(CFixedPoint::FromRawSaturated(cost.GetRaw() - 1));
    Buttons().Update();
    EXPECT_FALSE(IsEnabled("create_corps"));

    Open(Unit("I. Armeekorps"));
    EXPECT_FALSE(IsShown("attach_button"));
    EXPECT_TRUE(IsShown("detach_button"));
    // The unit stays German while the player changes, so the detach button is still there but
    // disabled.
    m_owner.player = LookupCountryTag("FRA");
    Buttons().Update();
    EXPECT_FALSE(IsEnabled("detach_button")) << "another country's unit";
    EXPECT_FALSE(IsEnabled("disbandbutton"));
    // Restored for TearDown(), which reaches Germany through the player.
    m_owner.player = LookupCountryTag("GER");
}

TEST_F(SingleUnitButtonsTest, ANewUnitNeedsBrigadesToSpareAndOneSelectedUnit)
{
    // Lives on the stack and is lent to one army after another, so each army has to give it up
    // before the test ends.
    CLeader leaderObject;
    leaderObject.AssignNewId();
    leaderObject.SetCountryTag(m_owner.player);
    leaderObject.SetType(CLeader::kLand);
    leaderObject.SetRank(1);
    CLeader* leader = &leaderObject;
    struct Case
    {
        int brigades;
        bool led;
        int selected;
        bool enabled;
    };
    // Without a leader two brigades are enough; with one it takes three. A second selected unit
    // turns the button off even then.
    const Case cases[] = {{2, true, 1, false}, {3, true, 1, true}, {3, true, 2, false}, {2, false, 1, true}};
    for (const Case& c : cases) {
        CArmy& army = c.brigades == 2 ? Division({"infantry_brigade", "infantry_brigade"})
                                      : Division({"infantry_brigade", "infantry_brigade", "infantry_brigade"});
        if (c.led)
            army.SetLeader(leader);
        Open(army);
        // Added after Open(), which would otherwise overwrite it with the single unit.
        if (c.selected == 2)
            m_owner.selection.push_back(&Unit("1. Armee"));
        Buttons().Update();
        EXPECT_EQ(IsEnabled("newunitbutton"), c.enabled) << c.brigades << c.led << c.selected;
        // The army stays in the game, so it must not keep a pointer to the local leader.
        army.SetLeader(nullptr);
    }
    CNavy& fleet = AddSampleUnit<CNavy>("GER", 93, {"destroyer"});
    Open(fleet);
    EXPECT_FALSE(IsEnabled("newunitbutton"));
}

TEST_F(SingleUnitButtonsTest, OneNewUnitRequestIsFollowedBySelectionReorganisationAndAttachment)
{
    CUnit& division = Unit("1. Panzer-Division");
    Open(division);
    Buttons().OnNewUnit();
    // The second click comes while the first request is still pending, so it must not post another
    // command.
    Buttons().OnNewUnit();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    auto* create = dynamic_cast<CCreateUnitCommand*>(m_owner.posted[0].get());
    ASSERT_NE(create, nullptr);
    const std::string text = m_owner.PostedText(0);
    EXPECT_NE(text.find("GER"), std::string::npos) << text;
    // Nothing has been created until now. Execute() makes the unit, and the Update() that follows
    // finds it and takes the remaining steps.
    create->Execute();
    Buttons().Update();
    // The old unit stays selected and the new one is added behind it.
    ASSERT_EQ(m_owner.selection.size(), 2u);
    auto* created = dynamic_cast<CUnit*>(m_owner.selection.back());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetLocationProvince(), division.GetLocationProvince());
    EXPECT_EQ(m_owner.reorgOpenings, 1);
    // The division stands under a corps, so the new unit is to be attached too: posted[0] made it,
    // posted[1] attaches it.
    ASSERT_EQ(m_owner.posted.size(), 2u);
    EXPECT_NE(dynamic_cast<CAttachUnitCommand*>(m_owner.posted[1].get()), nullptr);
    EXPECT_FALSE(Buttons().HasPendingNewUnit());
}

TEST_F(SingleUnitButtonsTest, TheDisbandDialogPostsOnlyOnAgreeForAUnitStillThere)
{
    CPopupIdler idler(m_gui);
    CArmy& army = Division({"infantry_brigade"});
    {
        // In a scope of its own, so the declined dialog is gone before the second one is made for
        // the same army.
        CConfirmDisband dialog(idler, m_owner, army);
        dialog.OnDecline();
        EXPECT_TRUE(dialog.IsFinished());
    }
    EXPECT_TRUE(m_owner.posted.empty());
    CConfirmDisband dialog(idler, m_owner, army);
    // Agreeing posts the command and asks for a panel rebuild. The command is not executed here,
    // so the unit still exists and the dialog remains valid.
    dialog.OnAgree();
    EXPECT_EQ(m_owner.posted.size(), 1u);
    EXPECT_EQ(m_owner.panelRebuilds, 1);
    EXPECT_TRUE(dialog.IsStillValid());
}

TEST_F(SingleUnitButtonsTest, ALandUnitSeesTheNearestLowestHeadquartersFirst)
{
    CArmy& division = Division({"infantry_brigade"});
    CArmy& theatre = AddSampleUnit<CArmy>("GER", kBerlin, {"hq_brigade"});
    theatre.SetLevel(0);
    CArmy& far = AddSampleUnit<CArmy>("GER", 102, {"hq_brigade"});
    far.SetLevel(3);
    CArmy& near = AddSampleUnit<CArmy>("GER", kBerlin, {"hq_brigade"});
    near.SetLevel(3);
    std::vector<CUnit*> list;
    // The candidates go in almost the wrong way round, so the result comes from the sorting. Level
    // counts before distance: both corps at level 3 stand before the theatre at level 0, although
    // the theatre is in the division's own province. Between equal levels the nearer one comes
    // first.
    for (CUnit* candidate : std::vector<CUnit*>{&theatre, &far, &near})
        InsertAttachmentCandidate(list, *candidate, division);
    EXPECT_EQ(list, (std::vector<CUnit*>{&near, &far, &theatre}));

    // Collects its candidates from the game and not from the list above, so the headquarters of
    // the setup may be in it as well.
    CUnitAttachmentPanel panel(division, m_owner);
    const CGuiListbox* rows = panel.GetWindow()->GetListbox("list");
    ASSERT_GT(rows->GetRowCount(), 0);
    auto* first = dynamic_cast<CUnitAttachmentEntry*>(rows->GetRows().GetHead()->value);
    ASSERT_NE(first, nullptr);
    const std::string location = first->GetWindow()->GetInstantTextBox("location")->GetText().GetCharPtr();
    // The first entry is in the division's province, at distance 0.
    EXPECT_NE(location.find("(0km)"), std::string::npos) << location;
    first->OnAssign();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    EXPECT_NE(dynamic_cast<CAttachUnitCommand*>(m_owner.posted[0].get()), nullptr);
    // Assigning also hides the window, so a second choice cannot follow from it.
    EXPECT_FALSE(panel.GetWindow()->IsVisible());
}

TEST_F(SingleUnitButtonsTest, TheReorganisationPanelFollowsCountsClosesApartAndDisbandsTheEmptiedUnit)
{
    CArmy& left = Division({"infantry_brigade", "infantry_brigade"});
    CArmy& right = Division({"infantry_brigade"});
    CReorgPanel reorg(m_owner);
    reorg.SetUnits(left, right);
    reorg.Open();
    // Update() returns true while the panel may stay open, and it fills both lists.
    ASSERT_TRUE(reorg.Update());
    const CGuiListbox* rightList = reorg.GetWindow()->GetListbox("right_list");
    ASSERT_EQ(rightList->GetRowCount(), 1);
    auto* row = dynamic_cast<CReorgEntry*>(rightList->GetRows().GetHead()->value);
    ASSERT_NE(row, nullptr);
    row->OnTransfer();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    // OnTransfer() only posts; the brigade moves here. The next Update() sees the changed counts
    // and makes the lists again, from 2 and 1 to 3 and 0, so the row must not be used after that.
    m_owner.posted.front()->Execute();
    ASSERT_TRUE(reorg.Update());
    EXPECT_EQ(reorg.GetWindow()->GetListbox("left_list")->GetRowCount(), 3);
    EXPECT_EQ(reorg.GetWindow()->GetListbox("right_list")->GetRowCount(), 0);
    // Closing with an empty side posts a disband command for that unit, recognised below by its
    // id.
    reorg.Close();
    ASSERT_EQ(m_owner.posted.size(), 2u);
    auto* disband = dynamic_cast<CDisbandCommand*>(m_owner.posted[1].get());
    ASSERT_NE(disband, nullptr);
    EXPECT_NE(m_owner.PostedText(1).find("id=" + std::to_string(right.GetID().number)), std::string::npos);
    EXPECT_FALSE(reorg.IsOpen());

    // The disband command was not executed, so the emptied unit still exists and can be moved
    // away. Two units in different provinces cannot exchange brigades, and Update() answers false.
    reorg.Open();
    right.SetLocation(GetCurrentGameState().GetProvince(102));
    EXPECT_FALSE(reorg.Update()) << "apart";
}

TEST_F(SingleUnitButtonsTest, AnArmyBoardsADockedFleetAndLandsOnlyFromALandProvince)
{
    CArmy& division = Division({"infantry_brigade"});
    division.SetLocation(GetCurrentGameState().GetProvince(kKiel));
    Open(division);
    EXPECT_TRUE(IsShown("load_button"));
    // The destroyer fleet of the setup is already in Kiel, so a fleet alone is not enough: it has
    // to be able to carry the army.
    EXPECT_FALSE(IsEnabled("load_button"));
    EXPECT_EQ(ButtonTooltip("load_button"), Text("UW_LOAD_NO_FLEET_FOUND"));

    CNavy& fleet = AddSampleUnit<CNavy>("GER", kKiel, {"transport_ship"});
    Buttons().Update();
    EXPECT_TRUE(IsEnabled("load_button"));
    EXPECT_EQ(ButtonTooltip("load_button"), Text("UW_LOAD_IS_VALID"));
    Buttons().OnLoad();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    ASSERT_NE(dynamic_cast<CLoadArmyCommand*>(m_owner.posted[0].get()), nullptr);
    // The recorded command is run by hand; the unload button depends on the division really being
    // aboard.
    m_owner.posted[0]->Execute();
    ASSERT_EQ(division.GetTransport(), &fleet);

    struct Case
    {
        int province;
        bool enabled;
        const char* key;
    };
    for (const Case& c : {Case{kKiel, true, "UW_UNLOAD_VALID"}, Case{kWesternBaltic, false, "UW_UNLOAD_NOT_VALID"}}) {
        // The fleet is moved, not the army: where the ship lies decides whether the army can land.
        // The load button stays hidden in both places.
        fleet.SetLocation(GetCurrentGameState().GetProvince(c.province));
        Buttons().Update();
        EXPECT_FALSE(IsShown("load_button")) << c.province;
        EXPECT_TRUE(IsShown("unload_button")) << c.province;
        EXPECT_EQ(IsEnabled("unload_button"), c.enabled) << c.province;
        EXPECT_EQ(ButtonTooltip("unload_button"), Text(c.key)) << c.province;
        EXPECT_FALSE(IsEnabled("disbandbutton")) << "carried";
    }
}

TEST_F(SingleUnitButtonsTest, ParatroopersBoardATransportAirGroupAtItsBaseAndLeaveItThere)
{
    CArmy& paratroopers = Division({"paratrooper_brigade"});
    CProvince& berlin = *GetCurrentGameState().GetProvince(kBerlin);
    CAir& transport = AddSampleUnit<CAir>("GER", kBerlin, {"transport_plane"});
    Open(paratroopers);
    // The air group is in the same province but has no base yet, and that alone keeps the button
    // off.
    EXPECT_FALSE(IsEnabled("load_plane_button")) << "no base";
    EXPECT_EQ(ButtonTooltip("load_plane_button"), Text("UW_LOAD_PLANE_FAIL"));

    // Being based in Berlin, where the paratroopers stand, is what makes the group usable.
    transport.SetBase(berlin.GetAirBase());
    Buttons().Update();
    EXPECT_TRUE(IsEnabled("load_plane_button"));
    EXPECT_EQ(ButtonTooltip("load_plane_button"), Text("UW_LOAD_PLANE"));
    Buttons().OnLoadOnPlane();
    ASSERT_EQ(m_owner.posted.size(), 1u);
    ASSERT_NE(dynamic_cast<CLoadOnPlaneCommand*>(m_owner.posted[0].get()), nullptr);
    m_owner.posted[0]->Execute();
    ASSERT_EQ(paratroopers.GetTransportPlane(), &transport);
    Buttons().Update();
    EXPECT_FALSE(IsShown("load_plane_button"));
    EXPECT_TRUE(IsShown("unload_plane_button"));
    EXPECT_TRUE(IsEnabled("unload_plane_button"));
    EXPECT_EQ(ButtonTooltip("unload_plane_button"), Text("UW_UNLOAD_PLANE_BASE_OK"));

    // Moves the group but leaves its base in Berlin, so location and base now differ. The button
    // stays visible and is just disabled.
    transport.SetLocation(GetCurrentGameState().GetProvince(kKiel));
    Buttons().Update();
    EXPECT_FALSE(IsEnabled("unload_plane_button")) << "away from its base";
    EXPECT_EQ(ButtonTooltip("unload_plane_button"), Text("UW_UNLOAD_PLANE_BASE_ONLY"));
}

// Germany attacks France's division in Berlin with its panzer division.
class CombatRowTest : public SingleUnitPanelTest
{
protected:
    void SetUp() override
    {
        // The order of battle must exist before the battle can take its division.
        SingleUnitPanelTest::SetUp();
        // Started before the battle is filled, since the combat row treats a battle as valid only
        // during the war.
        StartWar();
        m_battle = MakeCombat(kCombatLand);
        m_battle->CreateCombatants();
        m_battle->SetProvince(GetCurrentGameState().GetProvince(kBerlin));
        m_battle->GetAttacker()->AddCountry(m_owner.player);
        m_battle->AddAttackerUnit(Unit("1. Panzer-Division"));
        CArmy& french = AddSampleUnit<CArmy>("FRA", kBerlin, {"infantry_brigade"});
        french.SetName(CString("1re Division"));
        m_battle->GetDefender()->AddCountry(LookupCountryTag("FRA"));
        m_battle->AddDefenderUnit(&french);
    }
    void TearDown() override
    {
        // The panel goes before the battle that its combat row shows. The battle ends before it is
        // destroyed, and the war is taken back before the base class ends the game and the fixture
        // drops m_war.
        m_panel.reset();
        m_battle->End();
        m_battle.reset();
        EndWar();
        SingleUnitPanelTest::TearDown();
    }

    CCombatEntry& Row() const { return *FindRow<CCombatEntry>(); }

    std::unique_ptr<CCombat> m_battle;
};

TEST_F(CombatRowTest, TheRowShowsBothSidesFlagsAndTheirUnitsAgainstEachOther)
{
    Open(Unit("1. Panzer-Division"));
    ASSERT_NE(FindRow<CCombatEntry>(), nullptr);
    // True asks for the attacker's flag, false for the defender's.
    EXPECT_EQ(GetBattleFlag(*m_battle, true), LookupCountryTag("GER"));
    EXPECT_EQ(GetBattleFlag(*m_battle, false), LookupCountryTag("FRA"));
    const std::string tooltip = Tooltip(Row(), "desc");
    // The separator stands on a line of its own between the sides, so the text can be cut there:
    // the German division before it, the French one after it.
    const std::string vs = "\n" + Text("COMB_TT_VS") + "\n";
    const std::size_t middle = tooltip.find(vs);
    ASSERT_NE(middle, std::string::npos) << tooltip;
    EXPECT_NE(tooltip.substr(0, middle).find("1. Panzer-Division"), std::string::npos) << tooltip;
    EXPECT_NE(tooltip.substr(middle).find("1re Division"), std::string::npos) << tooltip;
    // The name must not turn up on the wrong side either, which the two checks above would not
    // notice.
    EXPECT_EQ(tooltip.substr(0, middle).find("1re Division"), std::string::npos) << tooltip;
}

TEST_F(CombatRowTest, ARaidOnAnUndefendedProvinceShowsItsControllersFlag)
{
    std::unique_ptr<CCombat> raid = MakeCombat(kCombatGroundBombing);
    raid->CreateCombatants();
    // With neither a defender nor a province there is no country to take the flag from.
    EXPECT_TRUE(GetBattleFlag(*raid, false).IsNull()) << "nowhere";
    raid->SetProvince(GetCurrentGameState().GetProvince(kBerlin));
    raid->GetAttacker()->AddCountry(LookupCountryTag("FRA"));
    EXPECT_EQ(GetBattleFlag(*raid, true), LookupCountryTag("FRA"));
    // No defending country was added, so the flag falls back to the controller of the province.
    EXPECT_EQ(GetBattleFlag(*raid, false), GetCurrentGameState().GetProvince(kBerlin)->GetController());
    EXPECT_FALSE(GetBattleFlag(*raid, false).IsNull());
}

TEST_F(CombatRowTest, AClickSelectsTheBattleUntilItEnds)
{
    Open(Unit("1. Panzer-Division"));
    // Open() had put the division into the selection; it is cleared so that what follows comes
    // from the click alone.
    m_owner.selection.clear();
    Row().OnSelect();
    ASSERT_EQ(m_owner.selection.size(), 1u);
    EXPECT_EQ(m_owner.selection[0], m_battle.get());
    EXPECT_EQ(m_owner.centredOn, m_battle->GetProvince());
    // The click asks the screen once to deselect, with a null argument.
    EXPECT_EQ(m_owner.deselected, (std::vector<CSelectable*>{nullptr}));

    m_owner.selection.clear();
    EndWar();
    // The panel has had no update since the war ended, so the old row is still listed. It has to
    // check the battle itself, and then selects nothing and gives an empty tooltip.
    Row().OnSelect();
    EXPECT_TRUE(m_owner.selection.empty()) << "no longer valid";
    EXPECT_EQ(Tooltip(Row(), "desc"), "");
    // Brings back the state that SetUp() left, so TearDown() ends the battle and the war as in the
    // other tests.
    StartWar();
}

} // namespace
