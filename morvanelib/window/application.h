#pragma once

#include <cstdint>
#include <memory>

#include "morvanelib/core/observable.h"
#include "morvanelib/core/string.h"
#include "morvanelib/net/version.h"
#include "morvanelib/tokens/persistent.h"
#include "morvanelib/window/singleinstance.h"

class CCursorDevice;
class CIdler;
class CKeyboardDevice;
class CMainWindow;
class CSystemInterface;
class CSystemSettings;
struct SDL_Window;

// Told once when the main loop has ended.
class CApplicationObserver
{
public:
    virtual ~CApplicationObserver() = default;
    virtual void OnApplicationEnded() = 0;
};

class CApplicationClassObservable;
using CApplicationObservable = CObservable<CApplicationObserver, CApplicationClassObservable>;

// The engine's application: the one main window, its window procedure, which
// turns key and pointer messages into input events for the current idler,
// and the main loop, which drives that idler once per pass and installs a
// new one only at the end of a pass. One per process.
class CApplication : public CPersistent, public CApplicationObservable
{
public:
    // Makes the hidden main window. A second instance of the program logs,
    // tells the player and ends the process with code 1; SDL or window
    // failures throw a CException. Without a window (tests and tools that
    // run the game without a display) nothing is locked or shown, and the
    // keyboard and pointer stay null devices.
    CApplication(CSystemInterface* system, CSystemSettings* settings, const CString& name,
                 const CString& versionText, bool withWindow = true);
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    // The application is never written.
    void Write(CTokenWriter&) override {}
    void WriteFields(CTokenWriter&) override {}
    void ReadField(CTokenReader& reader, int key) override;

    // The game extends it and calls the base early.
    virtual void Init() { ShowMainWindow(); }
    virtual void BeforeRun() {}
    virtual const CVersion& GetLobbyVersion() const { return m_lobbyVersion; }

    // Shows the window and installs the system's real keyboard and pointer
    // device; without a window the null devices stay.
    void ShowMainWindow();
    // Returns once the quit message has been seen.
    void Run();
    // The application owns the idler from now on; it runs from the end of
    // the current pass. A pending idler it replaces is deleted unentered.
    void SetIdler(CIdler* idler);
    std::intptr_t WindowProc(SDL_Window* window, unsigned int message, std::uintptr_t wParam,
                             std::intptr_t lParam);

    // Milliseconds the next pass sleeps: none in the foreground, 50 in the
    // background, 100 while the graphics device cannot draw.
    int GetPassSleep() const;

    CSystemSettings* GetSettings() const { return m_settings; }
    // Null without a window.
    SDL_Window* GetWindowHandle() const;
    CCursorDevice* GetInput() const { return m_input.get(); }
    CKeyboardDevice* GetKeyboard() const { return m_keyboard.get(); }
    const CVersion& GetVersion() const { return m_version; }
    CVersion& GetVersion() { return m_version; }
    const CString& GetName() const { return m_name; }
    bool IsActive() const { return m_active; }

protected:
    // Deletes the idlers, current and pending: an application whose idlers
    // hold objects of its own (windows of its GUI) deletes them first.
    void ReleaseIdlers();

private:
    void CreateMainWindow();
    // True when the quit message was taken.
    bool PumpMessages();
    void HandOnVolumes() const;
    void SwitchIdler();
    void DropPendingIdler();
    void QueueKey(unsigned int message, int key, std::intptr_t lParam);
    void OnPointerMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam);

    CVersion m_version;
    CVersion m_lobbyVersion;
    std::unique_ptr<CIdler> m_idler;
    bool m_switchIdler = false;
    CString m_name;
    CSingleInstanceLock m_instanceLock;
    std::unique_ptr<CMainWindow> m_window;
    CSystemInterface* m_system;
    std::unique_ptr<CIdler> m_pendingIdler;
    std::unique_ptr<CCursorDevice> m_input;
    std::unique_ptr<CKeyboardDevice> m_keyboard;
    CSystemSettings* m_settings;
    bool m_quit = false;
    bool m_active = true;
};

// The application of the process; null before one is made.
CApplication* GetApplication();
// Ends the main loop at the next pump, after the messages already waiting.
void PostQuitMessage();
