#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "morvanelib/gui/observerglue.h"
#include "source/game/kovdate.h"
#include "source/game/ref.h"
#include "source/views/ordersview.h"

class CDateWidget;

// The order dialog of land units: move, support attack or strategic
// redeployment, a start date and, for a move, the arrival of the whole
// selection at once.
class CLandOrdersView : public COrdersView
{
public:
    CLandOrdersView(TOrdersViewOwner& owner, CUnit* unit, CProvince* target);
    ~CLandOrdersView() override;

    int GetKind() const override { return kLandKind; }
    bool Update() override;
    bool IsVisible() const override;

    void OnAccept();
    void OnCancel() { m_open = false; }
    // The latest hour at which a unit of the selection reaches the target;
    // "1.1.1" for an empty selection.
    CKovDate ComputeSyncDate() const;
    bool IsMoveOrderSelected() const;
    CFixedWindow* GetWindow() const { return m_window; }
    CDateWidget& GetStartDate() const { return *m_startDate; }
    COrderChoiceList& GetChoice() { return m_choice; }

    // The sync check box of the last frame of any land dialog.
    static bool syncArrival;

private:
    TOrdersViewOwner* m_owner;
    CFixedWindow* m_window;
    CRef m_unit;
    CProvince* m_target;
    bool m_open = false;
    COrderChoiceList m_choice;
    CButtonObserverGlue<CLandOrdersView> m_acceptGlue;
    CButtonObserverGlue<CLandOrdersView> m_cancelGlue;
    CFixedWindow* m_dateWindow = nullptr;
    std::unique_ptr<CDateWidget> m_startDate;
    // The sync date holds for the hour and selection it was computed for.
    mutable std::optional<CKovDate> m_syncHour;
    mutable std::vector<CUnit*> m_syncUnits;
    mutable CKovDate m_syncDate;
};

// The hour at which the unit reaches the target from where it stands, from
// the date; null when it cannot move (no speed).
std::optional<CKovDate> ComputeArrival(const CUnit& unit, const CProvince& target, const CKovDate& now);
