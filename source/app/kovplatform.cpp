/*
 * Makes the application's graphics, sound, music and message boxes in two variants, one over an
 * SDL window and one that needs no display. Each factory method gives its new object to the
 * caller, and the platform keeps no pointer to it.
 */
#include "source/app/kovplatform.h"

#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/sound/devicemusic.h"
#include "source/app/kovdevicesound.h"
#include "source/app/kovgraphics.h"

std::unique_ptr<CKovGraphics> CDesktopPlatform::CreateGraphics(SDL_Window* window, CGraphicsSettings& settings)
{
    return std::make_unique<CKovGraphics>(window, settings);
}

std::unique_ptr<CMusic> CDesktopPlatform::CreateMusic()
{
    return std::make_unique<CDeviceMusic>();
}

std::unique_ptr<CSound> CDesktopPlatform::CreateSound()
{
    return std::make_unique<CKovDeviceSound>();
}

// The leading :: picks the free function; without it the method would call itself without end.
void CDesktopPlatform::ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon icon)
{
    ::ShowMessageBox(caption, text, icon);
}

std::unique_ptr<CKovGraphics> CNullPlatform::CreateGraphics(SDL_Window*, CGraphicsSettings& settings)
{
    return std::make_unique<CKovGraphics>(std::make_unique<CNullGraphicsSystem>(), settings);
}

std::unique_ptr<CMusic> CNullPlatform::CreateMusic()
{
    return std::make_unique<CNullMusic>();
}

std::unique_ptr<CSound> CNullPlatform::CreateSound()
{
    return std::make_unique<CNullSound>();
}

// The icon is dropped; boxes are kept in call order.
void CNullPlatform::ShowMessageBox(const CString& caption, const CString& text, EMessageBoxIcon)
{
    m_boxes.push_back({caption, text});
}
