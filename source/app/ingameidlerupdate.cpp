// The in-game idler's frame: the session, the autosave, the clock and the
// AI's share, the keys and the mouse, the pause banners and the drawing.
#include "source/app/ingameidler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/window/application.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/frontend/settingsscreen.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestart.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"
#include "source/map/map.h"
#include "source/render/graphicalmap.h"
#include "source/views/console.h"

namespace
{

// The playlist's song last started; -1 until a game's first frame stops
// the music, -2 after it.
int g_currentSong = -1;

// The frame-clock reading when the game last started running, and whether
// the pause since has been logged: once per pause.
float g_timerLogStart = 0.0f;
bool g_timerLogged = false;

CString LocalisedText(const char* key)
{
    return GetLocalisedText(CSourceLocation("ingameidler", __LINE__), key);
}

void LogError(const char* prefix, const CFileException& failure)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << prefix << "File exception: " << failure.GetText() << "\n";
}

} // namespace

void CInGameIdler::Update()
{
    if (m_application == nullptr) {
        ReadEventsBeforeGui();
        m_inputEvents.clear();
        TakeScreenshot();
        SaveMapLook();
        return;
    }
    DeselectQueued();
    UpdateViews();
    UpdateUnitPanels();
    m_logToggled = false;
    const float now = static_cast<float>(ReadFrameClock());
    LogTimerCheck(now);
    m_application->UpdateSession();
    const float dt = m_previousFrameTime > 0.0f ? now - m_previousFrameTime : 0.0f;
    m_previousFrameTime = now;
    CKovIdler::Update(dt);
    if (m_diploMessages)
        m_diploMessages->Update(GetRealTimeClock());
    UpdateTutorial();
    if (m_settingsScreen && m_settingsScreen->IsVisible())
        m_settingsScreen->UpdateVolumes();
    m_camera.SetScrollLock(IsPanelVisible(m_activePanel) || m_exclusiveScroll);
    if (m_console && m_console->IsVisible())
        m_console->KeepOnTop();
    ExpireChatLines();
    WriteAutosaveStep();
    RefreshMapModes();
    m_inputEvents.push_back(CInputEvent::CInputEventFromKey(CKeyStroke()));
    ReadEventsBeforeGui();
    DispatchToGui();
    RunModelFrame(now);
    UpdatePauseBanners();
    ReadUnusedEvents();
    if (m_pointer != nullptr)
        m_pointer->SetCursor(ChooseCursor());
    UpdateCamera(dt);
    m_inputEvents.clear();
    if (m_keyboard != nullptr)
        m_keyboard->Refresh();
    UpdateFrameTooltip(now);
    Render();
    TakeScreenshot();
    SaveMapLook();
    PlayMusic(now);
    CheckDefeat();
    HandleTransitions();
    ++m_steppedFrames;
}

void CInGameIdler::SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard)
{
    m_pointer = pointer;
    m_keyboard = keyboard;
}

// Once per pause, how long the game ran since it was last resumed.
void CInGameIdler::LogTimerCheck(float now)
{
    if (!IsPaused()) {
        g_timerLogged = false;
        if (g_timerLogStart == 0.0f)
            g_timerLogStart = now;
        return;
    }
    if (g_timerLogged)
        return;
    CLogStream(__FILE__, __LINE__, LOG_TIMING) << "Timer check for " << GetCurrentGameState().GetDate().ToString()
                                               << " at " << now - g_timerLogStart << " seconds.\n";
    g_timerLogStart = 0.0f;
    g_timerLogged = true;
}

// The modes whose colours changed are drawn again, then the provinces the
// game posted.
void CInGameIdler::RefreshMapModes()
{
    if (IsMapModeRefreshRaised(m_mapMode))
        SetMapMode(m_mapMode);
    ClearMapModeRefreshFlags();
    if (GetPostedRefreshMask() != 0) {
        if (CGraphicalMap* map = GetGraphicalMap())
            map->RefreshChangedProvinces(GetPostedRefreshMask(), GetPostedRefreshIds());
    }
    ClearPostedRefreshes();
}

void CInGameIdler::DispatchToGui()
{
    CKovGui* gui = m_application->GetGui();
    if (gui == nullptr || m_pointer == nullptr || m_keyboard == nullptr)
        return;
    CInputEventList events;
    for (const CInputEvent& event : m_inputEvents)
        events.AddTail(event);
    gui->HandleInput(m_pointer, m_keyboard, events);
    // What no widget used goes on to the map and the shortcuts.
    m_inputEvents.clear();
    for (const auto* node = events.GetHead(); node; node = node->next)
        m_inputEvents.push_back(node->value);
}

// The clock runs by the frame clock's seconds since the last frame, none of
// them while paused.
void CInGameIdler::RunModelFrame(float frameTime)
{
    const float seconds = IsPaused() ? 0.0f : frameTime - m_clockBaseTime;
    m_clockBaseTime = frameTime;
    RunGameModelFrame(GetCurrentGameState(), seconds, [this] { m_application->UpdateSession(); });
}

void CInGameIdler::UpdatePauseBanners()
{
    if (m_pauseText == nullptr)
        return;
    if (IsPaused() && IsMultiplayer() && m_pauseText2 != nullptr) {
        const CString& player = m_pause.GetPausingPlayer();
        if (!player.IsEmpty())
            m_pauseText2->SetText(
                GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CORE_MP_PAUSED_NAME", "PLAYER", player) +
                "\n" +
                GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CORE_MP_PAUSED", "TIME",
                                 CString::FromInt(m_pause.GetCountdown(GetTimeInSeconds()))));
        m_pauseText2->Show();
        m_pauseText2->BringToFront();
    } else if (m_pauseText2 != nullptr) {
        m_pauseText2->Hide();
    }
    m_pauseText->Show();
    m_pauseText->BringToFront();
    m_pauseText->SetText(LocalisedText(IsPaused() ? "PAUSE_RESUME" : "CORE_PAUSED"));
}

// The camera moves only while the window has the focus; the view follows
// it in every frame.
void CInGameIdler::UpdateCamera(float dt)
{
    CApplication* application = GetApplication();
    if (m_keyboard != nullptr && m_pointer != nullptr && (application == nullptr || application->IsActive())) {
        const CGraphicalMap* map = GetGraphicalMap();
        m_camera.Update(*m_keyboard, *m_pointer, map != nullptr ? map->GetMapWidth() : 0, m_inputEvents, dt);
    }
    if (m_mapView == nullptr)
        return;
    m_mapView->camera.CopyFrom(m_camera);
    m_camera.view = *m_camera.GetViewMatrix();
    m_camera.projection = *m_camera.GetProjectionMatrix();
    m_camera.viewport = glm::vec4(static_cast<float>(m_mapView->viewport.x), static_cast<float>(m_mapView->viewport.y),
                                  static_cast<float>(m_mapView->viewport.width),
                                  static_cast<float>(m_mapView->viewport.height));
}

// The tooltip is kept inside the map's view, or the screen without one.
void CInGameIdler::UpdateFrameTooltip(double now)
{
    const glm::vec2 cursor = GetCursorPoint();
    CPoint<int> viewport;
    if (m_mapView != nullptr)
        viewport = {m_mapView->viewport.width, m_mapView->viewport.height};
    else if (const CKovGraphics* graphics = m_application->GetKovGraphics())
        viewport = {graphics->GetScreenSize().first, graphics->GetScreenSize().second};
    UpdateTooltip({static_cast<int>(cursor.x), static_cast<int>(cursor.y)}, now, viewport);
}

void CInGameIdler::ResetMusic()
{
    g_currentSong = -1;
}

// The song by the frame clock's seconds, the next one where that would
// repeat the song just played, so that one song alone replays.
void CInGameIdler::PlayMusic(float now)
{
    CMusic* music = GetMusic();
    if (music == nullptr)
        return;
    if (g_currentSong == -1) {
        music->Stop();
        g_currentSong = -2;
    }
    if (GetSettings()->m_musicVolume <= 0.0f || m_playlist.empty() || (music->IsRunning() && !music->CheckFinished()))
        return;
    const int count = static_cast<int>(m_playlist.size());
    int next = static_cast<int>(now) % count;
    if (next == g_currentSong && count > 1)
        next = (next + 1) % count;
    g_currentSong = next;
    // Music that cannot play is not tried again every frame.
    if (music->Play(m_playlist[next]))
        music->Start();
    else
        m_playlist.clear();
}

// A player's country without provinces has lost, unless it is the rebels.
void CInGameIdler::CheckDefeat()
{
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    const CCountry* country = tag.GetCountry();
    if (country != nullptr && country->GetOwnedProvinces().IsEmpty() && !(CString(tag.GetLetters()) == "REB"))
        m_endRequested = true;
}

// The end-of-game and menu screens come with the front end's rewrite; until
// then both end the game like a quit.
void CInGameIdler::HandleTransitions()
{
    if (!m_endRequested && !m_menuRequested && !m_quitRequested)
        return;
    m_endRequested = m_menuRequested = m_quitRequested = false;
    PostQuitMessage();
}

void CInGameIdler::WriteAutosaveStep()
{
    if (!m_autosaveRequest)
        return;
    if (!m_autosaveArmed) {
        m_autosaveArmed = true;
        return;
    }
    if (GetSession() != nullptr && !GetSession()->IsHost())
        return;
    m_autosaveRequest = false;
    m_autosaveArmed = false;
    if (m_pointer != nullptr)
        m_pointer->SetCursor(kBusyCursor);
    const CString folder = GetSaveFolder();
    if (!GetSystemInterface()->FileExists(GetSaveGamePath(folder, "autosave")))
        LogError("Can not find an old autosave ",
                 CFileException(__LINE__, __FILE__, "Could not open " + GetSaveGamePath(folder, "autosave")));
    try {
        WriteAutosave(GetCurrentGameState(), folder);
    } catch (const CFileException& failure) {
        LogError("Failed to write save file ", failure);
    }
    if (m_pointer != nullptr)
        m_pointer->SetCursor(kNormalCursor);
    if (IsMultiplayer())
        PostToSession(new CAutosave(false));
}
