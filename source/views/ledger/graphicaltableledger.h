#pragma once

#include <optional>
#include <vector>

#include "morvanelib/gui/guiobject.h"
#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/tableledgeritem.h"

class CGui;
class CGuiObject;
class CInstantTextBox;
class CLedgerTable;
class CScrollbar;
class TStatisticsLedger;

// Pixels: left, top, right, bottom.
struct CLedgerRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The point of the layout's position type of the name; none without one.
std::optional<CPoint<int>> FindLedgerPosition(const CGui& gui, const char* name);

// The box's text with its top left corner at the screen point.
void PlaceLedgerText(CInstantTextBox& text, const CGui& gui, CPoint<int> point);

// Strictly inside the rectangle moved by the offset: a point on an edge is
// outside.
bool PointInRect(int x, int y, const CLedgerRect& rect, int offsetX, int offsetY);

// The ledger's table: a row of column headings, the rows of a ledger table
// that fit in its area from the scroll position, and a scrollbar that steps
// a whole row at a time. A press on a heading sorts by that column, the
// other way round each time, and the game state remembers it for the page;
// a press on a row hands its first cell to the owner. The table model
// belongs to the owner; the text boxes, icons and scrollbar to the widget.
class CGraphicalTableLedger : public CGuiObject
{
public:
    // The rectangles are relative to the origin (the table's top left
    // corner on the screen); a heading per column, a row rectangle per
    // column of the first row. Headings and cells past the rectangles take
    // the last.
    CGraphicalTableLedger(CLedgerTable* table, CGui* gui, std::vector<CLedgerRect> headerRects,
                          std::vector<CLedgerRect> rowRects, int areaWidth, int areaHeight, int originX, int originY,
                          TStatisticsLedger* owner);
    ~CGraphicalTableLedger() override;

    // Only the widget's own flag: the manager's hovered widget stays.
    void SetHovered() override;
    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    void Update(CCursorDevice* pointer) override;
    // Releases every child widget and the scrollbar with the widget.
    void Release() override;
    void Show() override;
    void Hide() override;
    bool HitTest(float x, float y) const override;
    CString GetName() const override { return CString("GraphicalTableLedger"); }
    const char* GetKind() const override { return "tableledger"; }

    // The widgets of the rows shown from the scroll position, made anew.
    void Layout();
    void ClearRows();
    void OnScroll();

    const std::vector<CLedgerRect>& GetRowRects() const { return m_rowRects; }
    const std::vector<CLedgerRect>& GetHeaderRects() const { return m_headerRects; }
    const std::vector<CLedgerRect>& GetHeaderScreenRects() const { return m_headerScreenRects; }
    CScrollbar* GetScrollbar() const { return m_scrollbar; }
    int GetVisibleRows() const { return m_visibleRows; }
    int GetContentHeight() const { return m_contentHeight; }
    // The screen rectangle of each drawn row, with its first cell.
    const std::vector<std::pair<CLedgerRect, CTableLedgerItem>>& GetRowHits() const { return m_rowHits; }
    const std::vector<CInstantTextBox*>& GetCellTexts() const { return m_cellTexts; }
    const std::vector<CGuiObject*>& GetCellIcons() const { return m_cellIcons; }
    const std::vector<CGuiObject*>& GetHeaderIcons() const { return m_headerIcons; }
    const std::vector<CInstantTextBox*>& GetHeaderTexts() const { return m_headerTexts; }
    // The scroll position in whole rows.
    int GetFirstRow() const;
    // The table's dump with the rows drawn now.
    CString Dump() const;

private:
    void CreateScrollbar();
    void CreateHeaders();
    // Draws the row's cells at the row's height; its icons' widths move the
    // texts right.
    void LayoutRow(const std::vector<CTableLedgerItem>& row, int rowY);
    int CreateCellIcons(const CTableLedgerItem& cell, const CLedgerRect& rect, int rowY);
    void OnHeaderPressed(int column);
    void OnWheel(const CInputEvent& event);
    void ReleaseChildren(std::vector<CGuiObject*>& widgets);

    int m_layoutPending = 0;
    CLedgerTable* m_table;
    std::vector<CInstantTextBox*> m_headerTexts;
    std::vector<CGuiObject*> m_headerIcons;
    std::vector<CInstantTextBox*> m_cellTexts;
    std::vector<CGuiObject*> m_cellIcons;
    std::vector<CLedgerRect> m_headerRects;
    std::vector<CLedgerRect> m_headerScreenRects;
    std::vector<CLedgerRect> m_rowRects;
    std::vector<std::pair<CLedgerRect, CTableLedgerItem>> m_rowHits;
    int m_areaWidth;
    int m_areaHeight;
    int m_originX;
    int m_originY;
    CScrollbar* m_scrollbar = nullptr;
    int m_contentHeight = 0;
    int m_visibleRows = 0;
    TStatisticsLedger* m_owner;
    bool m_pointerOver = false;
    CScrollbarObserverGlue<CGraphicalTableLedger> m_scrollGlue;
};
