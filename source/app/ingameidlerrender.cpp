// The in-game idler's drawing of a frame: the stages timed by the frame
// clock, the banners of the autosave and the pictures taken, the timings
// overlay, and what a lost device stops.
#include "source/app/ingameidler.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/gui/guiobject.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/sound.h"
#include "source/app/frameoverlay.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincemanager.h"

namespace
{

// The console's "info" switch among the map rendering options' layers.
constexpr int kDebugInfoLayer = 0x2000000;
constexpr int kOverlayX = 624;
constexpr int kOverlayY = 200;

// One set for the program: they outlive the games and stand still while
// the overlay is off.
CFrameTimingHistory g_timings;
CBannerCountdown g_screenshotBanner;
CBannerCountdown g_mapSavedBanner;
double g_previousFrameEnd = 0.0;
bool g_missingFontLogged = false;

CString LocalisedText(const char* key)
{
    return GetLocalisedText(CSourceLocation("ingameidler", __LINE__), key);
}

} // namespace

void CInGameIdler::Render()
{
    CKovGraphics* graphics = m_application->GetKovGraphics();
    if (graphics == nullptr)
        return;
    CFrameTimes times;
    times.other = static_cast<float>(ReadFrameClock() - g_previousFrameEnd);
    CGraphicalMap* map = GetGraphicalMap();
    const bool withMap = map != nullptr && m_mapView != nullptr;
    double mark = ReadFrameClock();
    if (withMap && graphics->IsDeviceUsable())
        map->UpdateVisibility(m_camera, *m_mapView);
    times.mapUpdate = static_cast<float>(ReadFrameClock() - mark);
    mark = ReadFrameClock();
    const bool drawn = graphics->TestDevice();
    CheckDevice(drawn);
    if (drawn) {
        if (withMap)
            map->RenderShadowMap(m_camera, *m_mapView);
        graphics->BeginScene(false);
        graphics->ClearToColor(128, 128, 128);
        if (withMap)
            map->Render(m_camera, *m_mapView);
        times.render3d = static_cast<float>(ReadFrameClock() - mark);
        mark = ReadFrameClock();
        graphics->DrawAll(false);
        graphics->DrawOverlay(false);
        DrawDragRectangle();
        times.render2d = static_cast<float>(ReadFrameClock() - mark);
    }
    if ((GetSettings()->GetMapRenderingOptions().GetLayerFlags() & kDebugInfoLayer) != 0)
        DrawDebugOverlay(times);
    if (drawn) {
        DrawBanners();
        graphics->EndScene();
        graphics->Present();
        LogFirstFramePresented();
    }
    m_screenshotDone = false;
    m_mapLookDone = false;
    graphics->UpdateAnimatedObjects();
    g_previousFrameEnd = ReadFrameClock();
}

// The seconds since Enter began, once per game.
void CInGameIdler::LogFirstFramePresented()
{
    if (m_firstFramePresented)
        return;
    m_firstFramePresented = true;
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "First in-game frame presented<" << ReadFrameClock() << ">\n";
}

// A device that cannot draw stops the music and sound once; the first frame
// that draws again brings them back as they were.
void CInGameIdler::CheckDevice(bool drawable)
{
    if (drawable)
        m_deviceLoss.OnRestored(GetMusic(), GetSound(), m_camera);
    else
        m_deviceLoss.OnLost(GetMusic(), GetSound(), m_camera);
}

void CInGameIdler::DrawBanners()
{
    CKovGraphics* graphics = m_application->GetKovGraphics();
    if (m_autosaveArmed)
        graphics->ShowLoadingScreen(LocalisedText("AUTOSAVING"), false, false);
    if (g_screenshotBanner.Advance(m_screenshotDone))
        graphics->ShowLoadingScreen(LocalisedText("SCREENSHOT_TAKEN"), false, false);
    if (g_mapSavedBanner.Advance(m_mapLookDone))
        graphics->ShowLoadingScreen(LocalisedText("MAP_SAVED"), false, false);
}

// Without the overlay's font there is no overlay; that is logged once.
void CInGameIdler::DrawDebugOverlay(const CFrameTimes& times)
{
    CKovGraphics* graphics = m_application->GetKovGraphics();
    auto* font = dynamic_cast<CFont*>(graphics->GetFont("FPS_Font"));
    if (font == nullptr) {
        if (!g_missingFontLogged)
            CLogStream(__FILE__, __LINE__, LOG_ERROR) << "No font \"FPS_Font\": the debug information is not shown.\n";
        g_missingFontLogged = true;
        return;
    }
    g_timings.Record(times);
    CFrameCounters counters;
    counters.quadsRendered = CProvinceManager::GetComposedQuadCount();
    counters.renderedObjects = GetRenderedObjectCount();
    counters.rendered2dObjects = GetRendered2dObjectCount();
    if (CGraphicalMap* map = GetGraphicalMap())
        counters.visibleQuads = static_cast<int>(map->GetProvinceManager().GetVisibleQuads().size());
    if (m_pointer != nullptr)
        m_pointer->GetPosition(counters.mouseX, counters.mouseY);
    counters.graphicalObjects = CGraphicalObject::GetLiveCount();
    counters.guiObjects = CGuiObject::GetLiveCount();
    if (const CKovGui* gui = m_application->GetGui(); gui != nullptr && gui->GetHoveredObject() != nullptr)
        counters.widgetUnderMouse = gui->GetHoveredObject()->GetName();
    CScreenTextRequest request;
    request.text = g_timings.BuildOverlayText(counters);
    request.x = kOverlayX;
    request.y = kOverlayY;
    font->DrawText(request);
}
