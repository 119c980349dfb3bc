/*
 * Builds the rows for one unit in a fixed order and stacks them. The order of m_rows is the order
 * on screen, and each update places every row at the sum of the heights above it, so a list that
 * grew pushes the rows below it down.
 */
#include "source/views/unitcompositionrows.h"

#include <vector>

#include "source/units/unit.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/unitlistwindows.h"
#include "source/views/unitstatusentry.h"

CUnitCompositionRows::CUnitCompositionRows(TInGameViewOwner& owner, CUnit& unit)
{
    std::vector<CUnit*> ancestors;
    // The walk goes upwards from the parent; inserting at the front turns it round.
    for (CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent())
        ancestors.insert(ancestors.begin(), above);
    for (CUnit* ancestor : ancestors)
        m_rows.push_back(std::make_unique<CParentUnitEntry>(owner, *ancestor));
    m_rows.push_back(std::make_unique<CUnitStatusEntry>(owner, unit));
    m_rows.push_back(std::make_unique<CWindowForSubUnitsEntry>(owner, unit));
    if (unit.CountBasedAirChildren() != 0)
        m_rows.push_back(std::make_unique<CWindowForChildUnitsEntry>(owner, unit));
    if (unit.IsNavy() || unit.IsAir())
        m_rows.push_back(std::make_unique<CWindowForLoadedUnitsEntry>(owner, unit));
}

CUnitCompositionRows::~CUnitCompositionRows() = default;

void CUnitCompositionRows::Update(int x, int top)
{
    int y = top;
    for (const auto& row : m_rows) {
        // Before GetSize, as updating a box can refill its list and change its height.
        row->Update();
        row->SetPosition({static_cast<short>(x), static_cast<short>(y)});
        if (!row->IsShown())
            row->Show();
        y += row->GetSize().y;
    }
}

std::optional<CTextLine> CUnitCompositionRows::GetTooltip(const CGuiObject& widget) const
{
    for (const auto& row : m_rows) {
        if (row->IsShown() && row->IsPointInside(&widget))
            return row->GetTooltip(&widget);
    }
    return std::nullopt;
}
