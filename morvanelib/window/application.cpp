/*
 * Drives the program. Each pass of the main loop sleeps or yields, turns waiting SDL events into
 * window messages, hands on volumes and mouse speed, updates the current idler and then installs a
 * pending one. Messages go through the window procedure, which queues keys and pointer presses
 * with the idler ahead of its update in the same pass. Null idler, keyboard and pointer objects
 * are in place from construction, so the loop calls them without checks. A quit, from SDL or
 * posted through a file-wide flag, ends the loop before another update.
 */
#include "morvanelib/window/application.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/systemsettings.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/window/idler.h"
#include "morvanelib/window/mainwindow.h"
#include "morvanelib/window/messagebox.h"
#include "morvanelib/window/pointermessages.h"
#include "morvanelib/window/sdlmessages.h"

namespace {

CApplication* g_application = nullptr;
bool g_quitPosted = false;
// The volumes handed on last; below any real volume, so that the first pass
// hands both on.
float g_lastSoundVolume = -1.0f;
float g_lastMusicVolume = -1.0f;

// The key table gives Return and the keypad's Enter this same code, so Alt with either one passes
// the test in WindowProc.
constexpr int KEY_ENTER = 13;
constexpr int ALT_KEY_MESSAGE = 260;

// Reading the flag clears it, so one posted quit ends one loop.
bool TakePostedQuit()
{
    const bool posted = g_quitPosted;
    g_quitPosted = false;
    return posted;
}

// No time at all only yields the processor.
void SleepMilliseconds(int milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace

CApplication::CApplication(CSystemInterface* system, CSystemSettings* settings, const CString& name,
                           const CString& versionText, bool withWindow)
    : m_version(versionText), m_lobbyVersion(versionText), m_idler(std::make_unique<CNullIdler>()),
      m_name(name), m_system(system), m_input(std::make_unique<CNullInput>()),
      m_keyboard(std::make_unique<CNullKeyboard>()), m_settings(settings)
{
    // Set before the window is made, so GetApplication already answers while CreateMainWindow
    // runs.
    g_application = this;
    if (withWindow)
        CreateMainWindow();
}

CApplication::~CApplication()
{
    // The cursors go before the window, whose end frees whatever SDL still
    // holds.
    m_keyboard.reset();
    m_input.reset();
    m_window.reset();
    // Unless a derived class has called ReleaseIdlers earlier, the idlers are deleted after the
    // devices and the window, so their destructors must not use the pointers SetContext gave them.
    ReleaseIdlers();
    if (g_application == this)
        g_application = nullptr;
}

void CApplication::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordName)
        reader.ReadString(m_name);
    else
        CPersistent::ReadField(reader, key);
}

void CApplication::CreateMainWindow()
{
    // The lock comes first, so a second instance leaves before it touches the video system.
    if (!m_instanceLock.Acquire(m_name)) {
        const CString text("An instance of this game is already running on this computer! Exiting.");
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << text << "\n";
        ShowMessageBox("Error", text);
        std::exit(1);
    }
    const CGraphicsSettings& graphics = m_settings->m_graphics;
    // When a constructor throws, the object's own destructor does not run, so the pointer set
    // above would outlive the application if it were not cleared here.
    try {
        m_window = std::make_unique<CMainWindow>(m_name, graphics.m_fullScreen, graphics.m_width, graphics.m_height);
    } catch (...) {
        // The application is not made after all.
        g_application = nullptr;
        throw;
    }
}

void CApplication::ShowMainWindow()
{
    if (m_window) {
        m_window->Show();
        // This assignment and the next delete the devices they replace, so they must come before
        // SwitchIdler hands the old pointers to an idler.
        m_keyboard = m_system->CreateKeyboard();
        const CGraphicsSettings& graphics = m_settings->m_graphics;
        m_input = m_system->CreateCursorDevice(m_window->GetHandle(), graphics.m_fullScreen);
        m_input->SetPosition(0, 0);
        m_input->SetBounds(graphics.m_width, graphics.m_height);
    }
    m_lobbyVersion = CVersion("brel 1.0");
    m_lobbyVersion.SetExecutableChecksum(668);
    m_lobbyVersion.SetDataChecksum(667);
    m_lobbyVersion.SetMinimumValue(CFixedPoint());
}

SDL_Window* CApplication::GetWindowHandle() const
{
    return m_window ? m_window->GetHandle() : nullptr;
}

void CApplication::Run()
{
    BeforeRun();
    while (!m_quit) {
        SleepMilliseconds(GetPassSleep());
        if (PumpMessages()) {
            m_quit = true;
            break;
        }
        HandOnVolumes();
        GetSound()->Update(static_cast<float>(GetTimeInSeconds()));
        // A setting of 0 gives speed 1 and 100 gives 5; 60 gives 3.4, which the cast cuts to 3.
        m_input->SetSpeed(static_cast<int>(m_settings->m_mouseSpeed * 0.01f * 4.0f + 1.0f));
        m_idler->Update();
        // The switch waits until Update has returned, because it may delete the idler whose method
        // would otherwise still be running.
        if (m_switchIdler)
            SwitchIdler();
    }
    // An idler still pending at the quit is not entered; it stays in its slot until it is deleted.
    m_idler->Leave();
    NotifyAll(&CApplicationObserver::OnApplicationEnded);
}

int CApplication::GetPassSleep() const
{
    const CGraphics* graphics = GetGraphics();
    // Tested before the activity, so an unusable device slows the loop even in the foreground.
    // Without a graphics object the activity alone decides.
    if (graphics != nullptr && !graphics->IsDeviceUsable())
        return 100;
    return m_active ? 0 : 50;
}

bool CApplication::PumpMessages()
{
    bool quit = false;
    SDL_Event event;
    std::vector<CWindowMessage> messages;
    while (SDL_PollEvent(&event) != 0) {
        // One event may give no message or several. They are handled before the next event is
        // translated, while the key state still matches them.
        messages.clear();
        TranslateEvent(event, messages);
        for (const CWindowMessage& message : messages) {
            if (message.message == WM_QUIT)
                quit = true;
            else
                WindowProc(GetWindowHandle(), message.message, message.wParam, message.lParam);
        }
    }
    // The posted flag is read first because a true quit on the left would skip the call and leave
    // the flag set for a later pump.
    return TakePostedQuit() || quit;
}

void CApplication::HandOnVolumes() const
{
    const float master = m_settings->m_masterVolume * 0.01f;
    // Both settings are percentages: master 50 and effects 80 give about 0.4. The devices are
    // called only when the product differs from the one handed on last.
    const float soundVolume = master * (m_settings->m_soundFxVolume * 0.01f);
    const float musicVolume = (m_settings->m_musicVolume * 0.01f) * master;
    if (soundVolume != g_lastSoundVolume)
        GetSound()->SetEffectsVolume(soundVolume);
    if (musicVolume != g_lastMusicVolume)
        GetMusic()->SetVolumeFloat(musicVolume);
    g_lastSoundVolume = soundVolume;
    g_lastMusicVolume = musicVolume;
}

void CApplication::SetIdler(CIdler* idler)
{
    if (idler == nullptr) {
        CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "No idler to switch to; the current one stays\n";
        return;
    }
    m_switchIdler = true;
    // Asking again for the idler already waiting must not drop it, since that would delete the
    // very object to be installed.
    if (m_pendingIdler.get() == idler)
        return;
    DropPendingIdler();
    m_pendingIdler.reset(idler);
}

void CApplication::ReleaseIdlers()
{
    // The pending slot goes first, as it must be compared with a current idler that still exists.
    // A second call finds both slots null and does nothing.
    DropPendingIdler();
    m_idler.reset();
}

// The current idler may wait as the pending one too; only the current slot
// deletes it then.
void CApplication::DropPendingIdler()
{
    if (m_pendingIdler.get() == m_idler.get())
        m_pendingIdler.release();
    else
        m_pendingIdler.reset();
}

void CApplication::SwitchIdler()
{
    m_idler->Leave();
    std::unique_ptr<CIdler> next = std::move(m_pendingIdler);
    // An idler that replaces itself is left and entered again but not deleted; otherwise the move
    // deletes the old one before the new one enters.
    if (next.get() == m_idler.get())
        next.release();
    else
        m_idler = std::move(next);
    // Cleared before Enter, so that a SetIdler call made from there stays in force for the next
    // pass.
    m_switchIdler = false;
    m_idler->SetContext(m_input.get(), m_keyboard.get());
    m_idler->Enter();
    m_idler->AfterEnter();
}

std::intptr_t CApplication::WindowProc(SDL_Window*, unsigned int message, std::uintptr_t wParam,
                                       std::intptr_t lParam)
{
    const int key = static_cast<int>(wParam);
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage();
        break;
    case WM_ACTIVATE:
        if (wParam == 0)
            m_active = false;
        else if (wParam == 1 || wParam == 2)
            m_active = true;
        break;
    case WM_ACTIVATEAPP:
    case WM_SETCURSOR:
        m_input->SetCursor(m_input->GetCursor());
        break;
    case WM_KEYDOWN:
        // Control divides the keys: while it is down they are queued from here and WM_CHAR is
        // ignored; otherwise only special keys are, and other characters come through WM_CHAR.
        if (IsSpecialKey(CKeyStroke(key, WM_KEYDOWN)) || m_keyboard->IsControlDown())
            QueueKey(WM_KEYDOWN, key, lParam);
        break;
    case WM_CHAR:
        if (!m_keyboard->IsControlDown() && !IsSpecialKey(CKeyStroke(key, WM_CHAR)))
            QueueKey(WM_CHAR, key, lParam);
        break;
    case WM_SYSKEYDOWN:
        if (key == KEY_ENTER && (lParam & KEY_ALT_HELD) != 0)
            QueueKey(ALT_KEY_MESSAGE, key, lParam);
        break;
    default:
        OnPointerMessage(message, wParam, lParam);
        break;
    }
    return 0;
}

void CApplication::QueueKey(unsigned int message, int key, std::intptr_t lParam)
{
    m_idler->QueueInputEvent(CInputEvent::CInputEventFromKey(CKeyStroke(key, static_cast<int>(message))));
    m_keyboard->OnWindowMessage(message, key, lParam);
}

void CApplication::OnPointerMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam)
{
    CInputEvent event;
    if (ReadPointerMessage(*m_input, {message, wParam, lParam}, event))
        m_idler->QueueInputEvent(event);
}

CApplication* GetApplication()
{
    return g_application;
}

void PostQuitMessage()
{
    g_quitPosted = true;
}
