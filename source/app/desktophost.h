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
