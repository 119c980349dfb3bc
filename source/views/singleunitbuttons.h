#pragma once

#include <memory>

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/kovdialog.h"
#include "source/game/ref.h"
#include "source/views/unitviewbaseentry.h"

class CAir;
class CCommand;
class CNavy;
class CUnit;
class CUnitAttachmentPanel;
class TUnitPanelOwner;

// Asks before the unit is disbanded ("DefaultConfirm"); goes without a
// command once the unit is gone.
class CConfirmDisband : public CKovDialog
{
public:
    CConfirmDisband(CKovIdler& idler, TUnitPanelOwner& owner, CUnit& unit);

    void OnAgree() override;
    bool IsStillValid() const override;

private:
    TUnitPanelOwner* m_owner;
    mutable CRef m_unit;
};

// The player's commands for the one selected unit ("sup_buttons_window"):
// attach or detach, a headquarters above, the prioritise, reinforce and
// upgrade flags, boarding and leaving fleets and air groups, a new unit
// split off, disbanding. Every action is a command; for another country's
// unit every action widget is disabled.
class CSingleUnitButtons : public CUnitViewBaseEntry
{
public:
    CSingleUnitButtons(TUnitPanelOwner& owner, CUnit& unit);
    ~CSingleUnitButtons() override;
    CSingleUnitButtons(const CSingleUnitButtons&) = delete;
    CSingleUnitButtons& operator=(const CSingleUnitButtons&) = delete;

    void Update() override;
    void Show() override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    // The fleet docked in the army's port, or the air group at its base in
    // the army's province, that could take it aboard; null when none.
    static CNavy* FindTransportFleet(const CUnit& unit);
    static CAir* FindTransportPlane(const CUnit& unit);

    void OnDetach();
    void OnAttach();
    void OnCreateHigher();
    void OnTogglePrioritize();
    void OnToggleUpgrade();
    void OnToggleReinforce();
    void OnLoad();
    void OnUnload();
    void OnLoadOnPlane();
    void OnUnloadFromPlane();
    void OnDisband();
    // One request at a time: the new unit is selected, opened for
    // reorganisation and attached once it exists.
    void OnNewUnit();

    CUnitAttachmentPanel* GetAttachmentPanel() const { return m_attachmentPanel.get(); }
    bool HasPendingNewUnit() const { return m_pendingNewUnit.number != 0 || m_pendingNewUnit.type != 0; }

private:
    void Bind(bool attach);
    void UpdateHierarchy(const CUnit& unit, bool players);
    void UpdateFlags(const CUnit& unit, bool players);
    void UpdateTransport(const CUnit& unit, bool players);
    void UpdateDisband(const CUnit& unit, bool players);
    bool IsNewUnitPossible(const CUnit& unit) const;
    void FollowNewUnit(CUnit& unit);
    void Post(CCommand* command);

    mutable CRef m_unit;
    std::unique_ptr<CUnitAttachmentPanel> m_attachmentPanel;
    TUnitPanelOwner* m_owner;
    CCheckBoxObserverGlue<CSingleUnitButtons> m_prioGlue;
    CCheckBoxObserverGlue<CSingleUnitButtons> m_upgradeGlue;
    CCheckBoxObserverGlue<CSingleUnitButtons> m_reinfGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_detachGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_attachGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_createHigherGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_loadGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_unloadGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_loadPlaneGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_unloadPlaneGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_disbandGlue;
    CButtonObserverGlue<CSingleUnitButtons> m_newUnitGlue;
    CID m_pendingNewUnit;
};
