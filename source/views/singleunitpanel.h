#pragma once

#include <optional>

#include "morvanelib/gui/guilistbox.h"
#include "source/common/textline.h"
#include "source/game/ref.h"

class CFixedWindow;
class CGuiObject;
class CUnit;
class CUnitView;
class TUnitPanelOwner;

// The panel of the one selected unit ("single_unitpanel"): a list of rows
// about it, made again when its chain of command deepens or shallows, its
// battles change or the AI takes it or gives it back.
class CSingleUnitPanel
{
public:
    explicit CSingleUnitPanel(TUnitPanelOwner& owner);
    ~CSingleUnitPanel();
    CSingleUnitPanel(const CSingleUnitPanel&) = delete;
    CSingleUnitPanel& operator=(const CSingleUnitPanel&) = delete;

    // A row sets it when the whole list must be made again.
    void RequestRebuild() { m_rebuildRequested = true; }
    bool IsRebuildRequested() const { return m_rebuildRequested; }
    // Null closes the panel.
    void SetUnit(CUnit* unit);
    // The list made again for the unit and shown.
    void Refresh();
    // Each frame while one unit is selected: the rows refreshed, then the
    // list made again when needed.
    void Update();
    void Rebuild();
    // Hidden and emptied, which commits an edited name.
    void Close();

    bool IsVisible() const;
    // Null once the unit is gone.
    CUnit* GetUnit() const { return m_unit.ResolveUnit(); }
    CUnitView* GetUnitBox() const;
    CFixedWindow* GetWindow() const { return m_window; }
    CGuiListbox* GetList() const;
    // The first row of the class; null for none.
    template <class TRow>
    TRow* FindRow() const;
    // For a widget of the panel's rows; nothing for one outside the panel,
    // which the screen's other tooltips answer.
    std::optional<CTextLine> GetTooltip(const CGuiObject& widget) const;

private:
    struct CCounts
    {
        int ancestors = 0;
        int battles = 0;
        bool aiControlled = false;
        bool operator==(const CCounts& other) const
        {
            return ancestors == other.ancestors && battles == other.battles && aiControlled == other.aiControlled;
        }
    };
    static CCounts Count(const CUnit& unit);

    void DeleteRows();
    void AddAIRows(CGuiListbox& list, CUnit& unit);
    void AddBattleRows(CGuiListbox& list, CUnit& unit);
    // The chain of command above the unit, top-most first.
    void AddParentRows(CGuiListbox& list, CUnit& unit);
    // The unit's status, after its own box.
    void AddStatusRow(CGuiListbox& list, CUnit& unit);
    // The sub-units, child units and carried units, after the command
    // buttons and before the battles.
    void AddCompositionRows(CGuiListbox& list, CUnit& unit);
    // The rows' heights with the list's margin; the boxes of sub-units,
    // children and cargo grow and shrink with their lists.
    static int MeasureRows(const CGuiListbox& list);
    void FitListToRows(CGuiListbox& list) const;

    bool m_rebuildRequested = false;
    TUnitPanelOwner* m_owner;
    CFixedWindow* m_window = nullptr;
    mutable CRef m_unit;
    CCounts m_counts;
};

template <class TRow>
TRow* CSingleUnitPanel::FindRow() const
{
    const CGuiListbox* list = GetList();
    for (const auto* node = list != nullptr ? list->GetRows().GetHead() : nullptr; node; node = node->next) {
        if (auto* row = dynamic_cast<TRow*>(node->value))
            return row;
    }
    return nullptr;
}
