/*
 * Runs the deployment menu as two lists in one listbox: the queue, and the targets for a unit
 * chosen from it. Clicks on rows only set flags and the chosen deployment's id; Refresh then
 * clears the listbox and fills it for the current state. A queue row also puts the map into
 * deployment mode, and a target row posts the deploy command and leaves that mode. Rows refer to
 * deployments and units through references resolved at each use, as either may vanish while the
 * list is open.
 */
#include "source/views/sidemenu_deploy.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/tokens/id.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/common/nameorempty.h"
#include "source/country/country.h"
#include "source/country/deployunitcommand.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/units/deployment.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/sidemenuentries.h"
#include "source/views/widgetstate.h"

namespace
{

// The counters of deployments and targets show everything about the unit.
constexpr int kFullIntelLevel = 9;

void ShowDeploymentCounter(const CFixedWindow* window, const CUnit& unit)
{
    ShowUnitCounter(window, unit.GetCounterTypeKeyForLevel(kFullIntelLevel), unit.GetEchelonSize());
}

// The first subunit stands for the whole unit; a unit without one is no carrier wing.
bool IsCarrierWing(const CUnit& unit)
{
    const CSubUnitDefinition* first = unit.GetFirstSubUnitDefinition();
    return first != nullptr && first->IsCag();
}

// Null also when the id leads to a deployment that is not of a unit, since the cast then fails.
CUnitDeployment* FindUnitDeployment(const CID& id)
{
    return dynamic_cast<CUnitDeployment*>(LookupPersistentObject(id));
}

} // namespace

bool IsDeploymentTarget(const CUnit& unit, const CUnit& target, int mergeLimit)
{
    if (unit.IsArmy()) {
        // With a merge limit of 4, a single brigade may go under an army of 3 subunits but not
        // under one of 4. A unit with another count is judged by CanAttach, and the limit plays no
        // part.
        if (unit.GetSubUnitCount() == 1)
            return target.IsArmy() && target.GetSubUnitCount() < mergeLimit;
        return unit.CanAttach(target);
    }
    if (unit.IsAir())
        return target.IsAir() && (!IsCarrierWing(target) || IsCarrierWing(unit));
    return unit.IsNavy() && target.IsNavy();
}

CSideMenuDeploy::CSideMenuDeploy(TInGameViewOwner& owner)
    : CSideMenu(owner, CString("sidebar_deploy")), m_closeGlue(this, &CSideMenuDeploy::OnClose)
{
    // While the base constructor runs, a virtual call reaches CSideMenu's empty BindWidgets. The
    // close button is therefore bound here, once the glue exists.
    if (GetWindow() != nullptr)
        BindWidgets(*GetWindow());
}

CSideMenuDeploy::~CSideMenuDeploy()
{
    if (TButton* close = GetWindow() != nullptr ? GetWindow()->GetButton("close") : nullptr)
        close->RemoveObserver(&m_closeGlue);
}

void CSideMenuDeploy::BindWidgets(CFixedWindow& window)
{
    if (TButton* close = window.GetButton("close"))
        close->AddObserver(&m_closeGlue);
}

void CSideMenuDeploy::Show()
{
    CSideMenu::Show();
    // The menu opens on the queue, even after a Reload in the middle of choosing a target. Fill
    // empties the list itself, so no clearing is left for the next frame.
    m_selecting = false;
    m_clearPending = false;
    Fill();
}

void CSideMenuDeploy::Hide()
{
    CSideMenu::Hide();
    GetOwner().SetDeploymentMode(nullptr);
    m_clearPending = false;
}

void CSideMenuDeploy::OnClose()
{
    GetOwner().CloseSideMenus();
}

void CSideMenuDeploy::SetTitle(const char* key) const
{
    if (GetWindow() != nullptr)
        SetWindowText(*GetWindow(), "title_view_deploy", GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key));
}

void CSideMenuDeploy::Fill()
{
    // Set here because the target list changes the title; filling the queue again restores it.
    SetTitle("DEPLOY_UNITS");
    CGuiListbox* list = GetQueueList();
    if (list == nullptr)
        return;
    list->DeleteAll();
    if (const CCountry* country = GetPlayerCountryRecord()) {
        for (const auto* node = country->GetDeploymentQueue().GetHead(); node; node = node->next)
            list->AddItem(new CDeploymentEntry(GetOwner(), *this, *node->value), false);
    }
    list->Layout();
}

void CSideMenuDeploy::Select(const CDeployment* deployment)
{
    if (deployment == nullptr) {
        m_selecting = false;
        return;
    }
    // The id is kept instead of the pointer, so later frames can find out that the deployment is
    // gone.
    m_selectedDeployment = deployment->GetID();
    m_selecting = true;
    // The clearing waits for Refresh because this is called from a row's own click or from the
    // walk in UpdateRows. Deleting the rows here would destroy the row that is still running.
    m_clearPending = true;
}

void CSideMenuDeploy::OnTargetChosen()
{
    // Called from the target row's click, so here too the rows stay until the next Refresh.
    m_selecting = false;
    m_clearPending = true;
}

void CSideMenuDeploy::Refresh()
{
    CGuiListbox* list = GetQueueList();
    if (list == nullptr)
        return;
    // Comes before the choice of list: both branches take an empty list as the sign that it has to
    // be made.
    if (m_clearPending) {
        list->DeleteAll();
        m_clearPending = false;
    }
    if (m_selecting)
        RefreshTargets(*list);
    else
        RefreshQueue(*list);
}

void CSideMenuDeploy::RefreshQueue(CGuiListbox& list)
{
    const CCountry* country = GetPlayerCountryRecord();
    const int queued = country != nullptr ? country->GetDeploymentQueue().GetSize() : 0;
    // With 3 units queued and the list just cleared, 0 differs from 3 and the queue is filled. The
    // same test catches a deployment that was added or has left.
    if (list.GetRowCount() != queued)
        Fill();
    // Still no rows after the filling means that nothing waits for deployment, so the menu closes.
    if (list.GetRowCount() == 0) {
        GetOwner().CloseSideMenus();
        return;
    }
    UpdateRows(list);
}

void CSideMenuDeploy::RefreshTargets(CGuiListbox& list)
{
    if (list.GetRowCount() == 0) {
        CUnitDeployment* deployment = FindUnitDeployment(m_selectedDeployment);
        // The deployment went away between the click and this frame, so the queue is shown at
        // once.
        if (deployment == nullptr || deployment->GetUnit() == nullptr) {
            m_selecting = false;
            RefreshQueue(list);
            return;
        }
        SetTitle("DEPLOY_SEL_TARGET");
        AddTargets(list, *deployment);
        // No unit can take the deployment. The list is empty now, so the next frame fills the
        // queue again.
        if (list.GetRowCount() == 0)
            m_selecting = false;
    }
    if (FindUnitDeployment(m_selectedDeployment) == nullptr) {
        m_selecting = false;
        return;
    }
    UpdateRows(list);
}

void CSideMenuDeploy::AddTargets(CGuiListbox& list, CUnitDeployment& deployment)
{
    // The caller has checked that the deployment has a unit.
    const CUnit& unit = *deployment.GetUnit();
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    const int mergeLimit = owner->GetMergeLimit();
    for (const auto* node = owner->GetUnits().GetHead(); node; node = node->next) {
        CUnit& candidate = *node->value;
        const CProvince* location = candidate.GetLocationProvince();
        // The place is tested before the kinds of unit are compared: a candidate needs a province
        // the deployment may go to, and expeditionary units are left out.
        if (location == nullptr || !deployment.CanDeployIn(*location) || candidate.IsExpeditionary())
            continue;
        if (IsDeploymentTarget(unit, candidate, mergeLimit))
            list.AddItem(new CDeploymentTargetEntry(GetOwner(), *this, deployment, candidate), false);
    }
    list.Layout();
}

void CSideMenuDeploy::UpdateRows(const CGuiListbox& list)
{
    for (auto* node = list.GetRows().GetHead(); node; node = node->next)
        node->value->Update();
}

CDeploymentEntry::CDeploymentEntry(TInGameViewOwner& owner, CSideMenuDeploy& menu, CDeployment& deployment)
    : CButtonRow(owner.GetViewGui(), CString("deployment_entry"), "select"), m_owner(&owner), m_menu(&menu),
      m_deployment(&deployment, deployment.GetName())
{
    SetInstantText(GetWindow(), "name", deployment.GetName());
    const auto* unitDeployment = dynamic_cast<const CUnitDeployment*>(&deployment);
    if (unitDeployment != nullptr && unitDeployment->GetUnit() != nullptr) {
        ShowDeploymentCounter(GetWindow(), *unitDeployment->GetUnit());
        return;
    }
    // A deployment without a unit has nothing to show on the counter, so both of its icons are
    // hidden.
    for (const char* icon : {"counter_type", "counter_size"}) {
        if (CIcon* hidden = FindIcon(GetWindow(), icon))
            hidden->ForceHide();
    }
}

void CDeploymentEntry::Select()
{
    // The deployment may have left the queue since the row was made; the click then does nothing.
    auto* deployment = dynamic_cast<CDeployment*>(m_deployment.Resolve());
    if (deployment == nullptr)
        return;
    m_owner->SetDeploymentMode(deployment);
    // The map mode serves each kind of deployment, but only one of a unit can be placed under
    // another unit. For the others the menu keeps showing the queue.
    if (dynamic_cast<CUnitDeployment*>(deployment) != nullptr)
        m_menu->Select(deployment);
}

CDeploymentTargetEntry::CDeploymentTargetEntry(TInGameViewOwner& owner, CSideMenuDeploy& menu,
                                               CDeployment& deployment, CUnit& target)
    : CButtonRow(owner.GetViewGui(), CString("deployment_target_entry"), "select"), m_owner(&owner),
      m_menu(&menu), m_deployment(&deployment, deployment.GetName()), m_target(&target, target.GetName())
{
    SetInstantText(GetWindow(), "name", target.GetName());
    SetInstantText(GetWindow(), "location", NameOrEmpty(target.GetLocationProvince()));
    ShowDeploymentCounter(GetWindow(), target);
}

void CDeploymentTargetEntry::Update()
{
    auto* deployment = dynamic_cast<CDeployment*>(m_deployment.Resolve());
    const CUnit* target = m_target.ResolveUnit();
    if (deployment == nullptr || target == nullptr)
        return;
    const CProvince* location = target->GetLocationProvince();
    // Selecting the same deployment again only marks the list for clearing. This runs inside the
    // walk over the rows, and the next Refresh makes the list from the units' new places.
    if (location == nullptr || !deployment->CanDeployIn(*location))
        m_menu->Select(deployment);
}

void CDeploymentTargetEntry::Select()
{
    auto* deployment = dynamic_cast<CDeployment*>(m_deployment.Resolve());
    const CUnit* target = m_target.ResolveUnit();
    if (deployment != nullptr && target != nullptr) {
        // The command carries the target's location at the time of the click, not the one at which
        // the row was made.
        m_owner->PostViewCommand(new CDeployUnitCommand(GetCurrentGameState().GetPlayerCountry(), deployment->GetID(),
                                                        target->GetID(), target->GetLocation()));
        m_owner->SetDeploymentMode(nullptr);
    }
    // Also reached when the deployment or the target is gone: no command is posted, and the menu
    // still returns to the queue.
    m_menu->OnTargetChosen();
}
