#pragma once

#include <memory>
#include <vector>

#include "morvanelib/gui/choice.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/metaservergame.h"
#include "source/frontend/lobbyrows.h"
#include "source/frontend/loginhandler.h"

class CFixedWindow;
class CGuiListbox;
class CKovGui;
class CMetaserverInterface;
class CSession;

// A listed game: the row owns its copy of the game.
class CGameSelectionOption : public CCheckedLobbyRow
{
public:
    CGameSelectionOption(CGui* gui, std::unique_ptr<CMetaserverGame> game);

    const CMetaserverGame& GetGame() const { return *m_game; }

private:
    std::unique_ptr<CMetaserverGame> m_game;
};

// The games open for joining, the selected game's creator and creation time,
// and the join of the selected game. Registered under its fixed id.
class CGameList : public CGameHandlerInterface, public CChoiceObserver<CStandardlistboxItem>
{
public:
    CGameList(CMetaserverInterface& screen, CSession* session, CKovGui& gui, const CMetaserverLoginInfo& login,
              bool test);
    ~CGameList() override;

    void ShowGames();
    void HideGames();
    void RefreshGames();
    void JoinSelectedGame();

    // Only new and public saved games are listed, in the order received.
    void OnGameList(const std::vector<CMetaserverGame*>& games) override;
    void OnChoiceChanged(TChoice<CStandardlistboxItem>* choice) override;

    CGuiListbox* GetGameList() const { return m_games; }
    CFixedWindow* GetInfoWindow() const { return m_infoWindow; }

private:
    void SetInfo(const CString& creator, const CString& date);

    CMetaserverInterface& m_screen;
    CSession* m_session;
    CKovGui& m_gui;
    const CMetaserverLoginInfo& m_login;
    bool m_test;
    CFixedWindow* m_window = nullptr;
    CFixedWindow* m_infoWindow = nullptr;
    CGuiListbox* m_games = nullptr;
    CButtonObserverGlue<CGameList> m_refreshGlue;
    CButtonObserverGlue<CGameList> m_joinGlue;
};
