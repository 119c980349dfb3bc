// The in-game idler's unit groups on the number keys.
#include "source/app/ingameidler.h"

#include "morvanelib/platform/keyboard.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/app/selectedunits.h"
#include "source/units/unit.h"

// Stores the selected units under a number key with Ctrl and selects them again without it. Groups
// hold ids, not pointers, so a unit that can no longer be looked up is skipped on recall.
int CInGameIdler::GetUnitGroupIndex(const CUnit& unit) const
{
    return m_unitGroups.FindGroup(unit.GetID());
}

void CInGameIdler::OnUnitGroupKey(int group)
{
    const CList<CUnit*> selected = SelectedUnits(m_selection);
    if (m_keyboard != nullptr && m_keyboard->IsControlDown()) {
        std::vector<CID> ids;
        for (const auto* node = selected.GetHead(); node != nullptr; node = node->next)
            ids.push_back(node->value->GetID());
        m_unitGroups.Store(group, ids);
        return;
    }
    // Pressing the last recalled digit again, with units still selected, moves the camera instead
    // of selecting anew.
    if (group == m_lastRecalledGroup && !selected.IsEmpty()) {
        // Armies, navies and air units alike; a province first stays put.
        if (const auto* unit = dynamic_cast<const CUnit*>(m_selection.GetFirst()))
            CenterOnProvince(unit->GetLocationProvince());
        return;
    }
    // Emptied first, so that CanAdd judges the members against each other and not the old
    // selection.
    StartNewSelection();
    for (const CID& id : m_unitGroups.Get(group)) {
        auto* object = dynamic_cast<CSelectable*>(LookupPersistentObject(id));
        if (object != nullptr && m_selection.CanAdd(object))
            m_selection.Add(object);
    }
    m_lastRecalledGroup = group;
}

void CInGameIdler::StartNewSelection()
{
    CloseSideMenus();
    CloseOrdersView();
    ClearSelection();
    if (IsAnyPanelOpen())
        SelectPanel(m_activePanel);
}
