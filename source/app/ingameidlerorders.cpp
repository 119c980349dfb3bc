/*
 * Opens and closes the orders view, works out which selected units may be given orders, and
 * colours the map for an air order's range. The mission picked in an air view is kept in
 * m_orderSelection when that view closes and handed to the next air view, so the choice outlives
 * the window.
 */
#include "morvanelib/net/command.h"
#include "morvanelib/net/session.h"
#include "source/app/ingameidler.h"
#include "source/game/commandauthority.h"
#include "source/render/graphicalmap.h"
#include "source/render/provincemanager.h"
#include "source/units/unit.h"
#include "source/views/airordersview.h"

void CInGameIdler::OpenOrdersView(std::unique_ptr<COrdersView> view)
{
    // Closing first stores the old air view's choice, so the SelectMission call below already
    // passes the latest one.
    CloseOrdersView();
    m_ordersView = std::move(view);
    if (auto* air = dynamic_cast<CAirOrdersView*>(m_ordersView.get()))
        air->SelectMission(m_orderSelection);
}

void CInGameIdler::CloseOrdersView()
{
    if (!m_ordersView)
        return;
    if (m_ordersView->GetKind() == COrdersView::kAirKind)
        m_orderSelection = m_ordersView->GetOrderSelection();
    m_ordersView.reset();
}

// Units of countries this machine does not lead would have their orders
// refused everywhere: they are left out.
std::vector<CUnit*> CInGameIdler::GetSelectedOrderUnits() const
{
    const CSession* session = GetSession();
    // Without a session the sender counts as host with machine id 0.
    const CCommandSender self{session != nullptr ? session->GetMachineId() : 0, session == nullptr || session->IsHost()};
    std::vector<CUnit*> units;
    for (CSelectable* object : m_selection.GetObjects()) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && ControlsCountry(self, unit->GetOwner()))
            units.push_back(unit);
    }
    return units;
}

void CInGameIdler::ShowAirOrderRange(const CUnit& unit, const CAirOrder& mission)
{
    CGraphicalMap* map = GetGraphicalMap();
    if (map == nullptr)
        return;
    // The colours are filled before the map mode is applied.
    map->GetProvinceManager().FillAirOrderRangeColors(unit, mission);
    map->ApplyMapModeColors();
}
