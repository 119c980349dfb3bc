#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/keyboard.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

// A keyboard whose Shift the test holds.
class CShiftKeyboard : public CNullKeyboard
{
public:
    bool IsShiftDown() const override { return shift; }
    bool shift = false;
};

// A GUI manager on the null device with the sample game's pictures loaded,
// so that its widgets have their pictures' sizes and the pointer finds
// them. The pointer finds what the last drawn frame had under it, so every
// move draws a frame, and widgets see a move at the frame after it.
class GuiScreenTest : public NullGraphicsTest
{
protected:
    GuiScreenTest() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        Make();
        EXPECT_TRUE(m_graphics->ReadTypeFile("interface/core.gfx"));
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CGui>(m_graphics.get());
    }
    ~GuiScreenTest() override
    {
        m_gui.reset();
        std::filesystem::current_path(m_previous);
    }

    void Load(const std::string& layout)
    {
        const auto reader = MakeTextReader(layout);
        m_gui->Read(*reader);
        m_gui->ForEachType();
    }

    void Frame() { m_gui->HandleInput(&m_pointer, &m_keyboard, m_events); }

    void MoveTo(int x, int y)
    {
        m_pointer.m_x = x;
        m_pointer.m_y = y;
        Frame();
        m_graphics->DrawAll(true);
    }

    void Event(int kind, int button = CInputEvent::BUTTON_LEFT)
    {
        m_events.AddTail(CInputEvent(&m_pointer, kind, button));
        m_pointer.m_left = button == CInputEvent::BUTTON_LEFT ? kind == CInputEvent::KIND_PRESSED : m_pointer.m_left;
        Frame();
        m_events.RemoveAll();
        m_graphics->DrawAll(true);
    }

    void Click(int x, int y, int button = CInputEvent::BUTTON_LEFT)
    {
        MoveTo(x, y);
        Event(CInputEvent::KIND_PRESSED, button);
        Event(CInputEvent::KIND_RELEASED, button);
    }

    std::filesystem::path m_previous;
    std::unique_ptr<CGui> m_gui;
    CScriptedPointer m_pointer;
    CShiftKeyboard m_keyboard;
    CInputEventList m_events;
};
