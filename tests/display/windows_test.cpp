/*
 * Shows windows of the gui and compares them with reference pictures, one of them after it has
 * been worked with the pointer. Input takes the program's way: the system pointer is warped or a
 * button event is pushed, SDL's queue is polled, the result is turned into input events and the
 * gui handles them before the frame is drawn. Each helper call is therefore one whole frame, and
 * the order of the calls is the order of the user's actions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/radiobuttongroup.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovdialoggui.h"
#include "source/app/kovgui.h"
#include "tests/display/guidisplay.h"
#include "tests/display/sdlinput.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{

const std::string& kReferences = kGuiReferences;

// A slider and three radio members in a window of the sample's pictures.
const char kOptions[] = R"(guitypes = {
    windowType = { name = "options" position = { x = 40 y = 40 } size = { x = 300 y = 200 } background = "back"
        guiButtonType = { name = "back" quadTextureSprite = "GFX_window_background" }
        scrollbarType = { name = "volume" position = { x = 50 y = 30 } size = { x = 200 y = 20 }
            leftButton = "less" rightButton = "more" slider = "knob" track = "track"
            maxValue = 1 stepSize = 0.001 horizontal = 1
            guiButtonType = { name = "less" quadTextureSprite = "GFX_slider_less" }
            guiButtonType = { name = "more" quadTextureSprite = "GFX_slider_more" }
            guiButtonType = { name = "knob" quadTextureSprite = "GFX_slider_knob" }
            guiButtonType = { name = "track" quadTextureSprite = "GFX_slider_track" }
        }
        checkboxType = { name = "first" position = { x = 50 y = 80 } quadTextureSprite = "GFX_radio_button" }
        checkboxType = { name = "second" position = { x = 50 y = 110 } quadTextureSprite = "GFX_radio_button" }
        checkboxType = { name = "third" position = { x = 50 y = 140 } quadTextureSprite = "GFX_radio_button" }
    }
    radioButtonGroupType = { name = "choice" radioButton = "first" radioButton = "second" radioButton = "third" }
})";

// Driven by the events SDL queues and the system pointer, as the program is.
class WindowsDisplayTest : public GuiDisplayTest
{
protected:
    // The gui has been handed the raw pointer device, so it goes first. Left to the default order,
    // m_sdlPointer would be destroyed before the inherited m_gui.
    ~WindowsDisplayTest() override
    {
        m_gui.reset();
        m_sdlPointer.reset();
    }

    // For tests that use the pointer: the window must be on the screen before the system pointer
    // is moved over it.
    void MakeShown()
    {
        Make();
        SDL_ShowWindow(m_window);
        m_sdlPointer = std::make_unique<CWindowCursorDevice>(m_window, false, 0, 0, 0, 0);
    }

    void PointerFrame(int x, int y)
    {
        WarpPointerTo(m_window, x, y);
        QueuedEventsFrame();
    }

    // Presses or releases wherever the last PointerFrame left the pointer, so a move has to come
    // first.
    void ButtonFrame(bool down)
    {
        PushLeftButton(m_window, *m_sdlPointer, down);
        QueuedEventsFrame();
    }

    void QueuedEventsFrame()
    {
        // A new list for each frame, so a press or release is handed to the gui only once.
        CInputEventList events;
        AddLeftButtonEvents(PollWindowMessages(), *m_sdlPointer, events);
        m_gui->HandleInput(m_sdlPointer.get(), &m_keyboard, events);
        Draw();
    }

    std::unique_ptr<CWindowCursorDevice> m_sdlPointer;
};

TEST_F(WindowsDisplayTest, TheConfirmationDialogShowsCentred)
{
    Make();
    CKovDialogGui* dialog = m_gui->CreateDialogWindow("DefaultConfirm");
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    // With a 640 x 480 screen this corner fits a dialog of 400 x 200: (640 - 400) / 2 = 120 and
    // (480 - 200) / 2 = 140.
    EXPECT_EQ(dialog->GetPosition(), (CPoint<int>{120, 140}));
    EXPECT_TRUE(MatchesReference(Draw(), kReferences + "defaultconfirm_640x480.png", {8, 0.002}));
}

TEST_F(WindowsDisplayTest, AWindowShowsASliderDraggedToItsMiddleAndTheRadioChosen)
{
    MakeShown();
    const auto reader = MakeTextReader(kOptions);
    // The types written in the text above are read on top of those Make() loaded, and must be in
    // before the window can be created by name.
    m_gui->Read(*reader);
    m_gui->ForEachType();
    CFixedWindow* window = m_gui->CreateWindow("options");
    ASSERT_NE(window, nullptr);
    window->Show();
    // Created after the window, which it is given to find its three check boxes in.
    CRadioButtonGroup* group = m_gui->CreateRadioButtonGroup("choice", window);
    ASSERT_NE(group, nullptr);
    // The slider's corner is at 40 + 50 = 90 and 40 + 30 = 70, so this point is 22 pixels along
    // it. The knob is pressed here and dragged to x = 185 in two steps with the button held.
    PointerFrame(112, 75);
    ButtonFrame(true);
    PointerFrame(150, 75);
    PointerFrame(185, 75);
    ButtonFrame(false);
    // Compared as a whole number of thousandths, so half of the maximum of 1 is 500 and tiny float
    // differences do not matter.
    EXPECT_EQ(ToPerMille(window->GetScrollbar("volume")->GetValue()), 500);
    // The second box has its corner at 40 + 50 = 90 and 40 + 110 = 150; the pointer goes 5 pixels
    // inside it.
    PointerFrame(95, 155);
    ButtonFrame(true);
    ButtonFrame(false);
    EXPECT_EQ(group->GetSelected(), window->GetCheckBox("second"));
    EXPECT_TRUE(MatchesReference(Draw(), kReferences + "options_640x480.png", {8, 0.002}));
}

} // namespace
