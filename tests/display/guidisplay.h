#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "tests/display/displaywindow.h"
#include "tests/display/textreference.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

// The reference pictures of the drawing tests.
inline const std::string kGuiReferences = FixturePath("/graphics/");

inline void WaitForNothing(int) {}

// The sample game's interface and fonts on a window of 640 x 480 unless
// told, driven by a pointer the test moves.
class GuiDisplayTest : public DisplayTest
{
protected:
    GuiDisplayTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        SetSystemInterface(new CSystem());
    }
    ~GuiDisplayTest() override
    {
        m_gui.reset();
        m_graphics.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

    // The type files are read in their order; the game's graphics object
    // reads the game's types too.
    void Make(int width = 640, int height = 480,
              std::initializer_list<const char*> typeFiles = {"interface/core.gfx",
                                                              "interface/fonts.gfx"},
              bool gameGraphics = false)
    {
        ASSERT_NE(MakeWindow(width, height), nullptr) << SDL_GetError();
        m_settings.SetFullScreen(false);
        m_settings.m_multisampling = 0;
        m_settings.m_videoMemory = 256;
        m_settings.SetWindowResolution(width, height);
        if (gameGraphics)
            m_graphics = std::make_unique<CKovGraphics>(m_window, m_settings);
        else
            m_graphics = std::make_unique<CGraphics>(m_window, m_settings);
        m_graphics->SetSleepFunction(WaitForNothing);
        for (const char* file : typeFiles)
            ASSERT_TRUE(m_graphics->ReadTypeFile(file)) << file;
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CKovGui>(m_graphics.get());
        CList<CString> files;
        files.AddTail(CString("interface/core.gui"));
        m_gui->LoadLayouts(files);
    }

    // Draws a frame and reads it back; the pointer then finds what it shows.
    CFrameImage Draw()
    {
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(20, 20, 30);
        m_graphics->DrawAll(false);
        m_graphics->EndScene();
        EXPECT_EQ(m_graphics->Present(), kDeviceOk);
        CFrameImage frame;
        EXPECT_TRUE(m_graphics->GetDevice()->ReadFrame(frame));
        return frame;
    }

    // A widget dump as its reference file in the fixtures' "gui" folder has
    // it; a differing one is written beside the test as "<name>.actual", and
    // becomes the reference with MORVANE_WRITE_REFERENCES set.
    void ExpectDumpMatches(const std::string& dump, const std::string& name) const
    {
        ExpectMatchesTextReference(dump, FixturePath("/gui/") + name, m_previous);
    }

    void Frame(int x, int y, int kind = CInputEvent::KIND_NONE)
    {
        m_pointer.m_x = x;
        m_pointer.m_y = y;
        if (kind != CInputEvent::KIND_NONE)
        {
            m_pointer.m_left = kind == CInputEvent::KIND_PRESSED;
            m_events.AddTail(CInputEvent(&m_pointer, kind, CInputEvent::BUTTON_LEFT));
        }
        m_gui->HandleInput(&m_pointer, &m_keyboard, m_events);
        m_events.RemoveAll();
        Draw();
    }

    std::filesystem::path m_previous;
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CKovGui> m_gui;
    CScriptedPointer m_pointer;
    CNullKeyboard m_keyboard;
    CInputEventList m_events;
};

