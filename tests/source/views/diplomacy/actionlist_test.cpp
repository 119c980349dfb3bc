/*
 * Tests the diplomacy view's list of actions toward the selected country: when its rows are kept
 * or rebuilt, when a row's button is disabled, and whether an action opens a dialog. Selecting a
 * country fills the list, so each test does that before it reads a row. The fixture's helpers read
 * the rows straight from the listbox, and the tests tell a kept list from a rebuilt one by row
 * address or by what a row's action holds. Dialogs are counted through the idler's updateables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/licencetechnologyaction.h"
#include "source/diplomacy/napaction.h"
#include "source/diplomacy/sendexpeditionaryforceaction.h"
#include "source/diplomacy/tradeaction.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "source/views/listscroll.h"
#include "tests/source/diplomacy/testaction.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

class ActionListTest : public DiplomacyScreenTest
{
protected:
    // Collects the rows in list order. A row of another type would come out as null, and RowOf
    // dereferences what it gets, so the listbox must hold action items throughout.
    std::vector<CDiplomaticActionItem*> Rows() const
    {
        std::vector<CDiplomaticActionItem*> rows;
        for (const auto* node = m_view->GetActionListbox()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CDiplomaticActionItem*>(node->value));
        return rows;
    }
    // Gives the first row whose action has this type token, or null if there is none. The rows are
    // read anew on each call, so the result follows a rebuild.
    CDiplomaticActionItem* RowOf(int kind) const
    {
        for (CDiplomaticActionItem* row : Rows()) {
            if (row->GetAction().GetTypeToken() == kind)
                return row;
        }
        return nullptr;
    }
};

TEST_F(ActionListTest, AnUnchangedRefillKeepsTheRowsAndTheScrollAndAnotherCountryRebuilds)
{
    m_view->SelectCountry(Tag("POL"));
    CGuiListbox& list = *m_view->GetActionListbox();
    const std::vector<CDiplomaticActionItem*> rows = Rows();
    ASSERT_GE(rows.size(), 5u);
    ASSERT_NE(list.GetScrollbar(), nullptr);
    // Scrolling to the end first makes a jump back to the top visible in the comparison below.
    list.GetScrollbar()->SetValue(list.GetScrollbar()->GetMaxValue(), true);
    const float scroll = GetScrollValue(list);
    m_view->FillActionList(Tag("POL"));
    // The vectors hold pointers, so this compares the rows' identity and not their contents.
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(GetScrollValue(list), scroll);
    m_view->SelectCountry(Tag("FRA"));
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front()->GetAction().GetRecipient().GetString(), CString("FRA"));
}

TEST_F(ActionListTest, AConcludedOrCancelledPactFlipsTheValueFlagAndRebuilds)
{
    m_view->SelectCountry(Tag("POL"));
    ASSERT_NE(RowOf(kKeywordNap), nullptr);
    // Copied before the refresh, because the rebuild replaces the row it is read from.
    const bool offered = RowOf(kKeywordNap)->GetAction().GetValue();
    CGuiListbox& list = *m_view->GetActionListbox();
    list.GetScrollbar()->SetValue(list.GetScrollbar()->GetMaxValue(), true);
    const float scroll = GetScrollValue(list);
    EXPECT_GT(scroll, 0.0f);
    CNapAction change(Tag("GER"), Tag("POL"));
    // Executing the pact with the value the row offers makes the test work from either state: an
    // offer to conclude becomes an offer to cancel, and the reverse.
    change.SetValue(offered);
    change.SetType(CDiplomaticAction::ACCEPT);
    change.Execute();
    m_view->RefreshIfSelected(Tag("POL"));
    // A kept row would still hold the old direction.
    EXPECT_EQ(RowOf(kKeywordNap)->GetAction().GetValue(), !offered);
    EXPECT_EQ(GetScrollValue(list), scroll);
}

TEST_F(ActionListTest, AButtonIsOffWhileTheDiplomatTravelsAndOnAfterItsArrival)
{
    m_view->SelectCountry(m_partner);
    CDiplomaticActionItem* enabled = nullptr;
    for (CDiplomaticActionItem* row : Rows()) {
        if (enabled == nullptr && !row->GetButton()->IsDisabled())
            enabled = row;
    }
    ASSERT_NE(enabled, nullptr);
    // The same button is checked after each refresh below, so the test relies on Refresh updating
    // rows in place.
    TButton* button = enabled->GetButton();
    const CKovDate now = GetCurrentGameState().GetDate();
    Country("GER").SendDiplomat(m_partner.GetIndex(), now);
    m_view->Refresh();
    EXPECT_TRUE(button->IsDisabled());
    CKovDate arrival = CCountry::GetDiplomatArrival(now);
    GetCurrentGameState().SetDate(arrival);
    m_view->Refresh();
    // The hour of arrival itself still counts as travelling; the button comes back one hour later.
    EXPECT_TRUE(button->IsDisabled());
    arrival.AddHours(1);
    GetCurrentGameState().SetDate(arrival);
    m_view->Refresh();
    EXPECT_FALSE(button->IsDisabled());
    EXPECT_EQ(m_view->GetTooltip(button).text, enabled->GetAction().GetRequirementText());
}

TEST_F(ActionListTest, ARowOpensTheDialogOfItsKindAtItsPlace)
{
    m_view->SelectCountry(Tag("POL"));
    RowOf(kKeywordNap)->OnSelect();
    ASSERT_EQ(m_idler->GetUpdateableCount(), 1);
    const auto limitedWar = Country("GER").CreateOwnDiplomaticAction(kKeywordLimitedWar, Tag("POL"), false);
    ASSERT_NE(limitedWar, nullptr);
    m_view->OpenProposalDialog(*limitedWar);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 2);
    const CTradeAction trade(Tag("GER"), Tag("POL"));
    const CLicenceTechnologyAction licence(Tag("GER"), Tag("POL"));
    const CSendExpeditionaryForceAction expedition(Tag("GER"), Tag("POL"));
    // The test action's token can be set freely, which separates dialogs chosen by token from
    // those that also need the matching class.
    CTestAction declaration(Tag("GER"), Tag("POL"));
    declaration.token = kKeywordDeclarewar;
    CTestAction tradeLookalike(Tag("GER"), Tag("POL"));
    tradeLookalike.token = kKeywordTradeAction;
    struct Case
    {
        const CDiplomaticAction* action;
        int opened;
    };
    // A plain test action with the declare war token opens a dialog, while one with the trade
    // token opens none, since it is no CTradeAction.
    for (const Case& c : {Case{&declaration, 1}, Case{&trade, 1}, Case{&licence, 1}, Case{&expedition, 1},
                          Case{&tradeLookalike, 0}}) {
        // Dialogs opened by earlier cases stay counted, so each case measures the difference.
        const int before = m_idler->GetUpdateableCount();
        m_view->OpenProposalDialog(*c.action);
        EXPECT_EQ(m_idler->GetUpdateableCount(), before + c.opened) << c.action->GetTypeToken();
    }
}

} // namespace
