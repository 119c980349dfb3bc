#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "source/common/textline.h"

class CGuiObject;
class CUnit;
class CUnitViewBaseEntry;
class TInGameViewOwner;

// The rows the single-unit panel shows of its unit below the unit's box:
// one per ancestor, the top-most first, the status row, the sub-unit box,
// the child box when the unit has children not based on a carrier, and the
// carried-units box of a fleet or air group. Stacked downwards from a point.
class CUnitCompositionRows
{
public:
    CUnitCompositionRows(TInGameViewOwner& owner, CUnit& unit);
    ~CUnitCompositionRows();
    CUnitCompositionRows(const CUnitCompositionRows&) = delete;
    CUnitCompositionRows& operator=(const CUnitCompositionRows&) = delete;

    // Every row brought up to date, then stacked from the point again, as the
    // boxes' heights follow their lists.
    void Update(int x, int top);
    // The tooltip of the row holding the widget; none for a widget of none.
    std::optional<CTextLine> GetTooltip(const CGuiObject& widget) const;

    const std::vector<std::unique_ptr<CUnitViewBaseEntry>>& GetRows() const { return m_rows; }
    // The row of the class, the first one; null for none.
    template <class TRow>
    TRow* Find() const
    {
        for (const auto& row : m_rows) {
            if (auto* found = dynamic_cast<TRow*>(row.get()))
                return found;
        }
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<CUnitViewBaseEntry>> m_rows;
};
