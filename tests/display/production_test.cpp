/*
 * Plays the production screen as Germany with clicks and drags at fixed screen points, then checks
 * the values, the dumped widget tree and a reference picture. SetUp builds the world, the gui, the
 * bar and the view, and each test begins with OpenByTopBar. The owner here merely records panel
 * selections and posted commands, so the tests show the view themselves and can inspect what was
 * ordered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/spritebutton.h"
#include "source/country/country.h"
#include "source/economy/convoy.h"
#include "source/economy/productioncommands.h"
#include "source/game/gamestate.h"
#include "source/views/confirmbuild.h"
#include "source/views/convoydetails.h"
#include "source/views/convoysettings.h"
#include "source/views/economyslider.h"
#include "source/views/productionview.h"
#include "source/views/topbar.h"
#include "tests/display/guidisplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/views/recordingviewowner.h"
#include "tests/source/views/viewscreen.h"

namespace
{

// Where the production screen's window and the first slider's scrollbar
// stand on the screen.
constexpr int kMainX = 20;
constexpr int kMainY = 68;
// The offsets add up to 20 + 12 + 86 = 118 across and, below, 68 + 240 + 2 = 310 down.
constexpr int kSliderBarX = kMainX + 12 + 86;
constexpr int kSliderBarY = kMainY + 240 + 2;

// The sample world started as Germany, the top bar over the production
// screen; the pointer clicks and drags as the player does.
class ProductionDisplayTest : public GuiDisplayTest
{
protected:
    void SetUp() override
    {
        GuiDisplayTest::SetUp();
        m_world.emplace();
        Make(1024, 768, {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx",
                         "interface/production.gfx"});
        m_gui->ReadLayoutFile(CString("interface/topbar.gui"));
        m_gui->ReadLayoutFile(CString("interface/production.gui"));
        m_gui->ForEachType();
        MakeGermanyThePlayer();
        // A fixed industry gives the slider test a known number, 90, to find in the dumped text.
        Germany().SetIndustry(90, 90);
        m_owner.gui = m_gui.get();
        m_bar.emplace(m_owner);
        m_view.emplace(m_owner);
        m_bar->Show();
        m_bar->Update();
    }

    void TearDown() override
    {
        // The view and the bar are destroyed before their widgets, then the world, and the base
        // class cleans up last.
        m_view.reset();
        m_bar.reset();
        m_gui->DeleteAll();
        m_world.reset();
        GuiDisplayTest::TearDown();
    }

    static CCountry& Germany() { return *LookupCountryTag("GER").GetCountry(); }

    // A press and a release at the point, a frame each, then the screen's
    // refresh as the idler runs it.
    void Click(int x, int y)
    {
        Frame(x, y);
        Frame(x, y, CInputEvent::KIND_PRESSED);
        Frame(x, y, CInputEvent::KIND_RELEASED);
        Refresh();
    }

    // The idler opens the view the top bar selected.
    void OpenByTopBar()
    {
        Click(224 + 20, 36 + 8);
        // Exactly one selection, index 1, must have been recorded; this proves that the click hit
        // the intended button before the view is shown by hand.
        ASSERT_EQ(m_owner.selected, std::vector<int>{1});
        m_view->Show();
        Refresh();
    }

    void Refresh()
    {
        // Click also runs before the view is first shown, when there is nothing to refresh.
        if (m_view->IsVisible())
            m_view->Refresh();
    }

    void Settle()
    {
        // Moves the pointer to the lower right corner and refreshes after each frame, so the dump
        // and the picture are taken without the last clicked widget being hovered.
        for (int frame = 0; frame < 3; ++frame) {
            Frame(1000, 740);
            Refresh();
        }
    }

    std::string Dump(const CFixedWindow& window) const { return m_gui->DumpWindow(window).GetString(); }

    std::optional<CLoadedWorld> m_world;
    CRecordingViewOwner m_owner;
    std::optional<CTopBar> m_bar;
    std::optional<CProductionView> m_view;
};

TEST_F(ProductionDisplayTest, TheScreenOpenedFromTheTopBarWithASliderDragged)
{
    OpenByTopBar();
    CEconomySlider& slider = *m_view->GetSliders().GetHead()->value;
    CScrollbar* bar = slider.GetWindow()->GetScrollbar("actual_slider");
    ASSERT_NE(bar, nullptr);
    const float before = slider.GetValue();
    // The knob's position is relative to its scrollbar, and 4 more pixels put the pointer inside
    // it: a knob at 50 is grabbed at 118 + 50 + 4 = 172.
    const int knobX = kSliderBarX + bar->GetSlider()->GetPosition().x + 4;
    const int knobY = kSliderBarY + 6;
    Frame(knobX, knobY);
    Frame(knobX, knobY, CInputEvent::KIND_PRESSED);
    // Moving between the press and the release makes this a drag, 30 pixels to the right. The
    // check afterwards asks just that the value grew, not by how much.
    Frame(knobX + 30, knobY);
    Frame(knobX + 30, knobY, CInputEvent::KIND_RELEASED);
    Refresh();
    EXPECT_GT(slider.GetValue(), before);
    Settle();
    const std::string tree = Dump(*m_view->GetMainWindow());
    EXPECT_NE(tree.find("\"energy_value\""), std::string::npos);
    EXPECT_NE(tree.find("\"ic_value\""), std::string::npos);
    EXPECT_NE(tree.find("text \"90\""), std::string::npos) << tree;
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "production_screen_1024x768.png", {12, 0.004}));
}

TEST_F(ProductionDisplayTest, TheBuildConfirmationForTransports)
{
    OpenByTopBar();
    Click(kMainX + 196 + 50, kMainY + 34 + 10);
    CConfirmBuild* confirm = m_view->GetConfirmation();
    ASSERT_NE(confirm, nullptr);
    // One click on each of two buttons, 26 pixels apart, brings the parallel and the serial count
    // to 2.
    Click(200 + 168 + 8, 160 + 68 + 8);
    Click(200 + 168 + 8, 160 + 94 + 8);
    EXPECT_EQ(confirm->GetParallel(), 2);
    EXPECT_EQ(confirm->GetSerial(), 2);
    Settle();
    const std::string tree = Dump(*confirm->GetWindow());
    EXPECT_NE(tree.find("\"paralell_value\""), std::string::npos);
    EXPECT_NE(tree.find("text \"2\""), std::string::npos) << tree;
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "build_confirmation_1024x768.png", {12, 0.004}));
    // This click closes the confirmation without building, so the confirm pointer must not be used
    // after it.
    Click(200 + 180 + 50, 160 + 186 + 10);
    EXPECT_EQ(m_view->GetConfirmation(), nullptr);
    // Other commands may have been posted; the cast gives null for each one that is not a convoy
    // construction, and an empty list passes too.
    for (const auto& command : m_owner.posted)
        EXPECT_EQ(dynamic_cast<const CConstructConvoyCommand*>(command.get()), nullptr);
}

TEST_F(ProductionDisplayTest, TheConvoyWindows)
{
    const CList<int>& provinces = Germany().GetControlledProvinces();
    // The convoy runs between the first two controlled provinces, so at least two are needed.
    ASSERT_GE(provinces.GetSize(), 2);
    CProvince* from = GetCurrentGameState().GetProvince(provinces.GetHead()->value);
    CProvince* to = GetCurrentGameState().GetProvince(provinces.GetHead()->next->value);
    // The convoy is created before the screen opens, so that it exists when the view is first
    // refreshed.
    CConvoy* convoy = Germany().CreateConvoy(CID{42, 1}, *from, *to, 0, 0, false);
    convoy->SetTransports(1);
    OpenByTopBar();
    // Two rows of 22 pixels below the transports' button of the previous test: 68 + 34 + 44 + 10 =
    // 156.
    Click(kMainX + 196 + 50, kMainY + 34 + 2 * 22 + 10);
    EXPECT_TRUE(m_view->GetConvoySettings().IsVisible());
    Click(kMainX + 320 + 100, kMainY + 216 + 8);
    EXPECT_TRUE(m_view->GetConvoyDetails().IsVisible());
    Settle();
    const std::string tree = Dump(*m_view->GetConvoyDetails().GetWindow());
    EXPECT_NE(tree.find("\"transports_value\""), std::string::npos);
    // The search text has no closing quote, so it pins the one transport set above and leaves the
    // number after the slash open.
    EXPECT_NE(tree.find("text \"1/"), std::string::npos) << tree;
    EXPECT_TRUE(MatchesReference(Draw(), kGuiReferences + "convoy_windows_1024x768.png", {12, 0.004}));
}

} // namespace
