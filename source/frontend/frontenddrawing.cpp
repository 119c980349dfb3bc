// The front end's frames: the world map behind the screens, the screens,
// the note after a screenshot, and the screenshots themselves.
#include "source/frontend/frontend.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/devicetypes.h"
#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/framepng.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/frameoverlay.h"
#include "source/app/kovgraphics.h"
#include "source/common/localisedtext.h"
#include "source/render/graphicalmap.h"

namespace
{

const CString kScreenshotFolder("Screenshots/");
constexpr int kCoolDownFrames = 10;
constexpr int kLastScreenshotNumber = 9999;
// While every number is taken, the folder is listed again at most this
// often.
constexpr double kFullFolderRetrySeconds = 1.0;

// Program-wide, as the screenshot note and cool-down outlive a front end.
int g_screenshotCoolDown = 0;
CBannerCountdown g_screenshotNote;
double g_nextListingTime = 0.0;
// Whether the front end paused the music when the device was lost.
bool g_musicPausedForLoss = false;

// "Brel_<n>.png" of the smallest number whose file the folder does not
// list; empty when all are taken.
CString FindFreeScreenshotName()
{
    std::set<std::string> taken;
    const CList<CString> files = GetSystemInterface()->ListFiles(kScreenshotFolder, ".png", false);
    for (const auto* node = files.GetHead(); node; node = node->next)
        taken.insert(node->value.GetCharPtr());
    for (int number = 1; number <= kLastScreenshotNumber; ++number) {
        const CString name = CString("Brel_") + CString::FromInt(number) + ".png";
        if (taken.count(name.GetCharPtr()) == 0)
            return name;
    }
    return {};
}

void LogScreenshotFailure(const CString& errorText, const CString& reason)
{
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Failed taking screenshot: " << reason << "\n";
    CLogStream(__FILE__, __LINE__, LOG_MORVANE_ERROR) << "Screenshot error.  " << errorText << reason << "\n";
}

// The last frame presented, read back from the device; logged under the
// name as the player knows the folder.
void WriteScreenshot(CGraphics* graphics, const CString& name)
{
    CFrameImage frame;
    if (graphics == nullptr || !graphics->GetDevice()->ReadFrame(frame)) {
        LogScreenshotFailure("GetFrontBufferData failed: ", GetDeviceResultName(kDeviceNotAvailable));
        return;
    }
    if (!WriteFramePng(frame, (kScreenshotFolder + name).GetCharPtr())) {
        LogScreenshotFailure("Saving the PNG file failed: ", CString(std::strerror(errno)));
        return;
    }
    CLogStream(__FILE__, __LINE__, LOG_KERNEL_RELEASE) << "Screenshot taken: Screenshots\\" << name << "\n";
}

} // namespace

void CFrontEnd::TakeScreenshot()
{
    if (m_screenshotRequested && g_screenshotCoolDown == 0) {
        if (GetTimeInSeconds() < g_nextListingTime)
            return;
        const CString name = FindFreeScreenshotName();
        if (name.IsEmpty()) {
            g_nextListingTime = GetTimeInSeconds() + kFullFolderRetrySeconds;
            return;
        }
        g_nextListingTime = 0.0;
        GetSystemInterface()->CreateDirectories(kScreenshotFolder);
        WriteScreenshot(m_graphics, name);
        g_screenshotCoolDown = kCoolDownFrames;
        m_screenshotTaken = true;
    }
    m_screenshotRequested = false;
    if (g_screenshotCoolDown > 0)
        --g_screenshotCoolDown;
}

// On loss, only music that plays is paused, so that music the player
// paused stays paused when the device comes back.
void CFrontEnd::FollowDeviceState()
{
    const bool usable = m_graphics->IsDeviceUsable();
    CMusic* music = GetMusic();
    CSound* sound = GetSound();
    if (!usable && m_deviceUsable) {
        g_musicPausedForLoss = music != nullptr && music->IsRunning() && music->TogglePause();
        if (sound)
            sound->SetEnabled(false);
    } else if (usable && !m_deviceUsable) {
        if (music && g_musicPausedForLoss)
            music->TogglePause();
        g_musicPausedForLoss = false;
        if (sound)
            sound->SetEnabled(true);
    }
    m_deviceUsable = usable;
}

void CFrontEnd::Render()
{
    if (m_launchRequested || m_gameStarted || m_graphics == nullptr)
        return;
    FollowDeviceState();
    CGraphicalMap* map = GetGraphicalMap();
    if (m_camera != nullptr) {
        AimViewAtCamera(m_mapCamera, *m_camera);
        m_camera->camera.UpdateFrustum();
        if (map)
            map->UpdateVisibility(m_mapCamera, *m_camera);
    }
    if (m_graphics->TestDevice()) {
        if (map && m_camera)
            map->RenderShadowMap(m_mapCamera, *m_camera);
        m_graphics->BeginScene(false);
        m_graphics->ClearToColor(24, 40, 72);
        if (map && m_camera)
            map->Render(m_mapCamera, *m_camera);
        m_graphics->DrawAll(false);
        if (m_deviceUsable && g_screenshotNote.Advance(m_screenshotTaken))
            m_graphics->ShowLoadingScreen(
                GetLocalisedText(CSourceLocation("frontend", __LINE__), "SCREENSHOT_TAKEN"), false, false);
        m_graphics->EndScene();
        m_graphics->Present();
    }
    m_screenshotTaken = false;
    m_graphics->UpdateAnimatedObjects();
}
