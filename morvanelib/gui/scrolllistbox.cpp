/*
 * Keeps a column of rows in step with a scrollbar and decides at each layout which rows are placed
 * and shown. Adding rows or changing the size first renews the row count and the scrollbar's
 * range, and the layout then turns the scrollbar's value into a first row or a pixel offset,
 * depending on the mode. The scrollbar reports back through an observer that runs the layout
 * again, so the wheel and ScrollToEnd only have to set its value. The list of hidden rows holds
 * plain pointers into the base class's rows and must lose a row before that row is deleted.
 */
#include "morvanelib/gui/scrolllistbox.h"

#include <algorithm>
#include <cstdint>

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/listboxtype.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"

namespace
{
// One row is 1000 per mille, a scrollbar value of 1.0, which is why the value cast to int can
// serve as a row index.
constexpr int kRowStep = 1000;
// In per mille like the row step: 0 to 1000 in steps of 10 gives 101 allowed values.
constexpr int kSmoothEnd = 1000;
constexpr int kSmoothStep = 10;

// Works on its own copy, so the caller's placement keeps its spacing. Both layouts stack rows by
// height alone, with no gap between them.
CListboxPlacement WithoutSpacing(CListboxPlacement placement)
{
    placement.spacing = 0;
    return placement;
}
} // namespace

CScrollListbox::CScrollListbox(CGraphics* graphics, CGui* gui, const CListboxPlacement& placement,
                               const CString& scrollbarType, const CListBoxType* type)
    : CSimpleListbox<CStandardlistboxItem>(graphics, gui, WithoutSpacing(placement), type),
      m_scrollbarGlue(this, &CScrollListbox::OnScrollbarMoved), m_type(type)
{
    if (!scrollbarType.IsEmpty() && gui)
        CreateScrollbar(scrollbarType);
    if (!type || type->IsNotAlwaysTransparent())
        Frame().Register(this);
    // The base class was given the bare placement; this call adds the orientation's offset and
    // records the oriented position.
    SetPosition(placement.position);
}

CScrollListbox::~CScrollListbox() = default;

void CScrollListbox::CreateScrollbar(const CString& typeName)
{
    m_scrollbar = GetGui()->CreateScrollbar(typeName);
    if (!m_scrollbar)
        return;
    const CPoint<short> size = GetStoredSize();
    m_scrollbar->Show();
    m_scrollbar->SetSize(-1, size.y);
    const CPoint<int> offset = m_type ? *m_type->GetOffset() : CPoint<int>{};
    m_scrollbar->SetPosition(size.x + offset.x, offset.y);
    // The observer is in place before the value and range are set, so a notification from either
    // may already run Layout, which must therefore cope with a listbox that has no rows.
    m_scrollbar->AddObserver(&m_scrollbarGlue);
    m_scrollbar->Hide();
    m_scrollbar->AttachTo(GetFrame());
    m_scrollbar->SetValue(0.0f, true);
    // A maximum of 0 is below one row step, so HasVisibleScrollbarRange stays false until
    // PrepareForRow widens the range.
    m_scrollbar->SetRange(CScrollRange(0, 0, kRowStep));
}

void CScrollListbox::AddItem(CRow* row, bool relayout)
{
    // The count goes up before PrepareForRow, which works out the excess from it while the row is
    // not yet in the list. A null row is not counted but still reaches the base class.
    if (row)
    {
        ++m_itemCount;
        PrepareForRow(*row);
    }
    CSimpleListbox::AddItem(row, relayout);
}

void CScrollListbox::AddItemFirst(CRow* row, bool relayout)
{
    if (row)
        ++m_itemCount;
    CSimpleListbox::AddItemFirst(row, relayout);
}

void CScrollListbox::InsertItemBefore(CRow* row, CPosition position)
{
    if (row)
        ++m_itemCount;
    CSimpleListbox::InsertItemBefore(row, position);
}

void CScrollListbox::InsertItemAfter(CRow* row, CPosition position)
{
    if (row)
    {
        ++m_itemCount;
        PrepareForRow(*row);
    }
    CSimpleListbox::InsertItemAfter(row, position);
}

// A row handed back is no longer listed as hidden: its owner may delete it.
void CScrollListbox::RemoveItem(CRow* row, bool relayout)
{
    // Membership is tested while the row is still in the list, so a row that does not belong here
    // leaves the count alone.
    if (GetRows().Contains(row))
        --m_itemCount;
    m_hiddenRows.RemoveEvery(row);
    CSimpleListbox::RemoveItem(row, relayout);
}

void CScrollListbox::RemoveAll()
{
    m_itemCount = 0;
    m_hiddenRows.RemoveAll();
    CSimpleListbox::RemoveAll();
}

void CScrollListbox::DeleteAll()
{
    m_itemCount = 0;
    // The hidden list points at the same rows, so it is emptied before they are deleted.
    m_hiddenRows.RemoveAll();
    CSimpleListbox::DeleteAll();
}

// A row of no height counts as fitting: every row stays in view.
void CScrollListbox::PrepareForRow(const CRow& row)
{
    if (m_smooth)
    {
        if (m_maxRows != kNoMaximum && GetRowCount() > m_maxRows)
            DropOldestRow();
        return;
    }
    const int height = row.GetSize().y;
    // With a height of 100 and rows of 30, 3 rows fit; 10 items leave an excess of 7, so the range
    // ends at 7000 and the value runs from 0 to 7, the last one putting rows 7 to 9 in view.
    m_visibleRows = height > 0 ? GetStoredSize().y / height : m_itemCount;
    const int excess = std::max(0, m_itemCount - m_visibleRows);
    if (m_scrollbar)
        m_scrollbar->SetRange(CScrollRange(0, excess * kRowStep, kRowStep));
}

// The listbox owns its rows, so the dropped one is deleted.
void CScrollListbox::DropOldestRow()
{
    // SetSize hands the head row to PrepareForRow, so the row passed there may be the one deleted
    // here and must not be touched after the drop.
    CRow* oldest = GetRows().GetHeadData();
    // Going through this class's RemoveItem takes the row out of the count and the hidden list
    // before it is deleted.
    RemoveItem(oldest, true);
    delete oldest;
}

void CScrollListbox::SetPosition(CPoint<short> position)
{
    // The argument is relative to the orientation's corner. Passing GetOrientedPosition back in
    // would add the offset a second time.
    const CPoint<int> offset = GetOrientationOffset(GetOrientation(), GetReference().x, GetReference().y);
    m_orientedPosition = {static_cast<std::int16_t>(position.x + offset.x),
                          static_cast<std::int16_t>(position.y + offset.y)};
    CSimpleListbox::SetPosition(m_orientedPosition);
}

bool CScrollListbox::HasVisibleScrollbarRange() const
{
    return m_scrollbar && m_scrollbar->GetRange().max >= kRowStep;
}

void CScrollListbox::Show()
{
    // The flag has to be set before Layout runs, since both layouts show rows only while the
    // listbox is visible.
    SetVisibleFlag(true);
    ShowBackground();
    for (auto* node = m_hiddenRows.GetHead(); node; node = node->next)
        node->value->Hide();
    if (m_scrollbar)
    {
        // Layout below decides again from the current rows, except that it returns early when
        // there are none.
        const bool shown = m_smooth ? m_hiddenRows.IsEmpty() && !m_autoHide : HasVisibleScrollbarRange();
        if (shown)
            m_scrollbar->Show();
    }
    Frame().Show();
    Layout();
}

void CScrollListbox::Hide()
{
    CSimpleListbox::Hide();
    if (m_scrollbar)
        m_scrollbar->Hide();
}

void CScrollListbox::Layout()
{
    if (m_smooth)
        LayoutSmooth();
    else
        LayoutRowStepped();
}

void CScrollListbox::LayoutRowStepped()
{
    if (GetRows().IsEmpty())
        return;
    if (m_scrollbar)
    {
        m_scrollbar->AttachTo(GetFrame());
        if (!HasVisibleScrollbarRange())
            m_scrollbar->Hide();
        else if (IsVisible())
            m_scrollbar->Show();
    }
    // A hidden scrollbar counts as scrolled to the top, whatever value it still holds.
    const int first = m_scrollbar && m_scrollbar->IsVisible() ? static_cast<int>(m_scrollbar->GetValue()) : 0;
    const short rowHeight = GetRows().GetHeadData()->GetSize().y;
    if (IsVisible())
    {
        int index = 0;
        auto y = static_cast<std::int16_t>(GetBorder());
        ForEachRow([&](CRow& row) {
            // With first at 2 and 3 visible rows, rows 2, 3 and 4 are shown. The position advances
            // only for shown rows, so row 2 lands at the border.
            if (index >= first && index < first + m_visibleRows)
            {
                row.SetPosition({GetBorder(), y});
                y = static_cast<std::int16_t>(y + rowHeight);
                row.Show();
            }
            else
                row.Hide();
            ++index;
        });
    }
    HangUnderFrame();
}

// Rows above the scrolled-to pixel and below the window are listed as
// hidden; a row crossing the bottom edge is placed but hidden. Nothing is
// shown while the listbox is hidden.
void CScrollListbox::LayoutSmooth()
{
    if (m_scrollbar)
        m_scrollbar->AttachTo(GetFrame());
    m_hiddenRows.RemoveAll();
    if (GetRows().IsEmpty())
        return;
    int total = 0;
    // The full height must be known before the scrollbar's share can be turned into pixels, hence
    // a pass of its own.
    ForEachRow([&](CRow& row) { total += row.GetSize().y; });
    const float share = m_scrollbar ? m_scrollbar->GetValue() : 0.0f;
    const int height = GetStoredSize().y;
    const int border = GetBorder();
    const int window = height - 2 * border;
    auto y = static_cast<std::int16_t>(border);
    const auto place = [&](CRow& row) {
        row.SetPosition({static_cast<short>(border), y});
        y = static_cast<std::int16_t>(y + row.GetSize().y);
        if (IsVisible())
            row.Show();
    };
    // For a border of 0 or more, height - border is no less than the window, so in the other
    // branch total - window is positive.
    if (total <= height - border)
    {
        if (m_autoHide && m_scrollbar)
            m_scrollbar->Hide();
        ForEachRow(place);
    }
    else
    {
        if (m_scrollbar && IsVisible())
            m_scrollbar->Show();
        // With a height of 100, a border of 5 and ten rows of 20, the window is 90 and the
        // overflow 110, so a share of 0.5 scrolls 55 pixels past.
        const float scrolled = static_cast<float>(total - window) * share;
        int top = 0;
        int filled = 0;
        ForEachRow([&](CRow& row) {
            const int rowHeight = row.GetSize().y;
            // In that example the rows at 0, 20 and 40 start above 55 and are hidden, those at 60
            // to 140 are placed, and the one after starts at 160, past 145.
            if (static_cast<float>(top) < scrolled || static_cast<float>(top) >= scrolled + static_cast<float>(window))
            {
                // Below the window the top stops advancing, so each later row fails the same test
                // and is hidden as well.
                if (static_cast<float>(top) < scrolled)
                    top += rowHeight;
                row.Hide();
                m_hiddenRows.AddTail(&row);
                return;
            }
            place(row);
            top += rowHeight;
            filled += rowHeight;
            // place has just shown the row, so this must come after it. In the example the fifth
            // placed row brings the sum to 100, over 90, and is hidden without being listed.
            if (filled > window)
                row.Hide();
        });
    }
    HangUnderFrame();
}

void CScrollListbox::HangUnderFrame()
{
    HangRows();
    if (m_scrollbar)
        m_scrollbar->AttachTo(GetFrame());
}

void CScrollListbox::ScrollToEnd()
{
    // The range's maximum is in per mille, so it goes in through the per mille setter and not
    // through SetValue.
    if (m_scrollbar)
        m_scrollbar->SetValuePerMille(m_scrollbar->GetRange().max, true);
}

void CScrollListbox::UpdateRows()
{
    ForEachRow([](CRow& row) { row.Update(); });
}

void CScrollListbox::HandleInput(CInputEvent& event, CCursorDevice*)
{
    if (event.m_kind == CInputEvent::KIND_KEYBOARD || event.m_button != CInputEvent::BUTTON_WHEEL || !m_scrollbar)
        return;
    event.SetHandled();
    if (GetCount() == 0 || !IsHovered())
        return;
    const float delta = -1.0f * static_cast<float>(event.m_device ? event.m_device->GetWheelDelta() : 0);
    const float value = m_scrollbar->GetValue();
    // In smooth mode the delta is divided by the row count, so a delta of 1 over 20 rows moves the
    // share by 0.05; row-stepped it moves one scrollbar step. The empty listbox has already
    // returned, so the count is not zero.
    const float wanted =
        m_smooth ? value + delta / static_cast<float>(GetCount()) : value + m_scrollbar->GetStep() * delta;
    m_scrollbar->SetValue(std::clamp(wanted, m_scrollbar->GetMinValue(), m_scrollbar->GetMaxValue()), true);
}

void CScrollListbox::Release()
{
    CSimpleListbox::Release();
    if (m_scrollbar)
        m_scrollbar->Release();
}

void CScrollListbox::BringToFront()
{
    CSimpleListbox::BringToFront();
    if (m_scrollbar)
        m_scrollbar->BringToFront();
}

void CScrollListbox::SendToBack()
{
    CSimpleListbox::SendToBack();
    if (m_scrollbar)
        m_scrollbar->SendToBack();
}

void CScrollListbox::EnableSmoothScrolling()
{
    m_smooth = true;
    if (!m_scrollbar)
        return;
    // The mode is switched first, so a layout set off by these calls already reads the value as a
    // share. The value goes to 0 before the range shrinks, as a row index such as 7 would lie
    // outside 0 to 1.
    m_scrollbar->SetValue(0.0f, true);
    m_scrollbar->SetRange(CScrollRange(0, kSmoothEnd, kSmoothStep));
}

// The scrollbar shows while rows overflow, as the layout decides.
void CScrollListbox::SetSize(CPoint<short> size)
{
    Frame().SetSize(size);
    // The size is stored before PrepareForRow and Layout, which both read it back to work out how
    // many rows fit.
    StoreSize(size);
    if (m_scrollbar)
        m_scrollbar->SetSize(-1, size.y);
    m_itemCount = GetCount();
    if (!GetRows().IsEmpty())
        PrepareForRow(*GetRows().GetHeadData());
    Layout();
    Frame().SetSize(size);
}

CPoint<short> CScrollListbox::GetContentSize() const
{
    if (GetRows().IsEmpty())
        return {};
    int height = 0;
    ForEachRow([&](CRow& row) { height += GetSpacing() + row.GetSize().y; });
    return {GetRows().GetHeadData()->GetSize().x, static_cast<short>(height)};
}
