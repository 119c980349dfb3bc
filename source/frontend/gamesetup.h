#pragma once

#include <memory>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/point.h"
#include "morvanelib/core/string.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lua/reloadableinterface.h"
#include "morvanelib/net/largefile.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "source/country/countrytag.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/setupoption.h"
#include "source/game/kovdate.h"
#include "source/game/player.h"
#include "source/game/savetransfer.h"

class CButton;
class CChatBuffer;
class CChatLine;
class CCheckBox;
class CCommand;
class CGuiListbox;
class CHumanItem;
class CKovGui;
class CMetaserverCommand;
class CSession;
class CWar;
class TTimer;

// The screen on which a game is prepared (view 3 of the front end): a start
// date or a saved game, a nation, the difficulty and the areas the computer
// runs, the chat. It reaches the game only by commands; the commands reach
// it on every machine through the ids it registers under.
class CGameSetup : public CFrontEndView,
                   public CSessionInfoObserver,
                   public CLobbyInterface,
                   public CLargefileHandlerInterface,
                   public CReloadableInterface
{
public:
    static constexpr int kAreaCount = 7;
    // The area that stands for the military control level.
    static constexpr int kMilitaryArea = 5;
    static constexpr int kChatLineLimit = 100;

    // Both may be null: the screen then shows nothing and still hears the
    // commands.
    CGameSetup(CFrontEnd* frontEnd, CFixedWindow* window);
    ~CGameSetup() override;

    // The view.
    void Activate() override;
    void Show() override;
    void Hide() override;
    void Update() override;
    void OnProvinceClicked(CProvince* province) override;
    CTextLine GetTooltip(CGuiObject* widget) override;
    void OnBookmarkSelected(const CBookmark& bookmark) override;
    CString GetTitle() const override;
    void OnBookmarkCleared() override;
    void Reset() override;
    void SelectFirstBookmark();
    bool Reload() override { return ReloadLayout(); }
    bool ReloadLayout();

    // What the commands tell every machine.
    // The online lobby's launch notice.
    void OnGameLaunched() override { StartGame(); }
    virtual void OnPlayerConnected(const CPlayer& player);
    virtual void OnPlayerDisconnected(const CPlayer& player);
    // The player took a country.
    virtual void OnPlayerCountryChanged(const CPlayer& player);
    // Back to the scenario's start, the chosen save set aside; clear also
    // drops the players.
    virtual void OnGameReset(bool clearPlayers);
    virtual void OnGamePlayOptionsChanged();

    // The session's and the transfers' reports.
    void OnSessionEvent(int event) override;
    void OnProgress(int machineId, float progress, bool done) override;
    void OnTransferRefused(int machineId) override;
    void OnTransferStarted(CLargeFileTransfer* transfer) override;
    CSession* GetSession() override;

    // The lists.
    void ShowNewGameTab();
    void ShowSavedGamesTab();
    void OnSaveGameChecked(CCheckBox* box);
    // The chosen save to the joined players; with none to send to, it is
    // loaded at the next frame.
    void SendSaveGameToClients();
    bool IsTransferPending() const { return m_transferPending; }
    // The nation shields of the chosen bookmark and the capital of one.
    void OnShortcutShieldClicked(CButton* shield);
    // Asks every machine to give the nation to this machine's player.
    void ChooseNation(const CCountryTag& tag);
    void AddChatLogLine(CChatLine* line);
    void AddChatLogText(const CString& text);

    // The start of the game.
    void OnPlayClicked();
    // A new seed and the start, without options: the lobby's launch.
    void StartGame();
    void LaunchGame();
    void OnBackClicked();
    // A saved game is on its way, every player has a nation and every
    // nation owns a province.
    bool AllPlayersReady() const;

    // The players and the chat.
    void OnKickClicked(CButton* button);
    void OnBanClicked(CButton* button);
    void KickPlayer(const CPlayer& player);
    void BanPlayer(const CPlayer& player);
    void OnSinglePlayerShieldClicked();
    void OnChatEntered();
    void ResetToInitialSession();
    bool IsConnected() const { return m_connected; }

    // The options.
    void BindOptionButtons();
    void LoadOptionsFromPlayer();
    void OnDifficultyPrevious();
    void OnDifficultyNext();
    void OnAreaNext(CButton* button);
    void OnAreaPrevious(CButton* button);
    void ApplyOptions();
    void UpdateYearLabel();

    const CSetupOption& GetDifficulty() const { return m_difficulty; }
    const std::vector<CSetupOptionArea>& GetAreas() const { return m_areas; }
    const CPlayer& GetLocalPlayer() const { return m_localPlayer; }
    const CList<CButton*>& GetShortcutButtons() const { return m_shortcutButtons; }
    const CList<CCountryTag>& GetShortcutTags() const { return m_shortcutTags; }
    CFixedWindow* GetOptionWindow() const { return m_optionWindow; }
    const CString& GetChosenSaveName() const { return m_chosenSaveName; }
    CChatBuffer* GetChatBuffer() const { return m_chatBuffer.get(); }

private:
    void BindScreenWindow();
    void UnbindScreenWindow();
    void CreateOptionWindow();
    void ReleaseOptionWindow();
    void ShowChatEdit();
    void ShowChecksum();
    void RefreshNationPanel();
    void ShowNation(CFixedWindow& panel, const CCountryTag& tag);
    void ClearShortcuts();
    void AddShortcut(const CCountryTag& tag, CPoint<int> place);
    void ReportOptionChanged(const CSetupOption& option);
    void ApplyArea(int area);
    void Post(CCommand* command) const;
    void OnConnected();
    void UpdatePlayButton();
    void KeepLobbyAlive();
    void RestartKeepAliveTimer();
    // The application's online-lobby session, or null.
    CSession* GetLobbySession() const;
    // The lobby's key of the game: its creator.
    CString GetLobbyGameKey() const;
    void PostToLobby(std::unique_ptr<CMetaserverCommand> message) const;
    void PostLobbyJoin(bool join) const;
    void OnServerLost();
    void OnPlayersLost();
    void OnKicked();
    void RemovePlayer(const CPlayer& player, const char* messageKey);
    void ShowPlayerCount();
    void RemoveSessionObserver();
    CHumanItem* FindRowOfButton(CButton* button, const char* name) const;
    CGuiListbox* GetPlayerList() const;
    // Once every player has the chosen save, the host loads it too.
    void LoadSaveOnceSent();
    void LoadChosenSave();
    // A joined machine's side: the host's save taken, checked and loaded.
    void ReceiveSave();
    void LoadReceivedSave(CLargeFileTransfer& transfer);
    // Tells every machine that this one will not take the save, which is
    // then no longer awaited here.
    void RefuseSave(CLargeFileTransfer& transfer);
    // A player refused the chosen save: the game cannot start as it is.
    bool HasRefusedSave() const;
    // The options and the map follow a loaded save; false, reported, when
    // it did not load.
    bool TakeLoadedSave(bool loaded);
    void ShowMapColours() const;
    void SendSaveTo(CHumanItem& row);
    void RunTransferStep(CLargeFileTransfer& transfer);
    void ReportTransferError(CLargeFileTransfer& transfer);
    // The application and the front end take a new offline session of that
    // name; the one before is disconnected first.
    void ReplaceSession(const CString& offlineName);
    CGuiListbox* FindList(const char* window, const char* name) const;
    CKovGui* GetGui() const;

    CButtonObserverGlue<CGameSetup> m_backGlue;
    CButtonObserverGlue<CGameSetup> m_playGlue;
    CButtonObserverGlue<CGameSetup> m_kickGlue;
    CButtonObserverGlue<CGameSetup> m_banGlue;
    CButtonObserverGlue<CGameSetup> m_singlePlayerShieldGlue;
    CTextBufferObserverGlue<CGameSetup> m_chatEntryGlue;
    CButtonObserverGlue<CGameSetup> m_shortcutGlue;
    CChatMessageObserverGlue<CGameSetup> m_chatGlue;
    CButtonObserverGlue<CGameSetup> m_newGameTabGlue;
    CButtonObserverGlue<CGameSetup> m_savedGameTabGlue;
    CCheckBoxObserverGlue<CGameSetup> m_saveCheckGlue;
    CButtonObserverGlue<CGameSetup> m_difficultyPreviousGlue;
    CButtonObserverGlue<CGameSetup> m_difficultyNextGlue;
    CButtonObserverGlue<CGameSetup> m_areaNextGlue;
    CButtonObserverGlue<CGameSetup> m_areaPreviousGlue;
    std::unique_ptr<CChatBuffer> m_chatBuffer;
    CPlayer m_localPlayer;
    CKovDate m_shownDate;
    CKovDate m_earliestDate;
    CKovDate m_latestDate;
    CList<CButton*> m_shortcutButtons;
    CList<CCountryTag> m_shortcutTags;
    CList<const CWar*> m_wars;
    bool m_nationPanelDirty = false;
    CString m_chosenSaveName;
    bool m_transferPending = false;
    bool m_saveLoaded = true;
    // The chosen save's, or on a joined machine the local file's of the
    // announced name.
    CSaveFingerprint m_saveFingerprint;
    std::unique_ptr<CByteBuffer> m_saveData;
    std::unique_ptr<CByteBuffer> m_compressedSave;
    std::unique_ptr<CLargeFileTransfer> m_receivingTransfer;
    CString m_title;
    CFixedWindow* m_optionWindow = nullptr;
    CSetupOption m_difficulty;
    std::vector<CSetupOptionArea> m_areas;
    CCountryTag m_shownNation;
    bool m_connected = false;
    // The session this screen observes, while it does.
    CSession* m_observedSession = nullptr;
    std::unique_ptr<TTimer> m_keepAliveTimer;
    double m_lastKeepAlive = 0.0;
};

// The screen registered under its id, or null when it does not exist.
CGameSetup* FindGameSetup();

