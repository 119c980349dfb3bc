/*
 * Drives the dialog that lends units to another country or hands them back, using small unit trees
 * added to the sample world. A test adds its units, opens the dialog, ticks or expands rows and
 * then reads the action, the description and the Agree button. Update has to run before the button
 * or a changed tree is checked, while ticks reach the rows and the action at once.
 */
#include "source/views/diplomacy/expeditionaryforcedialog.h"

#include <gtest/gtest.h>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/textbox.h"
#include "source/app/kovdialoggui.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/config/defines.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/map/province.h"
#include "source/views/diplomacy/browseritem.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/config/definestext.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"
#include "tests/source/views/diplomacy/unittree.h"

namespace
{

constexpr int kExpeditionReturnTimeDefine = 44;

// Germany lends Italy a force.
class ExpeditionaryForceDialogTest : public DiplomacyScreenTest
{
protected:
    // The action is completed before the dialog is built from it. With send true Germany lends
    // units to Italy; with false the dialog describes handing a force back.
    void Open(bool send = true, int claimType = CSendExpeditionaryForceAction::SEND)
    {
        CSendExpeditionaryForceAction action(Tag("GER"), Tag("ITA"));
        action.SetValue(send);
        action.SetClaimType(static_cast<CSendExpeditionaryForceAction::EClaimType>(claimType));
        m_dialog = std::make_unique<CExpeditionaryForceDialog>(*m_idler, action, *m_view);
        ASSERT_NE(m_dialog->GetWindow(), nullptr);
    }
    // The dialog was built on the view and the idler, so it must go before the base class destroys
    // them.
    void TearDown() override
    {
        m_dialog.reset();
        DiplomacyScreenTest::TearDown();
    }

    std::vector<CBrowserItem*> Rows() const
    {
        std::vector<CBrowserItem*> rows;
        for (const auto* node = m_dialog->GetUnitList()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CBrowserItem*>(node->value));
        return rows;
    }
    // Null when the unit has no row, either because it is not listed or because the other category
    // is shown. Rows are matched by unit id and looked up afresh on each call.
    CBrowserItem* RowOf(const CUnit& unit) const
    {
        for (CBrowserItem* row : Rows()) {
            if (row->GetUnitRef().GetID() == unit.GetID())
                return row;
        }
        return nullptr;
    }
    int TickedRows() const
    {
        int ticked = 0;
        for (const CBrowserItem* row : Rows())
            ticked += row->IsChecked() ? 1 : 0;
        return ticked;
    }
    CString Description() const { return m_dialog->GetWindow()->GetTextBox("Description")->GetText(); }
    static CString Text(const char* key) { return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key); }
    static CString SendText()
    {
        return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "SENDEXPEDNEWDESC", "RECIPIENT",
                                Text(Tag("ITA").GetName().GetCharPtr()));
    }
    bool AgreeEnabled() const { return !m_dialog->GetAgreeButton()->IsDisabled(); }

    std::unique_ptr<CExpeditionaryForceDialog> m_dialog;
};

TEST_F(ExpeditionaryForceDialogTest, TickingAnExpandedArmyTicksTheRowsBelowItAndCountsEveryUnit)
{
    CUnit& army = AddArmyOfTwoCorps(Tag("GER"), "Expeditionsarmee", true);
    Open();
    m_dialog->Update();
    EXPECT_FALSE(AgreeEnabled());
    CBrowserItem* row = RowOf(army);
    ASSERT_NE(row, nullptr);
    row->OnChecked();
    // Seven ticks are the army itself and the six rows below it, the same number that the
    // description gives as NUM.
    EXPECT_EQ(TickedRows(), 7);
    m_dialog->Update();
    EXPECT_TRUE(AgreeEnabled());
    EXPECT_EQ(m_dialog->GetExpedition().GetUnit(), &army);
    EXPECT_EQ(Description(), SendText() + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "EXPEDNEWDESC_ARMY",
                                                           {{"UNIT", army.GetName()},
                                                            {"NUM", "7"},
                                                            {"PROV", NameOrEmpty(army.GetLocationProvince())}}));
    // Unticking the top row has to undo everything: the ticks below it, the unit in the action and
    // the army's part of the description.
    row->OnUnchecked();
    EXPECT_EQ(TickedRows(), 0);
    m_dialog->Update();
    EXPECT_FALSE(AgreeEnabled());
    EXPECT_EQ(Description(), SendText());
    EXPECT_EQ(m_dialog->GetExpedition().GetUnit(), nullptr);
}

// The tree holds four units under and including the first army, one of them on loan to Hungary,
// and a second army at the top level where the ticking must end.
TEST_F(ExpeditionaryForceDialogTest, TicksStopAtTheRowsThatLieBelowTheTickedUnit)
{
    CUnit& army = AddTestUnit(new CArmy(kTestArmyLevel), Tag("GER"), "Expeditionsarmee");
    CUnit& corps = AddTestUnit(new CArmy(kTestCorpsLevel), Tag("GER"), "I. Korps", &army);
    AddTestUnit(new CArmy(kDivisionLevel), Tag("GER"), "1. Division", &corps);
    AddTestUnit(new CArmy(kDivisionLevel), Tag("GER"), "2. Division", &corps).SetExpeditionaryOwner(Tag("HUN"));
    CUnit& next = AddTestUnit(new CArmy(kTestArmyLevel), Tag("GER"), "Reservearmee");
    // Both levels are expanded before the dialog opens, so that the divisions have rows that can
    // be ticked.
    army.ToggleOutlinerExpanded();
    corps.ToggleOutlinerExpanded();
    Open();
    RowOf(army)->OnChecked();
    EXPECT_EQ(TickedRows(), 3) << "the division on loan is not listed";
    EXPECT_FALSE(RowOf(next)->IsChecked());
}

TEST_F(ExpeditionaryForceDialogTest, TheListFollowsExpandingAndKeepsTheSelection)
{
    CUnit& army = AddArmyOfTwoCorps(Tag("GER"), "Expeditionsarmee", false);
    Open();
    const size_t collapsed = Rows().size();
    RowOf(army)->OnChecked();
    RowOf(army)->OnExpand();
    m_dialog->Update();
    // Expanding shows only the next level: the two corps appear at depth 1, while their own
    // divisions stay folded away.
    EXPECT_EQ(Rows().size(), collapsed + 2);
    EXPECT_TRUE(RowOf(army)->IsChecked());
    EXPECT_EQ(RowOf(*army.GetChildren().GetHead()->value)->GetDepth(), 1);
    // The navy list has no row for the army, yet the choice belongs to the dialog and not to the
    // row, so Agree stays enabled.
    m_dialog->OnNavyButton();
    EXPECT_EQ(RowOf(army), nullptr);
    m_dialog->Update();
    EXPECT_TRUE(AgreeEnabled()) << "a selection stays across categories";
}

TEST_F(ExpeditionaryForceDialogTest, TheRememberedUnitOpensTicked)
{
    CUnit& army = AddArmyOfTwoCorps(Tag("GER"), "Expeditionsarmee", true);
    Open();
    // Has to give the same result as a click on the row: the whole branch is ticked and the action
    // holds the army.
    m_dialog->SelectRememberedUnit(CRef(&army));
    EXPECT_EQ(TickedRows(), 7);
    EXPECT_EQ(m_dialog->GetExpedition().GetUnit(), &army);
}

TEST_F(ExpeditionaryForceDialogTest, AHandBackReturnsAfterTheReturnTimeInWholeDays)
{
    // The return time is set before the dialog opens. Of 30.5 days only the 30 whole ones count,
    // and 30 times 24 gives the 720 hours added below.
    ReadFromText(*GetDefines(),
                 DefinesGroupText("diplomacy", CDefines::kDiplomacyCount, {{kExpeditionReturnTimeDefine, "30.5"}}));
    Open(false, CSendExpeditionaryForceAction::SEND);
    CKovDate back = GetCurrentGameState().GetDate();
    back.AddHours(720);
    EXPECT_EQ(Description(),
              GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "RETRIEVEEXPEDNEWDESC",
                               {{"RECIPIENT", Text(Tag("GER").GetName().GetCharPtr())},
                                {"DATE", back.ToDisplayTextShort(false)}}));
}

TEST_F(ExpeditionaryForceDialogTest, AgreePostsTheTickedUnit)
{
    CUnit& army = AddArmyOfTwoCorps(Tag("GER"), "Expeditionsarmee", false);
    Open();
    RowOf(army)->OnChecked();
    m_dialog->OnAgree();
    EXPECT_TRUE(m_dialog->IsFinished());
    EXPECT_EQ(m_dialog->GetExpedition().GetDate(), GetCurrentGameState().GetDate());
    // Declining after the agreement must not take the unit out of the action again.
    m_dialog->OnDecline();
    EXPECT_EQ(m_dialog->GetExpedition().GetUnit(), &army);
}

} // namespace
