/*
 * Handles the player's speed, pause, zoom, unit and map-mode controls, and the clock's daily and
 * monthly calls. Changes to the shared game go out as commands through PostToSession, while map
 * mode, camera and an offline pause are changed here directly. Map modes all pass through
 * SetMapMode, which keeps the map, the renderer and the highlighted button in step, with a history
 * beside it for returning to an earlier mode.
 */
#include "source/app/ingameidler.h"

#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/sound.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/app/mapmodetable.h"
#include "source/app/selectedunits.h"
#include "source/config/settings.h"
#include "source/frontend/tutorial.h"
#include "source/game/autosaveschedule.h"
#include "source/game/clockcommands.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/render/graphicalmap.h"
#include "source/units/organisationcommands.h"
#include "source/units/unit.h"

namespace
{

// The named sound, with a warning when it is not defined, unless it still
// sounds.
void PlayOnce(const CString& name)
{
    CSound* sound = GetSound();
    const int id = CSound::FindSound(name, true);
    if (sound != nullptr && !sound->IsSoundPlaying(id))
        sound->PlaySound(id);
}

void PlayClick()
{
    PlayOnce("click");
}

} // namespace

void CInGameIdler::PlaySound(const CString& name)
{
    PlayOnce(name);
}

// Takes ownership of the command: without a session it is deleted here, so callers can pass a new
// one and forget it.
void CInGameIdler::PostToSession(CCommand* command)
{
    if (GetSession() != nullptr)
        GetSession()->PostCommand(command);
    else
        delete command;
}

bool CInGameIdler::HasSpeedControl() const
{
    return !IsMultiplayer() || (GetSession() != nullptr && GetSession()->IsHost());
}

void CInGameIdler::OnSpeedUp()
{
    if (!HasSpeedControl())
        return;
    PostToSession(new CIncreaseGameSpeedCommand());
    PlayClick();
}

void CInGameIdler::OnSpeedDown()
{
    if (!HasSpeedControl())
        return;
    PostToSession(new CDecreaseGameSpeedCommand());
    PlayClick();
}

void CInGameIdler::TogglePause()
{
    // Only a request is posted and m_pause stays as it is; OnPauseCommand is where a pause command
    // is applied.
    if (m_lobbyStarted && IsMultiplayer()) {
        PostToSession(new CPauseGame(GetCurrentGameState().GetLocalPlayer().name, false, false));
        return;
    }
    if (m_tutorial && !m_tutorial->IsPageDone())
        return;
    m_pause.SetPaused(!m_pause.IsPaused());
}

bool CInGameIdler::IsGameRunning() const
{
    return m_lobbyStarted || !IsMultiplayer();
}

void CInGameIdler::OnZoomInButton()
{
    PlayClick();
    m_camera.ZoomIn();
}

void CInGameIdler::OnZoomOutButton()
{
    PlayClick();
    m_camera.ZoomOut();
}

void CInGameIdler::OnMergeButton()
{
    const CList<CUnit*> units = SelectedUnits(m_selection);
    // One unit under an AI-controlled unit cancels the whole merge, not just its own part.
    for (const auto* node = units.GetHead(); node; node = node->next) {
        if (node->value->GetControllingAIUnit() != nullptr)
            return;
    }
    PostToSession(new CMergeCommand(units));
    PlayClick();
}

void CInGameIdler::OnReinforceButton()
{
    PostToSession(new CReinforceCommand(SelectedUnits(m_selection)));
    PlayClick();
}

void CInGameIdler::SetMapMode(int mapMode)
{
    const CMapModeRow& row = FindMapModeRow(mapMode);
    // Compared before m_mapMode is overwritten, so setting the present mode again refreshes it
    // silently, which OnDay relies on.
    if (m_mapMode != row.mapMode && row.button != 0)
        PlayClick();
    m_mapMode = row.mapMode;
    if (GetMap() != nullptr)
        GetMap()->SetMapMode(row.mapMode);
    ApplyMapModeRow(row, GetSettings()->GetMapRenderingOptions());
    if (CGraphicalMap* map = GetGraphicalMap())
        map->ApplyMapModeColors();
    // A mode without a button leaves the earlier highlight in place.
    if (row.button != 0)
        HighlightMapModeButton(row.button);
}

void CInGameIdler::HighlightMapModeButton(int button)
{
    constexpr int kNormalFrame = 1;
    constexpr int kSelectedFrame = 2;
    // Stored before the menu bar is checked, so the number is right even while there is no bar to
    // show it.
    m_highlightedButton = button;
    if (m_menuBar == nullptr)
        return;
    for (int number = 1; number <= kMapModeButtonCount; ++number) {
        const CString name = CString("mapmode_") + CString::FromInt(number);
        if (auto* widget = dynamic_cast<CButton*>(m_menuBar->FindChild(name)))
            widget->SetFrameOverride(number == button ? kSelectedFrame : kNormalFrame);
    }
}

void CInGameIdler::ShowObjectMapMode(CReferenceObject* object)
{
    if (object == nullptr) {
        m_mapModeObject = CID();
        PopMapMode();
        return;
    }
    // The old mode is pushed before SetMapMode replaces it, and the object's ID is stored first so
    // that GetMapModeObject already answers while the mode is applied.
    PushMapMode();
    m_mapModeObject = object->GetID();
    SetMapMode(kObjectMapMode);
}

CReferenceObject* CInGameIdler::GetMapModeObject() const
{
    // The object is held by ID and looked up on each call; a default ID means that none is shown.
    return m_mapModeObject == CID() ? nullptr : LookupPersistentObject(m_mapModeObject);
}

void CInGameIdler::ShowMapMode14()
{
    SetMapMode(kMapMode14);
}

void CInGameIdler::PushMapMode()
{
    m_mapModeHistory.AddHead(m_mapMode);
}

void CInGameIdler::PopMapMode()
{
    // With nothing pushed, the present mode stays.
    if (m_mapModeHistory.IsEmpty())
        return;
    // The number is copied out before its node is removed. The last mode pushed returns first:
    // after pushing 2 and then 4, the first pop reads 4.
    const int mapMode = m_mapModeHistory.GetHead()->value;
    m_mapModeHistory.RemoveHead();
    SetMapMode(FindMapModeRow(mapMode).button != 0 ? mapMode : 0);
}

bool CInGameIdler::OnDay()
{
    constexpr int kDailyMapMode = 4;
    // Setting the mode again applies its colours anew for the new day.
    if (m_mapMode == kDailyMapMode)
        SetMapMode(kDailyMapMode);
    UpdateFogOfWar();
    RebuildConvoyArrows();
    return true;
}

bool CInGameIdler::OnMonth()
{
    ScheduleAutosave(*this);
    return true;
}

void CInGameIdler::SetAutosaveRequest(bool on)
{
    m_autosaveRequest = on;
    if (on)
        return;
    // Withdrawing the request also resets the armed and announced steps, so the next request
    // starts from the beginning.
    m_autosaveArmed = false;
    m_autosaveAnnounced = false;
}

void CInGameIdler::SetMultiplayer(bool multiplayer)
{
    // The flag is held by the game state and by this screen, and both are set together so that
    // they agree.
    GetCurrentGameState().SetMultiplayer(multiplayer);
    SetMultiplayerFlag(multiplayer);
}

bool CInGameIdler::OnPauseCommand(bool force, const CString& playerName, double hostClock)
{
    // Read before Apply so that only the change from running to paused starts the countdown;
    // another request during a pause does not restart it.
    const bool wasPaused = IsPaused();
    const bool result = m_pause.Apply(force, playerName, hostClock);
    if (!wasPaused && IsPaused())
        m_pauseCountdown.Start(GetTimeInSeconds());
    // Comes after Apply, so it sees the new pause state.
    SaveHeldGame();
    return result;
}
