#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "source/frontend/creditsscreen.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/graphics/nullgraphics.h"

namespace
{

// The sample's credits on a 640 x 480 window, with a clock the test sets.
class CreditsDisplayTest : public GuiDisplayTest
{
protected:
    CreditsDisplayTest()
    {
        SetSystemInterface(m_clock);
        Make();
        CList<CString> layouts;
        layouts.AddTail(CString("interface/credits.gui"));
        m_gui->LoadLayouts(layouts);
        SDL_ShowWindow(m_window);
        m_credits = std::make_unique<CCreditsScreen>(nullptr, m_gui.get());
    }

    CManualClockSystem* m_clock = new CManualClockSystem();
    std::unique_ptr<CCreditsScreen> m_credits;
};

// Twelve seconds in, the first ten lines have risen into the middle of the
// screen above the back button.
TEST_F(CreditsDisplayTest, TheRisenLinesAreDrawnCentredAboveTheBackButton)
{
    m_credits->Activate();
    m_clock->m_seconds = 12.0;
    m_credits->Update();
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "credits_640x480.png", {24, 0.01}));
    ExpectDumpMatches(m_gui->DumpObjects().GetString(), "credits_dump.txt");
}

// Three seconds in, the first lines have risen 60 pixels from where they
// start.
TEST_F(CreditsDisplayTest, AfterThreeSecondsTheFirstLinesHaveRisenALittle)
{
    m_credits->Activate();
    m_clock->m_seconds = 3.0;
    m_credits->Update();
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "credits_3s_640x480.png", {24, 0.01}));
    ExpectDumpMatches(m_gui->DumpObjects().GetString(), "credits_3s_dump.txt");
}

} // namespace
