#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/tokens/keywordids.h"
#include "source/diplomacy/napaction.h"
#include "source/views/diplomacy/diplomaticactionitem.h"
#include "source/views/listscroll.h"
#include "tests/source/diplomacy/testaction.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

class ActionListTest : public DiplomacyScreenTest
{
protected:
    std::vector<CDiplomaticActionItem*> Rows() const
    {
        std::vector<CDiplomaticActionItem*> rows;
        for (const auto* node = m_view->GetActionListbox()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CDiplomaticActionItem*>(node->value));
        return rows;
    }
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
    list.GetScrollbar()->SetValue(list.GetScrollbar()->GetMaxValue(), true);
    const float scroll = GetScrollValue(list);
    m_view->FillActionList(Tag("POL"));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(GetScrollValue(list), scroll);
    m_view->SelectCountry(Tag("FRA"));
    ASSERT_FALSE(Rows().empty());
    EXPECT_EQ(Rows().front()->GetAction().GetRecipient().GetString(), CString("FRA"));
    EXPECT_EQ(GetScrollValue(list), scroll);
}

TEST_F(ActionListTest, AConcludedPactFlipsTheValueFlagAndRebuilds)
{
    m_view->SelectCountry(Tag("POL"));
    ASSERT_NE(RowOf(kKeywordNap), nullptr);
    EXPECT_TRUE(RowOf(kKeywordNap)->GetAction().GetValue());
    CNapAction accepted(Tag("GER"), Tag("POL"));
    accepted.SetType(CDiplomaticAction::ACCEPT);
    accepted.Execute();
    m_view->RefreshIfSelected(Tag("POL"));
    // A kept row would still hold the offer.
    EXPECT_FALSE(RowOf(kKeywordNap)->GetAction().GetValue());
}

TEST_F(ActionListTest, AButtonIsOffWhileTheDiplomatTravelsAndOnAfterItsArrival)
{
    m_view->SelectCountry(Tag("POL"));
    TButton* nap = RowOf(kKeywordNap)->GetButton();
    ASSERT_NE(nap, nullptr);
    EXPECT_FALSE(nap->IsDisabled());
    const CKovDate now = GetCurrentGameState().GetDate();
    Country("GER").SendDiplomat(Tag("POL").GetIndex(), now);
    m_view->Refresh();
    EXPECT_TRUE(nap->IsDisabled());
    CKovDate arrival = CCountry::GetDiplomatArrival(now);
    GetCurrentGameState().SetDate(arrival);
    m_view->Refresh();
    EXPECT_TRUE(nap->IsDisabled());
    arrival.AddHours(1);
    GetCurrentGameState().SetDate(arrival);
    m_view->Refresh();
    EXPECT_FALSE(nap->IsDisabled());
    EXPECT_EQ(m_view->GetTooltip(nap).text, RowOf(kKeywordNap)->GetAction().GetRequirementText());
}

TEST_F(ActionListTest, ARowOpensTheStandardDialogAtItsPlaceAndTradeOpensNothingYet)
{
    m_view->SelectCountry(Tag("POL"));
    RowOf(kKeywordNap)->OnSelect();
    ASSERT_EQ(m_idler->GetUpdateableCount(), 1);
    const auto limitedWar = Country("GER").CreateOwnDiplomaticAction(kKeywordLimitedWar, Tag("POL"), false);
    ASSERT_NE(limitedWar, nullptr);
    m_view->OpenProposalDialog(*limitedWar);
    EXPECT_EQ(m_idler->GetUpdateableCount(), 2);
    struct Case
    {
        int kind;
        int opened;
    };
    for (const Case& c : {Case{kKeywordDeclarewar, 1}, Case{kKeywordTradeAction, 0},
                          Case{kKeywordLicenceTechnology, 0}, Case{kKeywordSendExpedition, 0}}) {
        const int before = m_idler->GetUpdateableCount();
        CTestAction action(Tag("GER"), Tag("POL"));
        action.token = c.kind;
        m_view->OpenProposalDialog(action);
        EXPECT_EQ(m_idler->GetUpdateableCount(), before + c.opened) << c.kind;
    }
}

} // namespace
