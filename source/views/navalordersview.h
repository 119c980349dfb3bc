#pragma once

#include "morvanelib/gui/observerglue.h"
#include "source/game/kovdate.h"
#include "source/game/ref.h"
#include "source/views/ordersview.h"
#include "source/views/ordersviewparts.h"

// The order dialog of fleets: the naval orders and the escorts of the local
// player's convoys at the target, with a stance and a priority.
class CNavalOrdersView : public COrdersView
{
public:
    CNavalOrdersView(TOrdersViewOwner& owner, CUnit* fleet, CProvince* target);
    ~CNavalOrdersView() override;

    int GetKind() const override { return kNavalKind; }
    bool Update() override;
    bool IsVisible() const override;
    bool OwnsWidget(const CGuiObject* widget) const override;
    CTextLine GetTooltip(const CGuiObject* widget) const override;

    void OnAccept();
    void OnCancel() { m_open = false; }
    CFixedWindow* GetWindow() const { return m_window; }
    COrderChoiceList& GetChoice() { return m_choice; }
    CStanceAndPriority& GetStanceAndPriority() { return m_steps; }

private:
    void AddOwnConvoyEscorts(CUnit* fleet);
    void ChooseDefault(CUnit& fleet);
    // The offered orders of the naval family take the stance and priority.
    void GiveStepsToOrders();
    CTextLine GetRowTooltip(const CString& tag) const;

    TOrdersViewOwner* m_owner;
    // Resolving refreshes the cached pointer.
    mutable CRef m_unit;
    CProvince* m_target;
    bool m_open = false;
    CKovDate m_openDate;
    CFixedWindow* m_window;
    COrderChoiceList m_choice;
    CButtonObserverGlue<CNavalOrdersView> m_acceptGlue;
    CButtonObserverGlue<CNavalOrdersView> m_cancelGlue;
    CStanceAndPriority m_steps;
};
