#pragma once

class CCommand;
class CKovGui;
class CSelectable;

// What the top bar, the country views and the go-to box ask of the in-game
// screen that owns them: its GUI, its panels and side menus, its pause and
// speed controls and its camera. The in-game idler answers it.
class TInGameViewOwner
{
public:
    virtual ~TInGameViewOwner() = default;

    // The GUI that makes the views' windows and rows.
    virtual CKovGui* GetViewGui() const = 0;

    virtual bool IsPaused() const = 0;
    virtual void TogglePause() = 0;
    // Whether this machine may change the game speed.
    virtual bool HasSpeedControl() const = 0;
    virtual void OnSpeedUp() = 0;
    virtual void OnSpeedDown() = 0;

    // The country views: 0 diplomacy, 1 production, 2 technology, 3
    // politics, 4 espionage. Selecting the open one closes it.
    virtual void SelectPanel(int index) = 0;
    virtual int GetActivePanel() const = 0;
    virtual bool IsPanelVisible(int index) const = 0;
    virtual bool IsAnyPanelOpen() const = 0;
    virtual void ShowMenuPanel() = 0;
    virtual void ToggleStatistics() = 0;
    // 0 provinces, 1 army, 2 naval, 3 air, 4 combat, 5 deploy.
    virtual void ToggleSideMenu(int index) = 0;

    // The map selection: emptied, or one more object added.
    virtual void ClearSelection() = 0;
    virtual void AddToSelection(CSelectable* object) = 0;
    // The id must index the province table.
    virtual void CentreOnProvinceId(int provinceId) = 0;
    // The session takes the command; without one it is dropped.
    virtual void PostViewCommand(CCommand* command) = 0;
};
