/*
 * Supplies the desktop versions of what RunProgram asks of its host, and wraps the whole run so
 * that an escaping exception becomes a message box and exit code 1.
 */
#include "source/app/desktophost.h"

#include <cstdlib>
#include <exception>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/string.h"
#include "morvanelib/graphics/displayhardwareprobe.h"
#include "morvanelib/platform/machineinfo.h"
#include "morvanelib/platform/system.h"
#include "source/app/kovapplication.h"
#include "source/app/programentry.h"

CSystemInterface* CDesktopHost::CreateSystem()
{
    // The host keeps no pointer to the new system.
    return new CSystem();
}

std::shared_ptr<THardwareProbe> CDesktopHost::CreateHardwareProbe()
{
    return std::make_shared<CDisplayHardwareProbe>();
}

CProgramHost::TCpuSpeedMeasure CDesktopHost::GetCpuSpeedMeasure()
{
    // Hands over the function itself; nothing is measured here.
    return &MeasureCpuSpeed;
}

// The leading :: picks the free function; without it this method would call itself without end.
void CDesktopHost::ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon)
{
    ::ShowMessageBox(caption, text, icon);
}

std::unique_ptr<CProgramApplication> CDesktopHost::CreateApplication(CSystemInterface* system, CSettings* settings)
{
    return std::make_unique<CKovApplication>(system, settings);
}

void ReadMessageBoxSwitch()
{
    const char* value = std::getenv("MORVANE_MESSAGE_BOXES");
    // Just the exact text "off" counts; any other value, or none, leaves the setting as it was.
    if (value != nullptr && CString(value) == "off")
        SetMessageBoxesShown(false);
}

int RunOnDesktop(const CString& commandLine)
{
    CDesktopHost host;
    try {
        return RunProgram(commandLine, host);
    } catch (const CException& failure) {
        // CException is caught apart from std::exception because its reason comes from GetText.
        ShowMessageBox("Error!", failure.GetText(), kMessageBoxExclamation);
    } catch (const std::exception& failure) {
        ShowMessageBox("Error!", failure.what(), kMessageBoxExclamation);
    }
    return 1;
}
