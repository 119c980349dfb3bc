/*
 * Plays pointer input through a real SDL window and checks the button states and the picture they
 * lead to. The fixture swaps in its own clock and moves to the sample game's folder, and its
 * destructor undoes both. Start() builds the graphics first, then the pointer and the GUI. After
 * that each Frame() turns the waiting SDL events into GUI input and draws the result, so a warp or
 * a button push takes effect in a later Frame().
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/window/sdlmessages.h"
#include "tests/display/displaywindow.h"
#include "tests/display/sdlinput.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/platform/elapsedtimer.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

namespace
{
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Stands in as the graphics' sleep function, so a requested wait returns at once.
void WaitForNothing(int) {}

// The standard buttons sit 40 pixels apart and differ in name and position, with a tooltip on
// "over" alone. Their states come from the test: nothing in this layout disables or presses a
// button.
const char* const kLayout = R"(guitypes = {
    textBoxType = { name = "tip" font = "Main_14" maxWidth = 200 maxHeight = 20 }
    guiButtonType = { name = "up" position = { x = 10 y = 20 } quadTextureSprite = "GFX_standard_button" }
    guiButtonType = { name = "over" position = { x = 10 y = 60 } quadTextureSprite = "GFX_standard_button"
                      tooltip = "tip" tooltipText = "OVER_TIP" }
    guiButtonType = { name = "down" position = { x = 10 y = 100 } quadTextureSprite = "GFX_standard_button" }
    guiButtonType = { name = "disabled" position = { x = 10 y = 140 } quadTextureSprite = "GFX_standard_button" }
    guiButtonType = { name = "round" position = { x = 150 y = 20 } quadTextureSprite = "GFX_round_button" }
    iconType = { name = "icon" spriteType = "GFX_two_frame_icon" position = { x = 150 y = 60 } }
})";

// The sample's buttons on a real window, driven by the pointer SDL reports,
// in the sample game's folder.
class ButtonsDisplayTest : public DisplayTest
{
protected:
    // The initializer saves the current folder before the body changes it, so the destructor can
    // go back.
    ButtonsDisplayTest() : m_previousFolder(std::filesystem::current_path())
    {
        SetSystemInterface(m_clock);
        std::filesystem::current_path(SampleGameDir());
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(kWidth, kHeight);
    }
    ~ButtonsDisplayTest() override
    {
        // These are reset by hand because members are otherwise destroyed after this body, when
        // the system interface has been released and the folder changed back. The GUI goes first,
        // as it holds a pointer to the graphics.
        m_gui.reset();
        m_pointer.reset();
        m_graphics.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }

    void Start()
    {
        SDL_Window* window = MakeWindow(kWidth, kHeight);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_ShowWindow(window);
        m_graphics = std::make_unique<CGraphics>(window, m_settings);
        m_graphics->SetSleepFunction(WaitForNothing);
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        ASSERT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
        m_graphics->LoadStartupTypes();
        m_pointer = std::make_unique<CWindowCursorDevice>(window, false, 0, 0, 0, 0);
        m_gui = std::make_unique<CGui>(m_graphics.get());
    }

    void WarpTo(int x, int y) { WarpPointerTo(m_window, x, y); }

    // The leading :: picks the free function; without it the name would find this method, which
    // takes other arguments.
    void PushLeftButton(bool down) { ::PushLeftButton(m_window, *m_pointer, down); }

    // The SDL events of one frame as pointer events; then the dispatch and
    // the drawing.
    void Frame()
    {
        CInputEventList events;
        AddLeftButtonEvents(PollWindowMessages(), *m_pointer, events);
        // Input is dispatched before the drawing, so the frame shows the states its own events
        // caused.
        m_gui->HandleInput(m_pointer.get(), &m_keyboard, events);
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(40, 40, 48);
        m_graphics->DrawAll(false);
        m_graphics->EndScene();
        m_graphics->Present();
    }

    // Installed as the system interface by the constructor. The test sets its seconds directly, so
    // time passes without waiting.
    CElapsedClockSystem* m_clock = new CElapsedClockSystem();
    std::filesystem::path m_previousFolder;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CWindowCursorDevice> m_pointer;
    CNullKeyboard m_keyboard;
    std::unique_ptr<CGui> m_gui;
};

// Four standard buttons, one per state, a round button and an icon: the
// pressed one keeps its frame while the pointer rests over another, whose
// tooltip pops up.
TEST_F(ButtonsDisplayTest, TheSampleButtonsShowTheirStates)
{
    Start();
    const auto reader = MakeTextReader(kLayout);
    m_gui->Read(*reader);
    m_gui->ForEachType();
    std::vector<CGuiButton*> buttons;
    // The order fixes the indexes used below: 0 is up, 1 over, 2 down, 3 disabled and 4 round.
    for (const char* name : {"up", "over", "down", "disabled", "round"})
    {
        buttons.push_back(m_gui->CreateButton(name));
        ASSERT_NE(buttons.back(), nullptr) << name;
        buttons.back()->Show();
    }
    buttons[3]->Disable();
    CIcon* icon = m_gui->CreateIcon("icon", nullptr);
    ASSERT_NE(icon, nullptr);
    icon->Show();

    // The point lies 20 right of and 10 below the corner of "down" at (10, 100). Later (30, 70)
    // lies at the same offset in "over" at (10, 60).
    WarpTo(30, 110);
    Frame();
    Frame();
    PushLeftButton(true);
    Frame();
    ASSERT_EQ(buttons[2]->GetState(), CButton::kStateDown);
    WarpTo(30, 70);
    Frame();
    Frame();
    // The pointer already rests on "over", so moving the clock on lets the next frame pop up its
    // tooltip.
    m_clock->m_seconds = 1.0;
    Frame();

    EXPECT_EQ(buttons[0]->GetState(), CButton::kStateUp);
    EXPECT_EQ(buttons[1]->GetState(), CButton::kStateOver);
    EXPECT_EQ(buttons[2]->GetState(), CButton::kStateDown);
    EXPECT_EQ(buttons[3]->GetState(), CButton::kStateDisabled);
    ASSERT_NE(buttons[1]->GetTooltipBox(), nullptr);
    EXPECT_TRUE(buttons[1]->GetTooltipBox()->IsPoppedUp());
    CFrameImage frame;
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/graphics/buttons_320x240.png"), {8, 0.01}));
    // The extra frame dispatches the release while the GUI and its buttons still exist.
    PushLeftButton(false);
    Frame();
}

} // namespace
