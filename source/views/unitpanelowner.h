#pragma once

#include <vector>

class CCommand;
class CCountryTag;
class CKovGui;
class CKovIdler;
class CProvince;
class CSelectable;
class TInGameViewOwner;
class CUnit;

// What the unit boxes and the leader assignment panel ask of the in-game
// screen: its GUI, its session, its map selection and the
// player's country. The in-game idler answers it; tests record it.
class TUnitPanelOwner
{
public:
    virtual ~TUnitPanelOwner() = default;

    virtual CKovGui* GetViewGui() const = 0;
    // The session takes the command; without one it is dropped.
    virtual void PostViewCommand(CCommand* command) = 0;
    virtual int GetSelectionCount() const = 0;
    // The objects selected now, in order.
    virtual std::vector<CSelectable*> GetSelectedObjects() const = 0;
    // Deselected at the next frame when still selected.
    virtual void QueueDeselect(CSelectable* object) = 0;
    // The country this machine plays.
    virtual const CCountryTag& GetPlayerTag() const = 0;
    // The screen as the panel's rows ask it to select, centre and open
    // brigade views; null where there is none.
    virtual TInGameViewOwner* GetInGameViewOwner() const { return nullptr; }
    // Added to the selection when it may be.
    virtual void SelectObject(CSelectable* object) = 0;
    virtual void CentreOnProvince(CProvince* province) = 0;
    // The map marks the plans of the automated units of the unit's country
    // when it is the player's, the unit's own apart; null clears the marks.
    virtual void ShowUnitObjectives(const CUnit* unit) = 0;
    // The idler that owns popups; null where none can be shown.
    virtual CKovIdler* GetDialogOwner() const = 0;
    // Opens the reorganisation window while exactly two units are selected.
    virtual void OpenReorgPanel() = 0;
    // The unit panel is closed and opened again at the next frame.
    virtual void RequestPanelRebuild() = 0;
    // While a battle window is open the single-unit panel stands still.
    virtual bool IsBattleWindowOpen() const { return false; }
};
