/*
 * Tests the alignment triangle and the drift list of the diplomacy view. The first test checks the
 * pure mapping from an alignment to a pixel position, and the later ones check the markers placed
 * with it, their tooltips, and the rows that show which country pulls which. Most drift tests add
 * relations to the game state by hand and then call UpdateDriftList, because the view shows new
 * links after such an update. Row texts are compared as one string of name and influence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/positiontype.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacy.h"
#include "source/diplomacy/relationkinds.h"
#include "source/economy/alignment.h"
#include "source/economy/faction.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/driftitem.h"
#include "tests/source/views/diplomacy/diplomacyviewscreen.h"

namespace
{

class AlignmentTriangleTest : public DiplomacyViewScreenTest
{
protected:
    // Adds a relation of the given kind from the first country to the second, dated now. It is
    // initialised before it is added and registered after that; the pointer is handed to the
    // diplomacy object and not deleted here.
    template <class TKind>
    static void Link(const char* first, const char* second)
    {
        auto* relation = new TKind();
        relation->Init(Tag(first), Tag(second), GetCurrentGameState().GetDate());
        GetCurrentGameState().GetDiplomacy().AddRelation(relation);
        relation->Register();
    }

    // The rows of the other country, beside the links the sample's history
    // makes.
    std::vector<std::string> DriftRows(const char* other) const
    {
        std::vector<std::string> rows;
        for (const auto* node = DriftList()->GetRows().GetHead(); node; node = node->next) {
            if (dynamic_cast<const CDriftItem*>(node->value)->GetCountry().GetString() != CString(other))
                continue;
            const CFixedWindow* window = node->value->GetWindow();
            // Joins both columns with a bar, so a row reads like "@AUS <name>|--" and one
            // comparison covers the two texts and the row order.
            rows.push_back(std::string(window->GetInstantTextBox("name")->GetText().GetString()) + "|" +
                           window->GetInstantTextBox("influence")->GetText().GetString());
        }
        return rows;
    }
};

TEST(AlignmentMarkerPositionTest, OneUnitIsOnePixelFromTheOriginTheFractionCutOff)
{
    struct Case
    {
        int x;
        int y;
        CPoint<int> expected;
    };
    // Raw values hold thousandths. 12900 is 12.9 units and moves the marker 12 pixels, from 100 to
    // 112; -3500 moves it 3 up, from 50 to 47. The cut goes toward zero on both sides, so -12900
    // gives 88 and 999 or -999 gives no shift.
    for (const Case& c : {Case{12900, -3500, {112, 47}}, Case{-12900, 3500, {88, 53}}, Case{999, -999, {100, 50}}}) {
        const CAlignmentPoint alignment{CFixedPoint::FromRawSaturated(c.x), CFixedPoint::FromRawSaturated(c.y)};
        const CPoint<int> at = GetAlignmentMarkerPosition({100, 50}, alignment);
        EXPECT_EQ(at.x, c.expected.x) << c.x;
        EXPECT_EQ(at.y, c.expected.y) << c.y;
    }
}

TEST_F(AlignmentTriangleTest, EachMarkerIsAFlagButtonNamedAfterItsCountryAtItsAlignment)
{
    Tag("AUS").GetCountry()->UpdateAlignment({CFixedPoint::FromRawSaturated(12900), CFixedPoint::FromRawSaturated(-3500)});
    m_view->Show();
    m_view->ShowSelf();
    // A reference to the view's own vector, so it follows each later placing of the markers
    // without being fetched again.
    const auto& markers = m_view->GetAlignmentMarkers();
    ASSERT_EQ(markers.size(), 1u);
    m_view->SelectCountry(Tag("AUS"));
    m_view->ShowSelf();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].country.GetString(), CString("AUS"));
    CFixedWindow* triangle = Subwindow("alignment");
    // The triangle finds the marker under a name built from the country tag, although the button's
    // own name stays "alignment_button", as the tooltip test checks.
    ASSERT_EQ(triangle->FindChild("AUS_aligner"), markers[0].button);
    const auto* origo = dynamic_cast<const CPositionType*>(m_screen->gui->FindType("alignment_origo"));
    ASSERT_NE(origo, nullptr);
    // The same alignment as in the position test, now measured from the origin that the gui files
    // define: 12 to the right and 3 up.
    EXPECT_EQ(markers[0].button->GetPosition().x, origo->GetPosition().x + 12);
    EXPECT_EQ(markers[0].button->GetPosition().y, origo->GetPosition().y - 3);
    // Kept as a plain pointer because ShowAll replaces the vector's entries. The released button
    // must still be readable right after that call.
    CButton* old = markers[0].button;
    m_view->ShowAll();
    EXPECT_TRUE(old->IsReleased()) << "placing again disposes of the old markers";
    // Austria is still the selected country here, and its marker is expected at the end of the
    // vector.
    EXPECT_EQ(triangle->FindChild("AUS_aligner"), m_view->GetAlignmentMarkers().back().button);
}

TEST_F(AlignmentTriangleTest, AMarkerShowsTheWholeDriftTooltipOfItsOwnCountry)
{
    Link<CInfluence>("GER", "AUS");
    // Link and modifier give Austria drift that Germany lacks, so a tooltip taken from the wrong
    // country would show up as a difference.
    Tag("AUS").GetCountry()->AddTimedModifier("axis_influence", 30);
    m_view->Show();
    m_view->ShowAll();
    const auto& markers = m_view->GetAlignmentMarkers();
    ASSERT_GE(markers.size(), 2u);
    for (const CDiplomacyView::CAlignmentMarker& marker : markers) {
        ASSERT_EQ(marker.button->GetName(), CString("alignment_button"));
        CTextLine expected;
        // The expected line comes from the marker's own country, so the test does not depend on
        // the wording or on the sample's numbers.
        marker.country.GetCountry()->GetFactionDriftTooltip(expected);
        const CTextLine line = m_view->GetTooltip(marker.button);
        EXPECT_EQ(line.text, expected.text) << marker.country.GetString();
        EXPECT_EQ(line.second, expected.second) << marker.country.GetString();
        EXPECT_EQ(line.values[0], expected.values[0]);
        EXPECT_EQ(line.values[1], expected.values[1]);
    }
    CTextLine austria;
    Tag("AUS").GetCountry()->GetFactionDriftTooltip(austria);
    CTextLine germany;
    Tag("GER").GetCountry()->GetFactionDriftTooltip(germany);
    // Without this check the loop would also pass if each country had the same tooltip and the
    // markers were mixed up.
    EXPECT_NE(austria.text, germany.text) << "the fixture tells the markers apart";
}

TEST_F(AlignmentTriangleTest, APulledCountryThatAlignsTowardTheSelectedOneGetsTwoOutgoingRows)
{
    m_view->Show();
    // Shows that the sample's own history gives no Austrian row, so the two rows below come from
    // the two links added here.
    EXPECT_TRUE(DriftRows("AUS").empty());
    Link<CInfluence>("GER", "AUS");
    Link<CAlign>("AUS", "GER");
    m_view->UpdateDriftList();
    const std::string aus = std::string("@AUS ") + Tag("AUS").GetName().GetString();
    // One row stems from Germany's influence and one from Austria's alignment. Both read "--"
    // because no modifier is in place yet.
    EXPECT_EQ(DriftRows("AUS"), (std::vector<std::string>{aus + "|--", aus + "|--"}))
        << "Austria carries the alignment's modifier, not the influence's";
    Tag("AUS").GetCountry()->AddTimedModifier("axis_influence", 30);
    m_view->UpdateDriftList();
    // The modifier is added but the set of links is unchanged, so the rows keep their former text
    // instead of being written anew.
    EXPECT_EQ(DriftRows("AUS"), (std::vector<std::string>{aus + "|--", aus + "|--"})) << "kept while the links stay";
}

TEST_F(AlignmentTriangleTest, AnIncomingPullNamesThePullingFaction)
{
    m_view->Show();
    // With Austria selected, the same two links count as incoming, and the rows are those of
    // Germany, the country that pulls.
    m_view->SelectCountry(Tag("AUS"));
    Link<CInfluence>("GER", "AUS");
    Link<CAlign>("AUS", "GER");
    Tag("AUS").GetCountry()->AddTimedModifier("axis_influence", 30);
    m_view->UpdateDriftList();
    const std::string ger = std::string("@GER ") + Tag("GER").GetName().GetString();
    const std::string axis = Tag("GER").GetCountry()->GetFaction()->GetName().GetString();
    // Incoming rows name the faction of the pulling country where outgoing ones show a value or
    // "--".
    EXPECT_EQ(DriftRows("GER"), (std::vector<std::string>{ger + "|" + axis, ger + "|" + axis}));
}

TEST_F(AlignmentTriangleTest, AnOutgoingPullShowsTheModifiersAlignTowardsValueInGreen)
{
    Tag("AUS").GetCountry()->AddTimedModifier("axis_influence", 30);
    // The text starts with the section sign, byte A7, and a colour letter. The hex escape ends
    // before the G because G is no hex digit. A value of zero is still shown, with a plus sign.
    EXPECT_EQ(GetDriftInfluenceText(Tag("GER"), Tag("AUS"), true), CString("\xA7G+0.00"));
    // Hungary has no such modifier, so there is no value to show even though Germany leads a
    // faction.
    EXPECT_EQ(GetDriftInfluenceText(Tag("GER"), Tag("HUN"), true), CString("--"));
    EXPECT_EQ(GetDriftInfluenceText(Tag("HUN"), Tag("AUS"), true), CString("--")) << "Hungary leads no faction";
}

TEST_F(AlignmentTriangleTest, AClickOnADriftRowSelectsItsCountry)
{
    Link<CInfluence>("GER", "AUS");
    m_view->Show();
    m_view->UpdateDriftList();
    CDriftItem* austria = nullptr;
    // If Austria has several rows the last one is kept; any of them would do, as a click depends
    // on the row's country.
    for (const auto* node = DriftList()->GetRows().GetHead(); node; node = node->next) {
        auto* row = dynamic_cast<CDriftItem*>(node->value);
        if (row->GetCountry().GetString() == CString("AUS"))
            austria = row;
    }
    ASSERT_NE(austria, nullptr);
    austria->OnClick();
    EXPECT_EQ(m_view->GetSelectedCountry().GetString(), CString("AUS"));
}

} // namespace
