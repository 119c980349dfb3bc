/*
 * Tests the list of diplomatic decisions: its order, which select buttons are enabled, what taking
 * a decision does, and the texts of a row's widgets. Each test sets the date, loads a small
 * decision file and then fills the list, in that order, because the month decides whether "second"
 * is allowed at filling time. A later Refresh updates the buttons of existing rows, while the
 * order changes with the next fill.
 */
#include "source/views/diplomacy/decisionentry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/country/country.h"
#include "source/events/decisiondatabase.h"
#include "source/game/gamestate.h"
#include "tests/source/views/diplomacy/diplomacyviewscreen.h"

namespace
{

// Germany's decisions "first", "second" and "third" in file order; the
// second is allowed from the month index given, "never" is not potential.
class DecisionEntryTest : public DiplomacyViewScreenTest
{
protected:
    // Writes the decision file and loads it into a fresh database. Existing rows were made from
    // the earlier database, so the list has to be filled again before they are used.
    void Load(int secondFromMonth)
    {
        // Months count from 0 in the file but from 1 in CKovDate, so 0 means allowed from January
        // and 6 from July.
        WriteGameFile("decisions/test.txt",
                      "diplomatic_decisions = {\n"
                      " first = { potential = { tag = GER } allow = { } effect = { set_country_flag = first } }\n"
                      " second = { potential = { tag = GER } allow = { month = " +
                          std::to_string(secondFromMonth) +
                          " } effect = { set_country_flag = second } }\n"
                          " never = { potential = { tag = FRA } allow = { } effect = { set_country_flag = never } }\n"
                          " third = { potential = { tag = GER } allow = { } effect = { set_country_flag = third } }\n"
                          "}\n");
        // Drops the decisions of an earlier load, so that a second call in the same test starts
        // from this file alone.
        DestroyDecisionDataBase();
        GetDecisionDataBase().LoadFile("decisions/test.txt");
    }

    // Walks to the row at the index and gives null past the end, which Keys uses to know when to
    // stop.
    CDecisionEntry* Row(int index) const
    {
        const auto* node = DecisionsList()->GetRows().GetHead();
        for (int at = 0; at < index && node != nullptr; ++at)
            node = node->next;
        return node != nullptr ? dynamic_cast<CDecisionEntry*>(node->value) : nullptr;
    }

    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (int index = 0; Row(index) != nullptr; ++index)
            keys.emplace_back(Row(index)->GetDecision().GetKey().GetString());
        return keys;
    }

    static TButton* SelectButton(const CDecisionEntry* row) { return row->GetWindow()->GetButton("select_button"); }
};

TEST_F(DecisionEntryTest, AllowedDecisionsComeFirstLatestFirstThenThoseOnlyPotential)
{
    struct Case
    {
        int secondFromMonth;
        std::vector<std::string> keys;
    };
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    // With month 0 the three German decisions are allowed and stand in reverse file order. With
    // month 6 "second" is not yet allowed in January and moves behind "third" and "first". "never"
    // is potential for France alone and stays out of both lists.
    for (const Case& c : {Case{0, {"third", "second", "first"}}, Case{6, {"third", "first", "second"}}}) {
        Load(c.secondFromMonth);
        m_view->FillDecisionsList();
        EXPECT_EQ(Keys(), c.keys) << c.secondFromMonth;
    }
    // The list is still that of the last case, month 6: row 1 is "first", allowed, and row 2 is
    // "second", merely potential.
    EXPECT_FALSE(SelectButton(Row(1))->IsDisabled());
    EXPECT_TRUE(SelectButton(Row(2))->IsDisabled());
}

TEST_F(DecisionEntryTest, ADecisionThatBecomesAllowedIsEnabledWithoutAFill)
{
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    Load(6);
    m_view->FillDecisionsList();
    // Held across both refreshes without another fill, so the change must happen on this very
    // button.
    TButton* second = SelectButton(Row(2));
    m_view->Refresh();
    EXPECT_TRUE(second->IsDisabled());
    // July is month index 6, the first month in which "second" is allowed.
    GetCurrentGameState().SetDate(CKovDate(1936, 7, 1));
    m_view->Refresh();
    EXPECT_FALSE(second->IsDisabled());
}

TEST_F(DecisionEntryTest, TakingADecisionPostsOneCommandThatRunsItsEffect)
{
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    Load(0);
    m_view->FillDecisionsList();
    Row(0)->Select();
    // Select only posts the command; the session's update executes it, so the flag must be checked
    // after this call.
    m_session.Update();
    CCountry& germany = *Tag("GER").GetCountry();
    EXPECT_TRUE(germany.GetFlags().HasFlag("third"));
    // The other decision is allowed as well, so this shows that just the chosen one took effect.
    EXPECT_FALSE(germany.GetFlags().HasFlag("second"));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"third", "second", "first"})) << "the list stays until the next fill";
}

TEST_F(DecisionEntryTest, TheRowsWidgetsGiveTheDecisionsTexts)
{
    GetCurrentGameState().SetDate(CKovDate(1936, 1, 1));
    Load(6);
    m_view->FillDecisionsList();
    // With month 6 in January, "second" is the last of the three rows, and its month condition
    // gives the info icon something to tell.
    CDecisionEntry* row = Row(2);
    const CFixedWindow* window = row->GetWindow();
    EXPECT_TRUE(row->OwnsWidget(window->GetIcon("info_icon")));
    CEventScope scope(0);
    scope.SetCountry(Tag("GER"));
    CDecision& second = *GetDecisionDataBase().GetDiplomaticDecision("second");
    EXPECT_EQ(m_view->GetTooltip(window->GetInstantTextBox("name")).text, second.GetDescription(scope));
    EXPECT_EQ(m_view->GetTooltip(window->GetIcon("info_icon")).text,
              second.GetAllow().GetListDescription(scope, false, 0).Trim());
    // Two empty texts would also be equal, so the comparison above needs this to mean anything.
    EXPECT_FALSE(m_view->GetTooltip(window->GetIcon("info_icon")).text.IsEmpty());
}

} // namespace
