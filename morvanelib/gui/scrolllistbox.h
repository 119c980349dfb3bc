#pragma once

#include "morvanelib/gui/observerglue.h"
#include "morvanelib/gui/simplelistbox.h"
#include "morvanelib/gui/standardlistboxitem.h"

class CListBoxType;
class CScrollbar;

// A listbox with a scrollbar beside its rows that chooses which rows are in
// view. Row-stepped (from construction): the scrollbar's value is the first
// row in view, all rows as high as the first. Smooth (for the rest of its
// life once enabled): the value, 0 to 1, is the share of the overflow in
// pixels scrolled past; rows may differ in height, and a maximum row count
// makes a rolling log that deletes its oldest row. Spacing is always 0.
class CScrollListbox : public CSimpleListbox<CStandardlistboxItem>
{
public:
    using CRow = CStandardlistboxItem;
    static constexpr int kNoMaximum = -1;

    // Without a scrollbar type name the listbox never scrolls; without a
    // type the scrollbar sits right beside the rows.
    CScrollListbox(CGraphics* graphics, CGui* gui, const CListboxPlacement& placement, const CString& scrollbarType,
                   const CListBoxType* type);
    ~CScrollListbox() override;

    void AddItem(CRow* row, bool relayout) override;
    void AddItemFirst(CRow* row, bool relayout) override;
    void InsertItemBefore(CRow* row, CPosition position) override;
    void InsertItemAfter(CRow* row, CPosition position) override;
    void RemoveItem(CRow* row, bool relayout) override;
    void RemoveAll() override;
    void DeleteAll() override;
    // Takes the orientation's corner of the screen into the position.
    void SetPosition(CPoint<short> position) override;
    void Show() override;
    void Hide() override;
    void Layout() override;
    void SetMaxRows(int count) override { m_maxRows = count; }
    // The scrollbar to its end, laid out again.
    void ScrollToEnd() override;
    virtual void UpdateRows();

    // The wheel moves the scrollbar: toward the user to later rows.
    void HandleInput(CInputEvent& event, CCursorDevice* pointer) override;
    bool HitTest(float x, float y) const override { return Frame().Covers(x, y); }
    void Release() override;
    void BringToFront() override;
    void SendToBack() override;

    // Smooth mode, scrolled to the top (the value runs 0 to 1 in hundredths).
    void EnableSmoothScrolling();
    void ScrollToTop() { EnableSmoothScrolling(); }
    bool IsSmooth() const { return m_smooth; }
    void SetSize(CPoint<short> size);
    // The first row's width and the height of all rows; (0, 0) without rows.
    CPoint<short> GetContentSize() const;
    CScrollbar* GetScrollbar() const { return m_scrollbar; }
    // The rows the last smooth layout left out of view.
    const CList<CRow*>& GetHiddenRows() const { return m_hiddenRows; }
    int GetItemCount() const { return m_itemCount; }
    int GetVisibleRows() const { return m_visibleRows; }
    CPoint<short> GetOrientedPosition() const { return m_orientedPosition; }

private:
    void CreateScrollbar(const CString& typeName);
    // The scrollbar range of a row-stepped listbox for the row's height, or
    // the rolling log's drop of its oldest row.
    void PrepareForRow(const CRow& row);
    void DropOldestRow();
    void LayoutRowStepped();
    void LayoutSmooth();
    // Rows and scrollbar under the frame again, the scrollbar newest.
    void HangUnderFrame();
    bool HasVisibleScrollbarRange() const;
    void OnScrollbarMoved() { Layout(); }

    CScrollbar* m_scrollbar = nullptr;
    CScrollbarObserverGlue<CScrollListbox> m_scrollbarGlue;
    CList<CRow*> m_hiddenRows;
    bool m_autoHide = true;
    CPoint<short> m_orientedPosition;
    bool m_smooth = false;
    const CListBoxType* m_type;
    int m_itemCount = 0;
    int m_visibleRows = 0;
    int m_maxRows = kNoMaximum;
};
