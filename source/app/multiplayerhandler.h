#pragma once

#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "source/country/countrytag.h"
#include "source/game/player.h"

class CFixedWindow;
class CInGameIdler;
class CSession;

// The running game's answer to a lost host or lost players: the window
// "player_lost_window" with continue, save and "AI". The host alone takes
// the lost players out, frees their countries and tells the chat; every
// machine would otherwise post the same commands once more.
class CMultiplayerHandler : public CSessionInfoObserver
{
public:
    explicit CMultiplayerHandler(CInGameIdler& idler);
    ~CMultiplayerHandler() override;
    CMultiplayerHandler(const CMultiplayerHandler&) = delete;
    CMultiplayerHandler& operator=(const CMultiplayerHandler&) = delete;

    void OnSessionEvent(int event) override;
    // The players of the machines, those the game knows, handled as lost.
    void OnPlayersLost(const CList<int>& machines);
    void OnServerLost();

    void OnContinueButton();
    void OnSaveButton();
    // Every country lost so far goes to the AI.
    void OnAIButton();

    CFixedWindow* GetWindow() const { return m_window; }
    const std::vector<CCountryTag>& GetLostCountries() const { return m_lostCountries; }
    // The names of the players of the last loss, joined by ", ".
    const CString& GetLostNames() const { return m_lostNames; }

private:
    void SetTexts(const char* title, const CString& description);
    void Show(bool canContinue);
    void PostPauseRequest();

    CInGameIdler& m_idler;
    CSession* m_session;
    CFixedWindow* m_window = nullptr;
    CButtonObserverGlue<CMultiplayerHandler> m_continueGlue;
    CButtonObserverGlue<CMultiplayerHandler> m_saveGlue;
    CButtonObserverGlue<CMultiplayerHandler> m_aiGlue;
    std::vector<CCountryTag> m_lostCountries;
    CString m_lostNames;
};
