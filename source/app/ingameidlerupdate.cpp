// The in-game idler's frame: the session, the autosave, the clock and the
// AI's share, the keys and the mouse, the pause banners and the drawing.
#include "source/app/ingameidler.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/offlinesession.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/cursordevice.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/platform/music.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/window/application.h"
#include "source/app/backendidler.h"
#include "source/app/kovapplication.h"
#include "source/app/mapcursor.h"
#include "source/app/multiplayerhandler.h"
#include "source/app/returntomenu.h"
#include "source/app/kovgraphics.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/frontend/replayscript.h"
#include "source/frontend/settingsscreen.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestart.h"
#include "source/game/ingamelobby.h"
#include "source/game/gamestate.h"
#include "source/game/savegamefile.h"
#include "source/map/map.h"
#include "source/render/graphicalmap.h"
#include "source/views/console.h"

namespace
{

// The frame-clock reading when the game last started running, and whether
// the pause since has been logged: once per pause.
float g_timerLogStart = 0.0f;
bool g_timerLogged = false;

CString LocalisedText(const char* key)
{
    return GetLocalisedText(CSourceLocation("ingameidler", __LINE__), key);
}

// Null for a player without a country (one that joined a game without one).
const CCountry* GetPlayersCountry()
{
    const CCountryTag& tag = GetCurrentGameState().GetPlayerCountry();
    return tag.IsNull() ? nullptr : tag.GetCountry();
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
    PushReplayInput();
    DeselectQueued();
    UpdateViews();
    UpdateLobby();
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
    if (CGraphicalMap* map = GetGraphicalMap())
        map->SetMarkedProvince(MarkedProvinceOf(m_selection, IsBoxSelecting(), m_dragging));
    if (m_pointer != nullptr)
        m_pointer->SetCursor(ChooseCursor());
    UpdateCamera(dt);
    m_inputEvents.clear();
    if (m_keyboard != nullptr)
        m_keyboard->Refresh();
    UpdateFrameTooltip(now);
    Render();
    TakeScreenshot();
    RunReplayChecks();
    SaveMapLook();
    PlayMusic(now);
    CheckDefeat();
    ++m_steppedFrames;
    if (!HandleTransitions())
        return;
    CloseLedgerWhenRequested();
    UpdateRightClickMenu();
    CountWars();
    ReadMessageCategoryBoxes();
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
// them while paused, nor before a multiplayer game's start command ran: the
// host would otherwise play hours its clients never saw.
void CInGameIdler::RunModelFrame(float frameTime)
{
    const float seconds = IsPaused() || !IsGameRunning() ? 0.0f : frameTime - m_clockBaseTime;
    m_clockBaseTime = frameTime;
    RunGameModelFrame(GetCurrentGameState(), seconds, [this] { m_application->UpdateSession(); });
}

void CInGameIdler::UpdatePauseBanners()
{
    if (m_pauseText == nullptr)
        return;
    if (IsPaused() && IsMultiplayer() && m_pauseText2 != nullptr) {
        m_pauseCountdown.Advance(GetTimeInSeconds());
        const CString& player = m_pause.GetPausingPlayer();
        if (!player.IsEmpty())
            m_pauseText2->SetText(
                GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CORE_MP_PAUSED_NAME", "PLAYER", player) +
                "\n" +
                GetLocalisedText(CSourceLocation("ingameidler", __LINE__), "CORE_MP_PAUSED", "TIME",
                                 CString::FromInt(m_pauseCountdown.GetSeconds())));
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

// A player's country without provinces has lost, unless it is the rebels; a
// player without a country has none to lose.
void CInGameIdler::CheckDefeat()
{
    const CCountry* country = GetPlayersCountry();
    if (country != nullptr && country->GetOwnedProvinces().IsEmpty() &&
        !(CString(country->GetCountryTag().GetLetters()) == "REB"))
        m_endRequested = true;
}

// A multiplayer game is left first. Resigning or losing shows the end-of-game
// screen; the main menu ends the frame, so a quit asked for in the same frame
// waits for the next one, and so do the frame's last steps.
bool CInGameIdler::HandleTransitions()
{
    if (!m_endRequested && !m_menuRequested && !m_quitRequested)
        return true;
    if (IsMultiplayer())
        LeaveSession();
    if (CMusic* music = GetMusic())
        music->Stop();
    if (m_endRequested) {
        m_endRequested = false;
        ReleaseScreen();
        auto backEnd = std::make_unique<CBackEndIdler>(*m_application);
        if (m_replay) {
            m_replay->ContinueAfter(m_replayFrame);
            backEnd->SetReplay(std::move(m_replay));
        }
        m_application->SetIdler(backEnd.release());
    }
    if (m_menuRequested) {
        m_menuRequested = false;
        ReleaseScreen();
        ReturnToMainMenu(*m_application);
        return false;
    }
    if (m_quitRequested) {
        m_quitRequested = false;
        PostQuitMessage();
    }
    return true;
}

void CInGameIdler::ReleaseScreen()
{
    if (CKovGui* gui = m_application->GetGui())
        gui->CloseAll();
}

void CInGameIdler::CountWars()
{
    const CCountry* country = GetPlayersCountry();
    m_warCount = country != nullptr ? country->GetCurrentAtWarWith().GetSize() : 0;
}

void CInGameIdler::OnMultiplayerStarted()
{
    m_lobbyStarted = true;
    m_multiplayerHandler = std::make_unique<CMultiplayerHandler>(*this);
    if (m_lobby)
        m_lobby->OnMultiplayerStarted();
}

void CInGameIdler::ForcePause()
{
    m_pause.SetPaused(true);
    m_pause.SetForced(true);
}

void CInGameIdler::LeaveSession()
{
    constexpr int kDisconnectWait = 3000;
    CSession* session = GetSession();
    if (session == nullptr || m_application == nullptr)
        return;
    m_multiplayerHandler.reset();
    CloseLobby();
    const CString name = session->GetNameString();
    session->Disconnect(kDisconnectWait);
    m_application->SetSession(new CSession(MakeOfflineSessionParameters(name)));
    SetSession(m_application->GetSession());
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
