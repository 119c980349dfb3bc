#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "source/common/textline.h"

class CFixedWindow;
class CGuiObject;
class CReorgPanel;
class CSingleUnitPanel;
class CUnit;
class CUnitView;
class TUnitPanelOwner;

// The unit panels of the in-game screen, kept in step with the selection
// every frame: one unit box per selected unit, in selection order, stacked
// from "unitlist_start" by "unitlist_offset" while two or more are
// selected, under the heading "multi_unitpanel"; the single-unit panel for
// exactly one.
class CUnitPanels
{
public:
    explicit CUnitPanels(TUnitPanelOwner& owner);
    ~CUnitPanels();
    CUnitPanels(const CUnitPanels&) = delete;
    CUnitPanels& operator=(const CUnitPanels&) = delete;

    void Update();
    // The last box holding the widget answers, else the single-unit panel;
    // none for a widget of neither.
    std::optional<CTextLine> GetTooltip(const CGuiObject& widget) const;

    const std::vector<std::unique_ptr<CUnitView>>& GetBoxes() const { return m_boxes; }
    CSingleUnitPanel& GetSingleUnitPanel() const { return *m_single; }
    CReorgPanel& GetReorgPanel() const { return *m_reorg; }
    // The heading of two and more boxes; null when the layouts lack it.
    CFixedWindow* GetMultiPanel() const { return m_multiPanel; }
    // The unit a box, or else the single-unit panel, shows in the widget.
    CUnit* FindUnitOfWidget(const CGuiObject& widget) const;
    // For the two selected units, the first on the left; nothing unless
    // exactly two are selected.
    void OpenReorgPanel();

private:
    // True when a unit joined or left.
    bool FollowSelection();
    void UpdateReorgPanel(bool selectionChanged);
    void PlaceBoxes();
    void ShowSingleUnit();
    void ShowMultiPanel();

    TUnitPanelOwner* m_owner;
    std::vector<std::unique_ptr<CUnitView>> m_boxes;
    std::unique_ptr<CSingleUnitPanel> m_single;
    std::unique_ptr<CReorgPanel> m_reorg;
    CFixedWindow* m_multiPanel = nullptr;
};
