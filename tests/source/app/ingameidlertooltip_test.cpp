/*
 * Tooltips of the in-game screen are asked for by widget, and the answers are compared with the
 * localised text, with the anchor computed from the widget's position, or with what the offer row
 * itself says. The fixture enters the screen and runs two frames before each test, so the widgets
 * looked up by name are there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/tooltips.h"
#include "source/common/localisedtext.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/diplomacy/diploicon.h"
#include "source/diplomacy/peaceaction.h"
#include "source/views/diplomacy/askoffers.h"
#include "source/views/topbar.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

std::string Text(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key).GetString();
}

class InGameTooltipTest : public InGameFrameTest
{
protected:
    void SetUp() override
    {
        InGameFrameTest::SetUp();
        m_idler->Enter();
        Frames(2);
    }

    CGuiObject* MenuBarWidget(const char* window, const char* name) const
    {
        // An empty or unknown window name finds no parent, and the widget is then sought in the
        // menu bar itself. A mistyped window name therefore shows up only as a missing widget.
        const auto* parent = dynamic_cast<CFixedWindow*>(m_idler->GetMenuBar()->FindChild(window));
        return parent != nullptr ? parent->FindChild(name) : m_idler->GetMenuBar()->FindChild(name);
    }
};

TEST_F(InGameTooltipTest, FixedKeysArePlacedAtTheirWidgets)
{
    struct Case
    {
        const char* window;
        const char* name;
        const char* key;
    };
    for (const Case& c : {Case{"", "mapmode_7", "MAPMODE_7G"}, Case{"messagelog_window", "closebutton", "CLOSE"}}) {
        const CGuiObject* widget = MenuBarWidget(c.window, c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        const CTextLine line = m_idler->GetTooltipText(widget);
        EXPECT_EQ(line.text.GetString(), Text(c.key)) << c.name;
        // An empty line is placed at the same anchor, so just the two position values and the flag
        // are compared here; the text was compared above.
        const CTextLine expected = PlaceAtAnchor(CTextLine{}, GetWidgetScreenPosition(*widget), 768);
        EXPECT_EQ(line.values[0], expected.values[0]) << c.name;
        EXPECT_EQ(line.values[1], expected.values[1]) << c.name;
        EXPECT_EQ(line.flag, expected.flag) << c.name;
    }
}

TEST_F(InGameTooltipTest, TheSpeedButtonsSayNothingToTheHost)
{
    const CGuiObject* speedUp = m_idler->GetTopBar()->GetWindow()->FindChild("button_speedup");
    ASSERT_NE(speedUp, nullptr);
    EXPECT_TRUE(m_idler->GetTooltipText(speedUp).text.IsEmpty());
    m_idler->SetMultiplayer(true);
    EXPECT_TRUE(m_idler->GetTooltipText(speedUp).text.IsEmpty()) << "the offline session hosts";
}

TEST_F(InGameTooltipTest, AnOfferIconAnswersWithItsOwnTooltip)
{
    // This flag lives in the shared game state, hence the reset at the end of the test.
    GetCurrentGameState().GetLocalPlayer().primaryLocal = true;
    const CPeaceAction peace(LookupCountryTag("POL"), LookupCountryTag("GER"), GetCurrentGameState().GetDate());
    m_idler->AddDiplomaticOffer(std::make_unique<CAskPeace>(*m_idler, peace), 1, LookupCountryTag("POL"));
    CDiploMessageHandler* row = m_idler->GetDiploMessages();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetIcons().GetSize(), 1);
    const CGuiObject* button = row->GetIcons().GetHead()->value->GetWindow()->FindChild("diplomessageicon_button");
    const CTextLine line = m_idler->GetTooltipText(button);
    // The screen must pass on the answer of the row that owns the icon, not make up its own.
    EXPECT_EQ(line.text.GetString(), row->GetIconTooltip(button).text.GetString());
    EXPECT_FALSE(line.text.IsEmpty());
    // The button belongs to an icon that leaving removes, so it is not used past this point; the
    // row itself is still read.
    m_idler->Leave();
    EXPECT_TRUE(row->GetIcons().IsEmpty()) << "leaving the screen clears the row";
    GetCurrentGameState().GetLocalPlayer().primaryLocal = false;
}

} // namespace
