/*
 * Shows a focused edit box with text on a real OpenGL device and compares the drawn frame with a
 * stored picture. The fixture changes the working directory and the system interface for the whole
 * process and restores or releases them at the end. The test loads graphics types before the GUI
 * layouts, sets up the box by direct calls without any input events, then draws one frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/display/displaywindow.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{
// The stored picture has this size, so a change here needs a new one.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The sample game's types and layouts on an OpenGL device, with the game
// folder as the working directory.
class EditBoxDisplayTest : public DisplayTest
{
protected:
    // The old directory is remembered in the initialiser, before the body changes it.
    EditBoxDisplayTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(SampleGameDir());
        SetSystemInterface(new CSystem());
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(kWidth, kHeight);
    }
    ~EditBoxDisplayTest() override
    {
        // The GUI holds a plain pointer to the graphics and goes first; the base class destroys
        // the window last.
        m_gui.reset();
        m_graphics.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    std::filesystem::path m_previous;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CGui> m_gui;
};

TEST_F(EditBoxDisplayTest, AFocusedBoxShowsItsTextAndCaret)
{
    ASSERT_NE(MakeWindow(kWidth, kHeight), nullptr) << SDL_GetError();
    m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
    ASSERT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
    ASSERT_TRUE(m_graphics->ReadTypeFile("interface/fonts.gfx"));
    m_graphics->LoadStartupTypes();
    m_gui = std::make_unique<CGui>(m_graphics.get());
    m_gui->ReadLayoutFile("interface/core.gui");
    // The layout file is read and its types are gone through before a box is created by its type
    // name.
    m_gui->ForEachType();
    CEditBox* box = m_gui->CreateEditBox("StandardEditBox");
    ASSERT_NE(box, nullptr);
    box->SetPosition(40, 100);
    box->Show();
    box->OnFocusGained();
    // Set as a screen sets it: a typed key would hide the caret until the
    // next blink.
    box->SetText("Morvane");
    box->RefreshText();
    box->Update(nullptr);
    // Checked before drawing, so a missing caret is reported as such and not just as a picture
    // that differs.
    ASSERT_TRUE(box->GetCaretObject()->IsShown());

    ASSERT_TRUE(m_graphics->TestDevice());
    m_graphics->BeginScene(false);
    m_graphics->Clear();
    m_graphics->DrawAll(false);
    m_graphics->EndScene();
    m_graphics->Present();

    CFrameImage frame;
    ASSERT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
    EXPECT_TRUE(MatchesReference(frame, FixturePath("/gui/editbox_320x240.png"), {8, 0.01}));
}
} // namespace
