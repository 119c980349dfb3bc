/*
 * Gives button tests a working interface without a screen, a real clock or audible sound. A test
 * loads a layout with Load, then drives it through MoveTo, Press, Release and Wait, which change
 * the shared pointer or clock and run frames. What the buttons do is read back from two
 * recordings, the observer log and the played sounds, and taking either one empties it. The
 * constructor's order matters, since the type files are found by paths relative to the sample
 * folder.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/inputeventlist.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/sound.h"
#include "tests/morvanelib/graphics/nullgraphics.h"
#include "tests/morvanelib/platform/elapsedtimer.h"
#include "tests/morvanelib/platform/playedsounds.h"
#include "tests/morvanelib/gui/guitestwidgets.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

// What a button tells its observers, in order.
class CButtonLog : public CButtonObserver
{
public:
    void ButtonClicked(CButton*) override { events.push_back("ButtonClicked"); }
    void Clicked() override { events.push_back("Clicked"); }
    void Repeated() override { events.push_back("Repeated"); }
    void Pressed() override { events.push_back("Pressed"); }
    void Released() override { events.push_back("Released"); }
    void Entered() override { events.push_back("Entered"); }
    void ButtonDoubleClicked(CButton*) override { events.push_back("ButtonDoubleClicked"); }
    void DoubleClicked() override { events.push_back("DoubleClicked"); }
    void ButtonRightClicked(CButton*) override { events.push_back("ButtonRightClicked"); }

    // The events since the last call.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    // Holds the method names in call order; tests compare them as plain strings.
    std::vector<std::string> events;
};

// The sample game's interface types on a 1024 x 768 null device, with the
// sample folder as working directory, a clock the test sets, recorded
// sounds and a pointer the test moves. Each frame dispatches its events and
// then draws, which finds what the next frame's hit test reports.
class ButtonFixture : public NullGraphicsTest
{
protected:
    // These follow the order in which the constructor registers the sound names, so a name added
    // or moved there must be matched here.
    enum ESound
    {
        kClick,
        kOver,
        kUp,
        kDown,
    };

    // The old folder is read in the initializer list, before the body changes the working
    // directory.
    ButtonFixture() : m_previousFolder(std::filesystem::current_path())
    {
        SetSystemInterface(m_clock);
        std::filesystem::current_path(FixturePath("/../../game"));
        Make();
        m_graphics->ReadTypeFile("interface/core.gfx");
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CGui>(m_graphics.get());
        ReleaseSoundNames();
        SetSound(std::make_unique<CPlayedSounds>());
        for (const char* name : {"click", "over", "up", "down"})
        {
            AddSoundName(CString(name), GetNextSoundId());
            TakeSoundId();
        }
    }
    ~ButtonFixture() override
    {
        // The interface goes first, while the sounds, the graphics it was built on and the log
        // that buttons may still point to exist. The folder is put back last.
        m_gui.reset();
        ReleaseSound();
        ReleaseSoundNames();
        std::filesystem::current_path(m_previousFolder);
    }

    // The layout is given without its outer block, so a test writes just the types. They are read
    // first and then visited by ForEachType, before anything is created from them.
    void Load(const std::string& layout)
    {
        const auto reader = MakeTextReader("guitypes = { " + layout + " }");
        m_gui->Read(*reader);
        m_gui->ForEachType();
    }

    // The list lives for one frame, so an event that nobody takes is gone by the next.
    void Frame(std::vector<CInputEvent> events = {})
    {
        CInputEventList list;
        for (const CInputEvent& event : events)
            list.AddTail(event);
        m_gui->HandleInput(&m_pointer, &m_keyboard, list);
        m_graphics->DrawAll(true);
    }
    // The pointer's new place is under it from the second frame.
    void MoveTo(int x, int y)
    {
        m_pointer.m_x = x;
        m_pointer.m_y = y;
        Frame();
        Frame();
    }
    CInputEvent Pointer(int kind, int button = CInputEvent::BUTTON_LEFT)
    {
        return CInputEvent(&m_pointer, kind, button);
    }
    void Press(int button = CInputEvent::BUTTON_LEFT)
    {
        // Sets the flag of the button pressed and keeps the other as it was. Press(BUTTON_RIGHT)
        // during a left hold gives false || true for m_left, so the hold goes on.
        m_pointer.m_left = button == CInputEvent::BUTTON_LEFT || m_pointer.m_left;
        m_pointer.m_right = button == CInputEvent::BUTTON_RIGHT || m_pointer.m_right;
        Frame({Pointer(CInputEvent::KIND_PRESSED, button)});
    }
    void Release(int button = CInputEvent::BUTTON_LEFT)
    {
        // Any button but the left one clears the right flag.
        if (button == CInputEvent::BUTTON_LEFT)
            m_pointer.m_left = false;
        else
            m_pointer.m_right = false;
        Frame({Pointer(CInputEvent::KIND_RELEASED, button)});
    }
    std::vector<int> TakeSounds() { return std::exchange(Sounds().played, {}); }
    // The cast relies on the CPlayedSounds installed by the constructor; a test that sets another
    // sound object must not call this.
    CPlayedSounds& Sounds() { return static_cast<CPlayedSounds&>(*GetSound()); }
    void Wait(double seconds)
    {
        // Time moves before the frame, so the frame's input handling and drawing already see the
        // new time.
        m_clock->m_seconds += seconds;
        Frame();
    }

    CElapsedClockSystem* m_clock = new CElapsedClockSystem();
    std::filesystem::path m_previousFolder;
    std::unique_ptr<CGui> m_gui;
    CTwoButtonPointer m_pointer;
    CNullKeyboard m_keyboard;
    CButtonLog m_log;
};
