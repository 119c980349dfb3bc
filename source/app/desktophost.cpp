#include "source/app/desktophost.h"

#include "morvanelib/graphics/displayhardwareprobe.h"
#include "morvanelib/platform/machineinfo.h"
#include "morvanelib/platform/system.h"
#include "source/app/kovapplication.h"

CSystemInterface* CDesktopHost::CreateSystem()
{
    return new CSystem();
}

std::shared_ptr<THardwareProbe> CDesktopHost::CreateHardwareProbe()
{
    return std::make_shared<CDisplayHardwareProbe>();
}

CProgramHost::TCpuSpeedMeasure CDesktopHost::GetCpuSpeedMeasure()
{
    return &MeasureCpuSpeed;
}

void CDesktopHost::ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon)
{
    ::ShowMessageBox(caption, text, icon);
}

std::unique_ptr<CProgramApplication> CDesktopHost::CreateApplication(CSystemInterface* system, CSettings* settings)
{
    return std::make_unique<CKovApplication>(system, settings);
}
