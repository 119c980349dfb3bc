/*
 * Drives a CApplication with SDL events and window messages, and checks how its loop installs,
 * updates, leaves and deletes idlers, passes on input and volumes, and chooses its sleep. The
 * fixture puts recording system, sound and music objects in place before a test makes the
 * application. RunUpdates then hands over an idler and runs the loop until that idler has posted
 * quit. Idlers and observers write into one shared log, so the tests can compare the order of
 * steps across objects.
 */
#include "morvanelib/window/application.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/input/keystate.h"
#include "morvanelib/input/windowcursordevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/settings/systemsettings.h"
#include "morvanelib/window/idler.h"
#include "morvanelib/window/messagebox.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/window/sdlevents.h"

namespace {

using CLog = std::vector<std::string>;

// Writes every step the loop drives into the log; the test's hooks run on
// entering, on each update and on each input event.
class CRecordingIdler : public CIdler
{
public:
    // The log is held by reference and written to until the destructor, so it must outlive the
    // idler.
    CRecordingIdler(std::string name, CLog& log) : m_name(std::move(name)), m_log(log) {}
    // Logged so that a test sees when the application deletes an idler it was given.
    ~CRecordingIdler() override { m_log.push_back("delete " + m_name); }

    void Update() override
    {
        m_log.push_back(m_name + " update");
        // Counted before the hook runs, so the hook gets 1 on the first update.
        ++updates;
        if (onUpdate)
            onUpdate(updates);
    }
    void SetContext(CCursorDevice*, CKeyboardDevice*) override { m_log.push_back(m_name + " context"); }
    void Enter() override
    {
        m_log.push_back(m_name + " enter");
        if (onEnter)
            onEnter();
    }
    void Leave() override { m_log.push_back(m_name + " leave"); }
    void AfterEnter() override { m_log.push_back(m_name + " after"); }
    void QueueInputEvent(const CInputEvent& event) override
    {
        // Stored before the hook runs, so the hook finds the new event at the end of the list.
        // Events do not go into the log.
        events.push_back(event);
        if (onEvent)
            onEvent();
    }

    int updates = 0;
    std::vector<CInputEvent> events;
    std::function<void(int)> onUpdate;
    std::function<void()> onEnter;
    std::function<void()> onEvent;

private:
    std::string m_name;
    CLog& m_log;
};

// The window's pointer, whose click timers decide double clicks, noting its
// messages and speeds.
class CRecordingCursor : public CWindowCursorDevice
{
public:
    CRecordingCursor() : CWindowCursorDevice(nullptr, false, 0, 0, 0, 0) {}
    // Recorded only; the base class is not told the speed.
    void SetSpeed(int speed) override { speeds.push_back(speed); }
    bool OnWindowMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        messages.push_back(message);
        // Handed on after recording, as the base class runs the click timers that the double click
        // tests rely on.
        return CWindowCursorDevice::OnWindowMessage(message, wParam, lParam);
    }

    std::vector<int> speeds;
    std::vector<unsigned int> messages;
};

// Supplies the recording pointer when the application asks for its device, which is what lets
// GetCursor cast to it.
class CTestSystem : public CSystem
{
public:
    std::unique_ptr<CCursorDevice> CreateCursorDevice(void*, int) override
    {
        return std::make_unique<CRecordingCursor>();
    }
};

class CRecordingSound : public CNullSound
{
public:
    void SetEffectsVolume(float volume) override { volumes.push_back(volume); }
    void Update(float) override { ++updates; }

    std::vector<float> volumes;
    int updates = 0;
};

class CRecordingMusic : public CNullMusic
{
public:
    bool SetVolumeFloat(float volume) override
    {
        // Records the value and reports success to the caller.
        volumes.push_back(volume);
        return true;
    }

    std::vector<float> volumes;
};


// Owns the settings, the application and the log. m_sound and m_music only point at objects handed
// to SetSound and SetMusic, and are valid until TearDown releases those.
class ApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of its own for each test keeps what is stored under the runtime directory apart
        // from other tests and from a running game.
        setenv("XDG_RUNTIME_DIR", (m_runtimeFolder / "").c_str(), 1);
        // A message box would wait for somebody to close it and hold up the run.
        SetMessageBoxesShown(false);
        SetSystemInterface(new CTestSystem());
        m_settings.m_graphics.m_fullScreen = false;
        auto sound = std::make_unique<CRecordingSound>();
        // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
        m_sound = sound.get();
        SetSound(std::move(sound));
        auto music = std::make_unique<CRecordingMusic>();
        m_music = music.get();
        SetMusic(std::move(music));
    }

    void TearDown() override
    {
        // The application goes first, as deleting it deletes its idler, which writes to m_log.
        // Left to the member destructors, m_log would be gone by then, being declared later than
        // m_application.
        m_application.reset();
        ReleaseSound();
        ReleaseMusic();
        ReleaseSystemInterface();
        // Key states outlast the application, and a key left down would carry over into the next
        // test.
        ReleaseAllVirtualKeys();
    }

    CApplication& MakeApplication()
    {
        // The new application is built before the old one is let go, so a test that makes several
        // must reset m_application in between; otherwise two instances exist at once and the
        // process ends with code 1.
        m_application = std::make_unique<CApplication>(GetSystemInterface(), &m_settings, "Brel", "Brel v1.1b");
        m_application->ShowMainWindow();
        return *m_application;
    }

    // The caller must pass the idler to SetIdler, through which the application takes over its
    // deletion.
    CRecordingIdler* MakeIdler(const std::string& name) { return new CRecordingIdler(name, m_log); }

    // Makes the idler current and runs the loop until it has updated the
    // given number of times.
    void RunUpdates(CRecordingIdler* idler, int updates)
    {
        // The test's own hook is kept and called first, so it must be set before this call; one
        // set later would replace the wrapper, and with it the quit.
        auto onUpdate = idler->onUpdate;
        idler->onUpdate = [onUpdate, updates](int count) {
            if (onUpdate)
                onUpdate(count);
            // Compares for equality with a count that starts at 1, so zero, or a number the idler
            // has already passed, would never end the loop.
            if (count == updates)
                PostQuitMessage();
        };
        m_application->SetIdler(idler);
        m_application->Run();
    }

    // Needs a living application; a device of another class would make the cast throw.
    CRecordingCursor& GetCursor() { return dynamic_cast<CRecordingCursor&>(*m_application->GetInput()); }

    CTempDirectory m_runtimeFolder;
    CSystemSettings m_settings;
    std::unique_ptr<CApplication> m_application;
    CRecordingSound* m_sound = nullptr;
    CRecordingMusic* m_music = nullptr;
    CLog m_log;
};

TEST_F(ApplicationTest, OpensAFixedSizeWindowNamedAfterTheApplication)
{
    CApplication& application = MakeApplication();
    EXPECT_EQ(GetApplication(), &application);
    SDL_Window* window = application.GetWindowHandle();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Brel");
    const Uint32 flags = SDL_GetWindowFlags(window);
    EXPECT_NE(flags & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(application.GetLobbyVersion().GetName(), "brel 1.0");
    EXPECT_EQ(application.GetLobbyVersion().GetExecutableChecksum(), 668);
    EXPECT_EQ(application.GetLobbyVersion().ToString(), "brel 1.0 (JFFA)");
    EXPECT_EQ(application.GetVersion().GetName(), "Brel v1.1b");

    // Destroying the application must also clear the global pointer to it.
    m_application.reset();
    EXPECT_EQ(GetApplication(), nullptr);
}

TEST_F(ApplicationTest, ASecondInstanceEndsWithCodeOne)
{
    MakeApplication();
    // The statement runs in a child process, so its exit does not end the test program. The
    // expected text is a regular expression matched against what the child writes to standard
    // error.
    EXPECT_EXIT(CApplication(GetSystemInterface(), &m_settings, "Brel", "Brel v1.1b"), testing::ExitedWithCode(1),
                "An instance of this game is already running on this computer! Exiting.");
}

// Events to push, and the strokes expected from them as pairs of key and message number.
struct CPushedCase
{
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<std::pair<int, int>> strokes;
};

// The table shows what the key filter lets through. A plain letter arrives once, as the character
// 97 ('a'), though three events were pushed. With Ctrl held, S arrives as key 83 after Ctrl's own
// 17. Escape gives two strokes. Insert alone gives none but passes with Ctrl, and Alt+Enter yields
// only the Enter.
std::vector<CPushedCase> GetPushedCases()
{
    const auto down = [](SDL_Keycode key, Uint16 modifiers) { return MakeKeyEvent(SDL_KEYDOWN, key, modifiers); };
    const auto up = [](SDL_Keycode key, Uint16 modifiers) { return MakeKeyEvent(SDL_KEYUP, key, modifiers); };
    return {
        {"a", {down(SDLK_a, KMOD_NONE), MakeTextEvent("a"), up(SDLK_a, KMOD_NONE)}, {{97, 258}}},
        {"Tab", {down(SDLK_TAB, KMOD_NONE)}, {{9, 256}}},
        {"Ctrl+S", {down(SDLK_LCTRL, KMOD_LCTRL), down(SDLK_s, KMOD_LCTRL)}, {{17, 256}, {83, 256}}},
        {"Alt+Enter", {down(SDLK_LALT, KMOD_LALT), down(SDLK_RETURN, KMOD_LALT)}, {{13, 260}}},
        {"Escape", {down(SDLK_ESCAPE, KMOD_NONE)}, {{27, 256}, {27, 258}}},
        {"Insert", {down(SDLK_INSERT, KMOD_NONE)}, {}},
        {"Ctrl+Insert", {down(SDLK_LCTRL, KMOD_LCTRL), down(SDLK_INSERT, KMOD_LCTRL)}, {{17, 256}, {45, 256}}},
        {"Shift+Delete", {down(SDLK_LSHIFT, KMOD_LSHIFT), down(SDLK_DELETE, KMOD_LSHIFT)}, {{16, 256}}},
    };
}

TEST_F(ApplicationTest, PushedKeyEventsReachTheIdlerThroughTheKeyFilter)
{
    for (CPushedCase& pushed : GetPushedCases()) {
        SCOPED_TRACE(pushed.name);
        MakeApplication();
        CRecordingIdler* idler = MakeIdler("recorder");
        // Pushed on entering, when the idler is already current, so that the strokes come to it
        // before its first update.
        idler->onEnter = [&pushed] {
            for (SDL_Event& event : pushed.events)
                SDL_PushEvent(&event);
        };
        std::vector<std::pair<int, int>> strokes;
        // Runs once, as the loop ends after one update; a second run would collect the same events
        // again.
        idler->onUpdate = [&](int) {
            for (const CInputEvent& event : idler->events) {
                // Events of other kinds may be mixed in and do not count here.
                if (event.m_kind == CInputEvent::KIND_KEYBOARD)
                    strokes.emplace_back(event.m_keyStroke.m_key, event.m_keyStroke.m_message);
            }
        };
        RunUpdates(idler, 1);
        EXPECT_EQ(strokes, pushed.strokes);
        m_application.reset();
        // Several cases leave Ctrl, Alt or Shift down without a key up. Without the release,
        // Alt+Enter would start with the Ctrl of the case before it.
        ReleaseAllVirtualKeys();
    }
}

// The window system's click count is not asked: the device's click timers
// take the second press, at once after the first, for a double click.
TEST_F(ApplicationTest, ASecondClickIsADoubleClickAndPointerMessagesGoToTheDevice)
{
    MakeApplication();
    CRecordingIdler* idler = MakeIdler("recorder");
    idler->onEnter = [] {
        for (SDL_Event event : {MakeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1),
                                MakeButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1),
                                MakeButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1)})
            SDL_PushEvent(&event);
    };
    RunUpdates(idler, 1);

    ASSERT_EQ(idler->events.size(), 3u);
    // Kind 3 is a press, 4 a release and 5 a double click.
    EXPECT_EQ(idler->events[0].m_kind, 3);
    EXPECT_EQ(idler->events[1].m_kind, 4);
    EXPECT_EQ(idler->events[2].m_kind, 5);
    EXPECT_EQ(idler->events[2].m_button, 1);
    EXPECT_EQ(idler->events[2].m_device, m_application->GetInput());
    // The device is given a plain press both times, so the double click is its own finding and not
    // the message's.
    EXPECT_EQ(GetCursor().messages, (std::vector<unsigned int>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN}));
}

TEST_F(ApplicationTest, PointerMessagesBecomeEventsOfTheirKindAndButton)
{
    CApplication& application = MakeApplication();
    CRecordingIdler* idler = MakeIdler("recorder");
    // One pass makes the idler current. The application keeps it after Run returns, so the
    // messages sent directly below still reach it.
    RunUpdates(idler, 1);
    // The window system's double click is a press, which the click timers
    // take for a double click as it follows the button's first at once.
    const std::vector<std::pair<unsigned int, std::pair<int, int>>> cases = {
        {WM_LBUTTONDOWN, {3, 1}}, {WM_LBUTTONUP, {4, 1}}, {WM_LBUTTONDBLCLK, {5, 1}},
        {WM_RBUTTONDOWN, {3, 2}}, {WM_RBUTTONUP, {4, 2}}, {WM_RBUTTONDBLCLK, {5, 2}},
        {WM_MBUTTONDOWN, {3, 3}}, {WM_MBUTTONUP, {4, 3}}, {WM_MBUTTONDBLCLK, {5, 3}},
        {WM_MOUSEWHEEL, {3, 4}},
    };
    // Drops whatever the run itself delivered, so that the indices match the table.
    idler->events.clear();
    // Buttons count left 1, right 2, middle 3, and the wheel comes as a press of button 4.
    for (const auto& [message, expected] : cases)
        application.WindowProc(application.GetWindowHandle(), message, 0, 0);
    // A key message sent this way must add no event, which the size check below confirms.
    application.WindowProc(application.GetWindowHandle(), WM_KEYUP, 65, 0);

    ASSERT_EQ(idler->events.size(), cases.size());
    for (std::size_t index = 0; index < cases.size(); ++index) {
        EXPECT_EQ(idler->events[index].m_kind, cases[index].second.first);
        EXPECT_EQ(idler->events[index].m_button, cases[index].second.second);
    }
}

TEST_F(ApplicationTest, TwoIdlersSetInOnePassInstallOnlyTheSecond)
{
    MakeApplication();
    // Replaced before the loop has run, so this idler is deleted without having been given a
    // context, entered or left.
    m_application->SetIdler(MakeIdler("first"));
    m_log.push_back("second set");
    RunUpdates(MakeIdler("second"), 1);

    // The second idler's deletion is missing because the application still holds it at this point.
    EXPECT_EQ(m_log, (CLog{"second set", "delete first", "second context", "second enter", "second after",
                           "second update", "second leave"}));
}

TEST_F(ApplicationTest, TheCurrentIdlerSetAgainIsLeftAndEnteredButNotDeleted)
{
    MakeApplication();
    CRecordingIdler* idler = MakeIdler("idler");
    // Set again on the first update only, so the second can end the run.
    idler->onUpdate = [this, idler](int count) {
        if (count == 1)
            m_application->SetIdler(idler);
    };
    RunUpdates(idler, 2);
    // Reset before the comparison, so the log also shows that the idler is deleted just once, at
    // the very end.
    m_application.reset();

    EXPECT_EQ(m_log, (CLog{"idler context", "idler enter", "idler after", "idler update", "idler leave",
                           "idler context", "idler enter", "idler after", "idler update", "idler leave",
                           "delete idler"}));
}

TEST_F(ApplicationTest, AnIdlerReplacedFromItsUpdateFinishesThePassAndIsDeleted)
{
    MakeApplication();
    CRecordingIdler* first = MakeIdler("first");
    // The replacement is asked for while the first idler's own update is running. The marker
    // logged after SetIdler must come before "first leave", which shows that the switch waits and
    // the first idler is not deleted under its own code.
    first->onUpdate = [this](int) {
        CRecordingIdler* second = MakeIdler("second");
        // The second idler ends the run itself, as Run is called here without RunUpdates.
        second->onUpdate = [](int) { PostQuitMessage(); };
        m_application->SetIdler(second);
        m_log.push_back("first update ends");
    };
    m_application->SetIdler(first);
    m_application->Run();

    EXPECT_EQ(m_log, (CLog{"first context", "first enter", "first after", "first update", "first update ends",
                           "first leave", "delete first", "second context", "second enter", "second after",
                           "second update", "second leave"}));
}

// The first update pushes an Escape, and its arrival in the next pass changes the volume, sets
// another idler and posts quit. The rest of that pass must then be skipped.
TEST_F(ApplicationTest, QuitEndsThePassBeforeVolumesUpdateAndSwitch)
{
    MakeApplication();
    CRecordingIdler* idler = MakeIdler("idler");
    idler->onUpdate = [](int) {
        SDL_Event escape = MakeKeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE);
        SDL_PushEvent(&escape);
    };
    bool quitting = false;
    idler->onEvent = [this, &quitting] {
        // One Escape gives two strokes and so two calls; the flag keeps the second from setting
        // another idler.
        if (!quitting) {
            quitting = true;
            m_settings.m_soundFxVolume = 13.0f;
            m_application->SetIdler(MakeIdler("pending"));
            PostQuitMessage();
        }
    };
    m_application->SetIdler(idler);
    m_application->Run();
    // Copied before the reset, so that the figures cover the run and not the application's
    // destruction.
    const int soundUpdates = m_sound->updates;
    const std::vector<float> volumes = m_sound->volumes;
    m_application.reset();

    // A single "idler update" shows that the pass ended early, and the pending idler is deleted
    // without being entered.
    EXPECT_EQ(m_log, (CLog{"idler context", "idler enter", "idler after", "idler update", "idler leave",
                           "delete pending", "delete idler"}));
    EXPECT_EQ(soundUpdates, 2);
    // At full master volume an effects volume of 13 would be handed on as 0.13.
    for (float volume : volumes)
        EXPECT_NE(volume, 13.0f * 0.01f);
}

TEST_F(ApplicationTest, VolumesAreHandedOnOnlyWhenTheyChange)
{
    m_settings.m_masterVolume = 50.0f;
    m_settings.m_soundFxVolume = 37.0f;
    m_settings.m_musicVolume = 23.0f;
    MakeApplication();
    CRecordingIdler* idler = MakeIdler("idler");
    // Changes only the effects volume, between the first and second update.
    idler->onUpdate = [this](int count) {
        if (count == 1)
            m_settings.m_soundFxVolume = 41.0f;
    };
    RunUpdates(idler, 2);

    // Settings are percentages and are multiplied by the master volume: 0.5 * 0.37 = 0.185 first,
    // then 0.5 * 0.41 = 0.205. The music's 0.115 did not change and is handed on once, although
    // the sound was updated three times.
    ASSERT_EQ(m_sound->volumes.size(), 2u);
    EXPECT_FLOAT_EQ(m_sound->volumes[0], 0.5f * 0.37f);
    EXPECT_FLOAT_EQ(m_sound->volumes[1], 0.5f * 0.41f);
    ASSERT_EQ(m_music->volumes.size(), 1u);
    EXPECT_FLOAT_EQ(m_music->volumes[0], 0.23f * 0.5f);
    EXPECT_EQ(m_sound->updates, 3);
}

TEST_F(ApplicationTest, MouseSpeedRunsFromOneToFive)
{
    // The expected speeds fit 1 + setting / 25 cut to a whole number: 50 gives 3, 99 gives 4.96
    // and so 4, and 100 gives 5.
    for (const auto& [setting, speed] : std::vector<std::pair<float, int>>{{0, 1}, {50, 3}, {99, 4}, {100, 5}}) {
        m_settings.m_mouseSpeed = setting;
        MakeApplication();
        RunUpdates(MakeIdler("idler"), 1);
        // The last speed set is the one that counts. It is read before the reset, because the
        // pointer device goes with the application.
        EXPECT_EQ(GetCursor().speeds.back(), speed) << setting;
        m_application.reset();
    }
}

TEST_F(ApplicationTest, ThePassSleepsByActivityAndDevice)
{
    CApplication& application = MakeApplication();
    SDL_Window* window = application.GetWindowHandle();
    EXPECT_EQ(application.GetPassSleep(), 0);
    application.WindowProc(window, WM_ACTIVATE, 0, 0);
    EXPECT_EQ(application.GetPassSleep(), 50);
    // The low word says active but the high word says minimised, and a minimised window does not
    // count as active.
    application.WindowProc(window, WM_ACTIVATE, 0x10001, 0);
    EXPECT_FALSE(application.IsActive());
    application.WindowProc(window, WM_ACTIVATE, 2, 0);
    EXPECT_EQ(application.GetPassSleep(), 0);

    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), m_settings.m_graphics);
    // An empty sleep function keeps the graphics from really waiting during the test.
    graphics.SetSleepFunction([](int) {});
    EXPECT_EQ(application.GetPassSleep(), 0);
    graphics.GetDevice()->SimulateLoss();
    EXPECT_FALSE(graphics.TestDevice());
    EXPECT_EQ(application.GetPassSleep(), 100);
    application.WindowProc(window, WM_ACTIVATE, 0, 0);
    // The lost device's 100 takes precedence over the 50 of an inactive window.
    EXPECT_EQ(application.GetPassSleep(), 100);
}

class CRecordingObserver : public CApplicationObserver
{
public:
    // Takes the same log as the idlers, so its entry can be placed among theirs.
    explicit CRecordingObserver(CLog& log) : m_log(log) {}
    void OnApplicationEnded() override { m_log.push_back("ended"); }

private:
    CLog& m_log;
};

TEST_F(ApplicationTest, ObserversHearTheEndAfterTheLastLeave)
{
    MakeApplication();
    CRecordingObserver observer(m_log);
    m_application->AddObserver(&observer);
    RunUpdates(MakeIdler("idler"), 1);

    // The end is reported before Run returns, after the idler was left and while it still exists.
    EXPECT_EQ(m_log.back(), "ended");
    EXPECT_EQ(m_log[m_log.size() - 2], "idler leave");
}

TEST_F(ApplicationTest, ANullIdlerIsLoggedAndIgnored)
{
    MakeApplication();
    CRecordingIdler* idler = MakeIdler("idler");
    idler->onUpdate = [this](int) {
        // Lives for this one call only, so each of the two updates must find exactly one error
        // line of its own.
        const CLogRecorder log;
        m_application->SetIdler(nullptr);
        EXPECT_EQ(log.GetLines(LOG_MORVANE_ERROR).size(), 1u);
    };
    RunUpdates(idler, 2);

    // Two updates show that the null left the current idler in place.
    EXPECT_EQ(idler->updates, 2);
}

} // namespace
