#pragma once

#include "source/app/programhost.h"

// The program's host: the Linux platform, the display's graphics card,
// message boxes on the desktop (and on standard error) and the game's
// application.
class CDesktopHost : public CProgramHost
{
public:
    CSystemInterface* CreateSystem() override;
    std::shared_ptr<THardwareProbe> CreateHardwareProbe() override;
    TCpuSpeedMeasure GetCpuSpeedMeasure() override;
    void ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon) override;
    std::unique_ptr<CProgramApplication> CreateApplication(CSystemInterface* system, CSettings* settings) override;
};

// Tests that start the program turn message boxes off with
// MORVANE_MESSAGE_BOXES=off, so that nothing waits for a click.
void ReadMessageBoxSwitch();

// The program's whole run on the desktop for the command line, in the
// working directory; its exit code. What the entry does not expect, such
// as a log file that cannot be made, still ends it with a reason.
int RunOnDesktop(const CString& commandLine);
