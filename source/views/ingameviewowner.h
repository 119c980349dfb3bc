#pragma once

#include <memory>

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"

class CCombat;
class CCommand;
class CKovGui;
class CProvince;
class CReferenceObject;
class CSelectable;
class CUnit;
class CUpdateable;

// The country views as the in-game screen's panels, by their area.
constexpr int kDiplomacyPanel = 0;
constexpr int kProductionPanel = 1;
constexpr int kTechnologyPanel = 2;
constexpr int kPoliticsPanel = 3;
constexpr int kEspionagePanel = 4;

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

    // The country views, by the panel numbers above. Selecting the open one
    // closes it.
    virtual void SelectPanel(int index) = 0;
    virtual int GetActivePanel() const = 0;
    virtual bool IsPanelVisible(int index) const = 0;
    virtual bool IsAnyPanelOpen() const = 0;
    virtual void ShowMenuPanel() = 0;
    virtual void ToggleStatistics() = 0;
    // The ledger closes at the next frame and opens on the page next time.
    virtual void CloseStatisticsLedger(int page) = 0;
    // 0 provinces, 1 army, 2 naval, 3 air, 4 combat, 5 deploy.
    virtual void ToggleSideMenu(int index) = 0;

    // The id must index the province table.
    virtual void CentreOnProvinceId(int provinceId) = 0;
    // The session takes the command; without one it is dropped.
    virtual void PostViewCommand(CCommand* command) = 0;

    // The map selection and the camera, as the outliner's rows use them.
    virtual void ClearSelection() = 0;
    virtual void AddToSelection(CSelectable* object) = 0;
    // Null deselects every selected object.
    virtual void Deselect(CSelectable* object) = 0;
    // Deselected at the next frame when still selected; null queues every
    // object selected now.
    virtual void QueueDeselect(CSelectable* object) = 0;
    virtual void CenterOnProvince(CProvince* province) = 0;
    // Closes the open country view and the in-game menu.
    virtual void CloseCountryViewAndMenu() = 0;
    // The unit group 0 to 9 that holds the unit; -1 for none.
    virtual int GetUnitGroupIndex(const CUnit& unit) const = 0;
    // Selects the battle, which opens its combat window.
    virtual void SelectAndShowCombat(CCombat* battle) = 0;
    // The battle the combat window shows; null while none is open.
    virtual const CCombat* GetShownCombat() const = 0;
    // The province when it alone is selected on the map; else null.
    virtual CProvince* GetSelectedProvince() const { return nullptr; }
    // Hides every open side menu.
    virtual void CloseSideMenus() {}
    // The map shows where the deployment may go; null leaves that mode.
    virtual void SetDeploymentMode(CReferenceObject*) {}
    // The screen updates the object once a frame and deletes it when it is
    // finished; a screen without such objects drops it.
    virtual void AddViewUpdateable(std::unique_ptr<CUpdateable>) {}
    // The sub-units whose brigade views are open; null without such views.
    virtual CList<CID>* GetOpenBrigadeViews() { return nullptr; }
};
