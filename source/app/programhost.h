#pragma once

#include <memory>

#include "morvanelib/window/messagebox.h"

class CSettings;
class CString;
class CSystemInterface;
class THardwareProbe;

// The application as the program entry drives it: made, initialised once,
// run until the player quits and deleted.
class CProgramApplication
{
public:
    virtual ~CProgramApplication() = default;
    // Loads the game data and makes the first screen.
    virtual void Init() = 0;
    // Returns when the player has quit.
    virtual void Run() = 0;
};

// What the program entry takes from outside: the platform, message boxes and
// the application. The program's host has the desktop behind it; a test's
// records what it is asked and never waits.
class CProgramHost
{
public:
    using TCpuSpeedMeasure = int (*)();

    virtual ~CProgramHost() = default;

    // The platform factory, which the entry installs and releases.
    virtual CSystemInterface* CreateSystem() = 0;
    // What the settings ask about the graphics card when they are loaded.
    virtual std::shared_ptr<THardwareProbe> CreateHardwareProbe() = 0;
    // The measure of the processor's speed for the settings' machine report.
    virtual TCpuSpeedMeasure GetCpuSpeedMeasure() = 0;
    // A box with an OK button and no owner window; returns once it is closed.
    virtual void ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon) = 0;
    virtual std::unique_ptr<CProgramApplication> CreateApplication(CSystemInterface* system,
                                                                   CSettings* settings) = 0;
};
