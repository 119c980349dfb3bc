#pragma once

#include <memory>
#include <optional>

#include "source/common/textline.h"

class CGuiObject;
class CUnit;
class CUnitView;
class TUnitPanelOwner;

// The panel of the one selected unit. For now it lists only the unit's own
// box, whose name may be edited there; its rows come later.
class CSingleUnitPanel
{
public:
    explicit CSingleUnitPanel(TUnitPanelOwner& owner);
    ~CSingleUnitPanel();
    CSingleUnitPanel(const CSingleUnitPanel&) = delete;
    CSingleUnitPanel& operator=(const CSingleUnitPanel&) = delete;

    // A row sets it when the whole list must be made again.
    void RequestRebuild() { m_rebuildRequested = true; }
    // Null closes the panel.
    void SetUnit(CUnit* unit);
    // The list made again for the unit.
    void Refresh();
    // Each frame while one unit is selected.
    void Update();
    // The list goes, which commits an edited name.
    void Close();

    bool IsVisible() const;
    CUnit* GetUnit() const { return m_unit; }
    CUnitView* GetUnitBox() const { return m_box.get(); }
    // For a widget of the panel's rows.
    std::optional<CTextLine> GetTooltip(const CGuiObject& widget) const;

private:
    bool m_rebuildRequested = false;
    TUnitPanelOwner* m_owner;
    CUnit* m_unit = nullptr;
    std::unique_ptr<CUnitView> m_box;
};
