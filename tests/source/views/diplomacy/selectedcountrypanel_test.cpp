/*
 * Checks the country panel of the diplomacy screen: first the free functions that turn raw
 * relations and neutralities into numbers, colours and coded text, then the panel itself. The
 * widget tests select a country on the shared view, drive it through toggles, sorts and refreshes,
 * and read labels and rows back from its windows. Relations are written straight into the game
 * state, so the tests follow a change with a selection or a header refresh before they read the
 * label.
 */
#include "source/views/diplomacy/selectedcountrypanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/instanttextbox.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/views/diplomacy/relationentry.h"
#include "tests/source/views/diplomacy/diplomacyscreen.h"

namespace
{

// Takes thousandths: Raw(-45700) is -45.7 and Raw(60000) is 60.
CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

std::string Text(const CString& text)
{
    return text.GetCharPtr();
}

class SelectedCountryPanelTest : public DiplomacyScreenTest
{
protected:
    CString BoxText(const char* name) const { return Info().GetInstantTextBox(name)->GetText(); }
    CFixedWindow& RelationWindow() const
    {
        // The cast result is dereferenced at once, so the layout must hold a fixed window of this
        // name.
        return *dynamic_cast<CFixedWindow*>(Info().FindChild("relation_list_window"));
    }
    std::vector<CRelationEntry*> RelationRows() const
    {
        std::vector<CRelationEntry*> rows;
        // Rows come out in the order the list box shows them. The tests fetch them again after a
        // sort or a toggle instead of keeping an old vector.
        for (const auto* node = m_view->GetRelationListbox()->GetRows().GetHead(); node; node = node->next)
            rows.push_back(dynamic_cast<CRelationEntry*>(node->value));
        return rows;
    }
    // The selected country's relation toward every other country, zero but
    // for the given ones.
    void SetRelations(const char* from, const std::vector<std::pair<const char*, int>>& values)
    {
        CCountry& country = Country(from);
        const CCurrentGameState& state = GetCurrentGameState();
        for (int index = 1; index < state.GetNumCountries(); ++index) {
            // A country without a relation entry is skipped here, but the tags in values are
            // dereferenced unchecked below and so must have one.
            if (CDiplomacyStatus* status = country.GetRelation(state.GetCountryByIndex(index)->GetCountryTag()))
                status->SetValue(CFixedPoint());
        }
        for (const auto& [tag, value] : values)
            country.GetRelation(Tag(tag))->SetValue(Raw(value));
    }
};

TEST_F(SelectedCountryPanelTest, RelationsShowTruncatedInAColourFromRedToGreen)
{
    struct Case
    {
        int raw;
        int shown;
        float red, green, blue;
    };
    // Truncation goes toward zero, so -0.9 shows 0 and -45.7 shows -45. The colour follows from
    // the shown number: for -45, red is (200 + 45) / 400 = 0.6125, green is (200 - 45) / 400 =
    // 0.3875 and blue is 45 / 400 = 0.1125. Blue grows with the distance from zero on both sides.
    for (const Case& c : {Case{-900, 0, 0.5f, 0.5f, 0.0f}, Case{100000, 100, 0.25f, 0.75f, 0.25f},
                          Case{-45700, -45, 0.6125f, 0.3875f, 0.1125f}, Case{-200000, -200, 1.0f, 0.0f, 0.5f}}) {
        EXPECT_EQ(GetShownRelation(Raw(c.raw)), c.shown) << c.raw;
        const CColor colour = GetRelationColour(c.shown);
        EXPECT_FLOAT_EQ(colour.GetRed(), c.red) << c.raw;
        EXPECT_FLOAT_EQ(colour.GetGreen(), c.green) << c.raw;
        EXPECT_FLOAT_EQ(colour.GetBlue(), c.blue) << c.raw;
    }
    // The change is shown times twelve with two decimals: 1.25 gives 15.00 and -0.5 gives -6.00.
    // Zero takes the green code.
    for (const auto& [raw, end] : {std::pair{1250, " \xA7G15.00\xA7W"}, std::pair{-500, " \xA7R-6.00\xA7W"},
                                   std::pair{0, " \xA7G0.00\xA7W"}}) {
        const std::string text = Text(GetRelationChangeText(Raw(raw)));
        // Localised wording stands before the number, so just the tail is compared. The size check
        // also keeps the unsigned start of substr from wrapping.
        ASSERT_GT(text.size(), std::string(end).size());
        EXPECT_EQ(text.substr(text.size() - std::string(end).size()), end) << raw;
    }
}

TEST_F(SelectedCountryPanelTest, TheNeutralityForWarIsRedAboveTheMostAndPlainForTheOwnCountry)
{
    // Red needs a neutrality strictly above the second value; 60 against 60 is still green. A true
    // last argument drops both the colour code and the second value.
    EXPECT_EQ(Text(GetOurNeutralityText(Raw(85000), Raw(60000), false)), "\xA7R85%\xA7W/60%");
    EXPECT_EQ(Text(GetOurNeutralityText(Raw(50000), Raw(60000), false)), "\xA7G50%\xA7W/60%");
    EXPECT_EQ(Text(GetOurNeutralityText(Raw(60000), Raw(60000), false)), "\xA7G60%\xA7W/60%");
    EXPECT_EQ(Text(GetOurNeutralityText(Raw(85000), Raw(60000), true)), "85%");
    m_view->SelectCountry(Tag("GER"));
    // Find gives -1 when there is no slash, which tells the own country's plain form from the
    // two-part form without fixing the numbers of the scenario.
    EXPECT_EQ(BoxText("label_our_neutrality_value").Find('/', 0), -1);
    m_view->SelectCountry(Tag("POL"));
    EXPECT_GE(BoxText("label_our_neutrality_value").Find('/', 0), 0);
}

TEST_F(SelectedCountryPanelTest, AWrappedColouredPhraseKeepsItsColourOnTheNextRow)
{
    // The last code seen carries over to a following line that does not start with one. "France"
    // gains the W of the line before it, and "rest" gains W rather than G because the closing code
    // of "x" is the last. A line before the first code stays bare.
    const std::vector<CString> lines = {CString("plain"),          CString("\xA7WAt war with"), CString("France"),
                                        CString("\xA7YAllied to a"), CString("long list"),    CString("\xA7Gx\xA7W"),
                                        CString("rest")};
    const std::vector<std::string> expected = {"plain",        "\xA7WAt war with", "\xA7WFrance", "\xA7YAllied to a",
                                               "\xA7Ylong list", "\xA7Gx\xA7W",    "\xA7Wrest"};
    std::vector<std::string> coloured;
    for (const CString& line : CarryColourCodes(lines))
        coloured.push_back(Text(line));
    EXPECT_EQ(coloured, expected);
}

TEST_F(SelectedCountryPanelTest, TheHeaderShowsTheRelationTowardThePlayerTruncated)
{
    // The header reads Poland's relation toward Germany, so the entry is changed on Poland's side.
    Country("POL").GetRelation(Tag("GER"))->SetValue(Raw(-900));
    m_view->SelectCountry(Tag("POL"));
    EXPECT_EQ(Text(BoxText("label_nation")), Text(Tag("POL").GetName()));
    EXPECT_EQ(Text(BoxText("label_relation_value")), "0");
    Country("POL").GetRelation(Tag("GER"))->SetValue(Raw(-45700));
    EXPECT_TRUE(m_view->RefreshCountryHeader());
    EXPECT_EQ(Text(BoxText("label_relation_value")), "-45");
    EXPECT_FALSE(Info().GetListbox("diplostatus_list")->GetRows().IsEmpty());
}

TEST_F(SelectedCountryPanelTest, TheFirstToggleListsTheHighestRelationFirstAndTheNationButtonZToA)
{
    // France at 50 has to come first and Italy at -30 last, with the zeroed countries between
    // them.
    SetRelations("POL", {{"FRA", 50000}, {"ITA", -30000}});
    m_view->SelectCountry(Tag("POL"));
    m_view->OnToggleDiploView();
    EXPECT_TRUE(RelationWindow().IsVisible());
    EXPECT_FALSE(Info().GetListbox("diplostatus_list")->IsVisible());
    std::vector<CRelationEntry*> rows = RelationRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(Text(rows.front()->GetCountry().GetString()), "FRA");
    EXPECT_EQ(Text(rows.back()->GetCountry().GetString()), "ITA");
    // Walks the middle rows alone, leaving out France and Italy. Their relations are all zero, so
    // the tie is broken by ascending country index; the inner check starts at 2 because row 0 is
    // not part of the tie.
    for (size_t index = 1; index + 1 < rows.size(); ++index) {
        if (index > 1) {
            EXPECT_LT(rows[index - 1]->GetCountry().GetIndex(), rows[index]->GetCountry().GetIndex());
        }
        EXPECT_TRUE(rows[index]->GetCountry().GetCountry()->Exists());
        EXPECT_NE(Text(rows[index]->GetCountry().GetString()), "POL");
    }
    const CInstantTextBox* value = rows.front()->GetWindow()->GetInstantTextBox("value");
    EXPECT_EQ(Text(value->GetText()), "50");

    m_view->OnSortRelationsByNation();
    rows = RelationRows();
    for (size_t index = 1; index < rows.size(); ++index)
        EXPECT_GE(Text(rows[index - 1]->GetCountry().GetName()), Text(rows[index]->GetCountry().GetName()));
    // Hiding and showing the list again puts France back in front, so the order by nation does not
    // outlast a toggle.
    m_view->OnToggleDiploView();
    EXPECT_FALSE(RelationWindow().IsVisible());
    m_view->OnToggleDiploView();
    EXPECT_EQ(Text(RelationRows().front()->GetCountry().GetString()), "FRA");
}

TEST_F(SelectedCountryPanelTest, ANewSelectionShowsTheStatusListAndTheRowsAnswerTheirTooltips)
{
    m_view->SelectCountry(Tag("POL"));
    m_view->OnToggleDiploView();
    CRelationEntry* row = RelationRows().front();
    // The view is asked, not the row: it has to pass a widget inside a row on to that row. A Find
    // result of 0 means the tooltip starts with the expected wording.
    const CTextLine tooltip = m_view->GetTooltip(row->GetWindow()->GetInstantTextBox("value"));
    EXPECT_EQ(tooltip.text.Find(GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "RELATION_CHANGE_VALUE"), 0), 0);
    m_view->SelectCountry(Tag("FRA"));
    EXPECT_FALSE(RelationWindow().IsVisible());
    EXPECT_TRUE(Info().GetListbox("diplostatus_list")->IsVisible());
}

} // namespace
