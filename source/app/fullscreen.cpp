/*
 * Flips the stored setting first, because the device is then reset with the value read back from
 * the settings.
 */
#include "source/app/fullscreen.h"

#include "morvanelib/graphics/graphics.h"
#include "source/config/settings.h"

void ToggleFullScreen(CGraphics& graphics)
{
    CGraphicsSettings& settings = GetSettings()->m_graphics;
    settings.SetFullScreen(!settings.IsFullScreen());
    graphics.ResetDevice(graphics.GetScreenSize(), settings.GetRefreshRate(), settings.IsFullScreen());
}
