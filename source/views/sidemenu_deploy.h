#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/tokens/cid.h"
#include "source/game/ref.h"
#include "source/views/buttonrow.h"
#include "source/views/sidemenu.h"

class CDeployment;
class CSideMenuDeploy;
class CUnit;
class CUnitDeployment;

// The player's deployment queue; a unit chosen from it is then offered the
// player's units under which it may be placed, and the choice posts its
// deployment.
class CSideMenuDeploy : public CSideMenu
{
public:
    explicit CSideMenuDeploy(TInGameViewOwner& owner);
    ~CSideMenuDeploy() override;
    CSideMenuDeploy(const CSideMenuDeploy&) = delete;
    CSideMenuDeploy& operator=(const CSideMenuDeploy&) = delete;

    void Show() override;
    // Leaves the deployment map mode.
    void Hide() override;
    void Refresh() override;
    void Fill();
    // With a deployment the target list is made at the next frame; null
    // returns to the queue.
    void Select(const CDeployment* deployment);
    // The target list is dropped at the next frame, after a target was
    // chosen, so that no second command goes for the same deployment.
    void OnTargetChosen();
    void OnClose();
    bool IsSelecting() const { return m_selecting; }
    CGuiListbox* GetQueueList() const { return GetList("deployment_queue"); }

protected:
    void BindWidgets(CFixedWindow& window) override;

private:
    void RefreshQueue(CGuiListbox& list);
    void RefreshTargets(CGuiListbox& list);
    void AddTargets(CGuiListbox& list, CUnitDeployment& deployment);
    void SetTitle(const char* key) const;
    static void UpdateRows(const CGuiListbox& list);

    CButtonObserverGlue<CSideMenuDeploy> m_closeGlue;
    bool m_selecting = false;
    CID m_selectedDeployment;
    bool m_clearPending = false;
};

// Whether the unit may be placed under the target, by the unit's kind: a
// single brigade under an army below the merge limit, a larger army where
// it may attach, an air group under an air group whose first wing is no
// carrier wing unless its own is, a fleet under a fleet.
bool IsDeploymentTarget(const CUnit& unit, const CUnit& target, int mergeLimit);

// One item of the deployment queue: its click shows where it may go.
class CDeploymentEntry : public CButtonRow
{
public:
    CDeploymentEntry(TInGameViewOwner& owner, CSideMenuDeploy& menu, CDeployment& deployment);
    void Select() override;

private:
    TInGameViewOwner* m_owner;
    CSideMenuDeploy* m_menu;
    CRef m_deployment;
};

// A unit under which the chosen deployment may be placed.
class CDeploymentTargetEntry : public CButtonRow
{
public:
    CDeploymentTargetEntry(TInGameViewOwner& owner, CSideMenuDeploy& menu, CDeployment& deployment, CUnit& target);
    void Select() override;
    // A target that has moved where the deployment may not go has the list
    // made anew.
    void Update() override;

private:
    TInGameViewOwner* m_owner;
    CSideMenuDeploy* m_menu;
    CRef m_deployment;
    CRef m_target;
};
