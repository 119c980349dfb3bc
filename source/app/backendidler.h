#pragma once

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/app/kovidler.h"
#include "source/frontend/screenreplay.h"
#include "source/map/mapcamera.h"

class CCameraView;
class CCountryTag;
class CFaction;
class CKovApplication;
class CKovGraphics;
class TTimer;

// The factions by their victory value, highest first; equal values keep
// the order given.
std::vector<CFaction*> RankFactions(std::vector<CFaction*> factions);
// Only a lead above half the map's points counts as won.
bool HasFactionWon(CFixedPoint progressPercent);
// The victory march when the player's faction leads, else the lament; none
// at a master volume of 0.
CString ChooseEndMusic(const CFaction* playerFaction, const CFaction& leader, float masterVolume);

// The screen after a game: the player's country, the factions ranked with
// their members and the leader's victory mark, and the music that fits.
// "Exit" resets the world to the scenario and returns to the main menu.
class CBackEndIdler : public CKovIdler
{
public:
    explicit CBackEndIdler(CKovApplication& application);
    ~CBackEndIdler() override;

    void Enter() override;
    void Update() override;
    void SetContext(CCursorDevice* pointer, CKeyboardDevice* keyboard) override;
    void QueueInputEvent(const CInputEvent& event) override { m_pendingInput.AddTail(event); }
    CKovGui* GetGui() const override;
    CGraphicalMap* GetGraphicalMap() const override;
    const CMapCamera* GetCamera() const override { return &m_mapCamera; }
    const CCountryTag* GetPlayerCountry() const override;

    void OnExit();
    CFixedWindow* GetWindow() const { return m_window; }
    // The rest of the ended game's replay script, played on this screen.
    void SetReplay(std::unique_ptr<CReplayScript> replay) { m_replay.Set(std::move(replay)); }

private:
    void CreateCamera();
    void ShowPlayer();
    void ShowFactions();
    void AddFactionRow(const CFaction& faction);
    void Render();
    std::string DumpWidgets() const;

    CKovApplication& m_application;
    CKovGraphics* m_graphics;
    std::unique_ptr<TTimer> m_timer;
    CFixedWindow* m_window = nullptr;
    CCursorDevice* m_pointer = nullptr;
    CKeyboardDevice* m_keyboard = nullptr;
    CInputEventList m_pendingInput;
    CCameraView* m_camera = nullptr;
    CMapCamera m_mapCamera;
    CButtonObserverGlue<CBackEndIdler> m_exitGlue;
    CScreenReplay m_replay;
};
