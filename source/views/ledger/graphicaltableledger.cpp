/*
 * Draws a scrolling, sortable table out of separate GUI widgets and turns presses and wheel
 * movement into sorts, row clicks and scroll moves. The constructor works out how many rows fit,
 * makes the scrollbar and headings, then lays out the first rows. Layout() only adds widgets, so
 * ClearRows() has to run first whenever rows are already drawn. Scrolling clears the rows at once
 * but leaves the rebuilding to the next Update(), while a heading press sorts and rebuilds
 * immediately. Mouse input counts only while m_pointerOver is set, which SetHovered() does and
 * Update() undoes.
 */
#include "source/views/ledger/graphicaltableledger.h"

#include <algorithm>
#include <optional>

#include "morvanelib/graphics/graphicalobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/guibutton.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/gui/textquad.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/platform/cursordevice.h"
#include "source/game/gamestate.h"
#include "source/views/ledger/statisticsledgerowner.h"

namespace
{

constexpr int kScrollbarWidth = 16;
constexpr int kScrollbarHeight = 480;
constexpr int kFlagRaise = 8;
constexpr int kCellTextMargin = 3;
// Parks the text of a heading without a title: the box still exists in m_headerTexts but is out of
// sight.
constexpr int kOffScreen = -10000;

CPoint<int> FindPosition(const CGui& gui, const char* name)
{
    // A missing position type falls back to a default point here, so callers can add the result
    // without a test.
    return FindLedgerPosition(gui, name).value_or(CPoint<int>{});
}

// The widget's width, for the text after it.
int WidthOf(const CGuiObject& widget)
{
    return widget.GetSize().x;
}

} // namespace

std::optional<CPoint<int>> FindLedgerPosition(const CGui& gui, const char* name)
{
    // The cast gives null both for an unknown name and for a type of another kind, so both end as
    // nullopt.
    const auto* type = dynamic_cast<const CPositionType*>(gui.FindType(CString(name)));
    if (type == nullptr)
        return std::nullopt;
    return type->GetPosition();
}

// The text quad hangs at the root, whose origin is the screen's centre.
void PlaceLedgerText(CInstantTextBox& text, const CGui& gui, CPoint<int> point)
{
    // Without graphics the screen counts as 0 by 0, and without a quad the text height is 0. On a
    // 1024 by 768 screen, point (100, 50) with text 12 high becomes (612, 422). The height is read
    // from the quad, so callers set the text and its limits first.
    const auto [width, height] = gui.GetGraphics() ? gui.GetGraphics()->GetScreenSize() : std::pair<int, int>{};
    const int textHeight = text.GetQuad() != nullptr ? text.GetQuad()->GetSize().y : 0;
    text.SetTextPosition({point.x + width / 2, point.y + height / 2 - textHeight});
}

bool PointInRect(int x, int y, const CLedgerRect& rect, int offsetX, int offsetY)
{
    return rect.left + offsetX < x && x < rect.right + offsetX && rect.top + offsetY < y && y < rect.bottom + offsetY;
}

CGraphicalTableLedger::CGraphicalTableLedger(CLedgerTable* table, CGui* gui, std::vector<CLedgerRect> headerRects,
                                             std::vector<CLedgerRect> rowRects, int areaWidth, int areaHeight,
                                             int originX, int originY, TStatisticsLedger* owner)
    : CGuiObject(CString("GraphicalTableLedger"), gui), m_table(table), m_headerRects(std::move(headerRects)),
      m_rowRects(std::move(rowRects)), m_areaWidth(areaWidth), m_areaHeight(areaHeight), m_originX(originX),
      m_originY(originY), m_owner(owner), m_scrollGlue(this, &CGraphicalTableLedger::OnScroll)
{
    // The first rectangle's height stands for every row. With rows 20 high, an area of 300, a
    // heading of 30 and 40 rows, 15 rows are visible and the content is 830 high.
    const int rowHeight = m_rowRects.empty() ? 0 : m_rowRects.front().bottom - m_rowRects.front().top;
    const int headerHeight = m_headerRects.empty() ? 0 : m_headerRects.front().bottom - m_headerRects.front().top;
    m_contentHeight = rowHeight * static_cast<int>(m_table->GetRows().size()) + headerHeight;
    // The test also guards the division when there are no row rectangles.
    m_visibleRows = rowHeight > 0 ? m_areaHeight / rowHeight : 0;
    // The order matters: the scrollbar's range needs m_visibleRows, and Layout() asks the
    // scrollbar for the first row.
    CreateScrollbar();
    CreateHeaders();
    Layout();
    if (CGraphics* graphics = gui->GetGraphics())
        graphics->RegisterHitTestLink(this);
    gui->AddObject(this);
    if (m_owner != nullptr)
        m_owner->RaiseControls();
}

CGraphicalTableLedger::~CGraphicalTableLedger()
{
    // Pairs with the registration in the constructor, so the graphics object keeps no link to a
    // destroyed widget.
    if (CGraphics* graphics = GetGui()->GetGraphics())
        graphics->UnregisterHitTestLink(this);
}

void CGraphicalTableLedger::CreateScrollbar()
{
    CGui& gui = *GetGui();
    m_scrollbar = gui.CreateScrollbar(CString("standardlistbox_slider"));
    // The table works without a scrollbar: GetFirstRow() then stays at 0 and the wheel does
    // nothing.
    if (m_scrollbar == nullptr)
        return;
    m_scrollbar->SetValue(0.0f, true);
    m_scrollbar->SetSize(kScrollbarWidth, kScrollbarHeight);
    const CPoint<int> offset = FindPosition(gui, "ledger_scrollbar_offset");
    const int screenWidth = gui.GetGraphics() ? gui.GetGraphics()->GetScreenSize().first : 0;
    m_scrollbar->SetPosition(screenWidth / 2 + offset.x, m_originY + offset.y);
    m_scrollbar->Show();
    // The span is the number of rows that don't fit. 40 rows with 15 visible give 25, so
    // SetRange() gets 0, 25000 and 1000. When all rows fit, the span is held at 1 to keep the
    // range from being empty, and the bar is hidden, which also makes OnWheel() ignore the wheel.
    int span = static_cast<int>(m_table->GetRows().size()) - m_visibleRows;
    if (span < 1) {
        span = 1;
        m_scrollbar->Hide();
    }
    m_scrollbar->SetRange(CScrollRange(0, span * 1000, 1000));
    // Attached last, so that setting the value and range above can't reach OnScroll() during
    // construction.
    m_scrollbar->AddObserver(&m_scrollGlue);
}

void CGraphicalTableLedger::CreateHeaders()
{
    CGui& gui = *GetGui();
    const std::vector<CLedgerColumn>& columns = m_table->GetColumns();
    // Needed before the loop, where size() - 1 on an empty vector would wrap round to a huge
    // index.
    if (m_headerRects.empty())
        return;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const CLedgerRect& rect = m_headerRects[std::min(column, m_headerRects.size() - 1)];
        int iconWidth = 0;
        if (columns[column].hasIcon) {
            if (CIcon* icon = gui.CreateIcon(columns[column].icon, nullptr)) {
                icon->Show();
                icon->SetPositionXY(m_originX + rect.left, m_originY + rect.top);
                // The name joins the table's title and the icon's name in upper case: "Army" and
                // "sort_str" give "ARMYSORT_STR".
                CString name = m_table->GetTitle() + columns[column].icon;
                name.ToUpper();
                icon->SetName(name);
                m_headerIcons.push_back(icon);
                iconWidth = WidthOf(*icon);
            }
        }
        CInstantTextBox* text = gui.CreateInstantTextBox(CString("TableHeaderText"));
        // Skipping here also skips the screen rectangle below, so m_headerScreenRects and
        // m_headerTexts keep the same length and order.
        if (text == nullptr)
            continue;
        text->SetText(columns[column].title);
        text->SetMaxWidth(rect.right - rect.left);
        text->SetMaxHeight(rect.bottom - rect.top);
        if (columns[column].title.IsEmpty())
            PlaceLedgerText(*text, gui, {kOffScreen, kOffScreen});
        else
            PlaceLedgerText(*text, gui, {m_originX + rect.left + iconWidth, m_originY + rect.top});
        text->AttachTextToRoot();
        m_headerScreenRects.push_back(
            {rect.left + m_originX, rect.top + m_originY, rect.right + m_originX, rect.bottom + m_originY});
        m_headerTexts.push_back(text);
    }
}

int CGraphicalTableLedger::GetFirstRow() const
{
    // Rounds to the nearest row: 2.4 gives 2 and 2.6 gives 3.
    return m_scrollbar != nullptr ? static_cast<int>(m_scrollbar->GetValue() + 0.5f) : 0;
}

void CGraphicalTableLedger::Layout()
{
    if (m_rowRects.empty())
        return;
    const CLedgerTable::CRowView& rows = m_table->GetRows();
    const CLedgerRect& first = m_rowRects.front();
    const int rowHeight = first.bottom - first.top;
    int rowY = first.top;
    // The start is capped at the row count, so a scroll position past the end draws nothing
    // instead of indexing outside the rows.
    for (std::size_t index = std::min<std::size_t>(GetFirstRow(), rows.size()); index < rows.size(); ++index) {
        LayoutRow(rows[index], rowY);
        // Tested after drawing, so a row that crosses the area's bottom is still drawn and is the
        // last. With a first row from 30 to 50 and an area of 300, the row at 290 ends at 310 and
        // stops the loop.
        if (rowY - first.top + first.bottom > m_areaHeight)
            break;
        rowY += rowHeight;
    }
}

void CGraphicalTableLedger::LayoutRow(const std::vector<CTableLedgerItem>& row, int rowY)
{
    CGui& gui = *GetGui();
    const int rowHeight = m_rowRects.front().bottom - m_rowRects.front().top;
    for (std::size_t column = 0; column < row.size(); ++column) {
        const CTableLedgerItem& cell = row[column];
        const CLedgerRect& rect = m_rowRects[std::min(column, m_rowRects.size() - 1)];
        const int iconWidth = CreateCellIcons(cell, rect, rowY);
        // Added once per row and before the text box can fail, so m_rowHits has one entry for each
        // drawn row that has cells; Dump() relies on that count. The rectangle is already in
        // screen coordinates, unlike m_headerRects.
        if (column == 0)
            m_rowHits.push_back({{m_originX + m_rowRects.front().left, m_originY + rowY,
                                  m_originX + m_rowRects.back().left, m_originY + rowY + rowHeight},
                                 cell});
        CInstantTextBox* text = gui.CreateInstantTextBox(CString("TableItemText"));
        if (text == nullptr)
            continue;
        text->SetMaxWidth(rect.right - rect.left - kCellTextMargin);
        text->SetText(cell.GetText());
        PlaceLedgerText(*text, gui, {m_originX + iconWidth + rect.left, m_originY + rowY});
        text->AttachTextToRoot();
        // Rows laid out while the table is hidden are left for Show() to reveal.
        if (IsVisible())
            text->Show();
        m_cellTexts.push_back(text);
    }
}

// Returns how far the cell's text must move right, 0 without icons. The flag and the keyed widget
// start at the same left edge, so the later width replaces the earlier one: a flag of 20 and a
// keyed icon of 32 give 32, not 52.
int CGraphicalTableLedger::CreateCellIcons(const CTableLedgerItem& cell, const CLedgerRect& rect, int rowY)
{
    CGui& gui = *GetGui();
    int iconWidth = 0;
    // An index of -1 marks a cell without a country.
    if (cell.GetCountry() != -1) {
        if (CIcon* flag = gui.CreateIcon(CString("ledger_nation_flag"), nullptr)) {
            flag->Show();
            flag->SetName(CString("ledger_flags"));
            if (CGraphicalObject* picture = flag->GetGraphicalObject())
                picture->SetCountry(cell.GetCountry());
            m_cellIcons.push_back(flag);
            flag->SetPositionXY(m_originX + rect.left, m_originY + rowY - kFlagRaise);
            iconWidth = WidthOf(*flag);
        }
    }
    if (!cell.GetKey().IsEmpty()) {
        // Both results are cast to TButton so that the conditional has one type and the code below
        // serves buttons and icons alike.
        TButton* keyed = cell.IsButton() ? static_cast<TButton*>(gui.CreateButton(cell.GetKey()))
                                         : static_cast<TButton*>(gui.CreateIcon(cell.GetKey(), nullptr));
        if (keyed != nullptr) {
            keyed->Show();
            keyed->SetPosition(static_cast<short>(m_originX + rect.left), static_cast<short>(m_originY + rowY));
            iconWidth = WidthOf(*keyed);
            m_cellIcons.push_back(keyed);
        }
    }
    return iconWidth;
}

void CGraphicalTableLedger::ClearRows()
{
    for (CInstantTextBox* text : m_cellTexts) {
        text->Hide();
        // The test keeps a box that is already released from being released twice.
        if (!text->IsReleased())
            text->Release();
    }
    m_cellTexts.clear();
    for (CGuiObject* icon : m_cellIcons)
        icon->Hide();
    ReleaseChildren(m_cellIcons);
    // The hit rectangles go with the widgets, so a press can't pick a row that is no longer drawn.
    m_rowHits.clear();
}

void CGraphicalTableLedger::ReleaseChildren(std::vector<CGuiObject*>& widgets)
{
    for (CGuiObject* widget : widgets) {
        if (!widget->IsReleased())
            widget->Release();
    }
    widgets.clear();
}

void CGraphicalTableLedger::OnScroll()
{
    // Several scroll notifications before the next Update() cost only one rebuild. Until then no
    // rows are drawn and row presses find nothing.
    ClearRows();
    m_layoutPending = 1;
}

void CGraphicalTableLedger::SetHovered()
{
    // Lasts only until the next Update(), so it has to be set again after each one for mouse input
    // to count.
    m_pointerOver = true;
}

bool CGraphicalTableLedger::HitTest(float x, float y) const
{
    // Points on the edges count as inside here, unlike in PointInRect().
    return x >= static_cast<float>(m_originX) && x <= static_cast<float>(m_originX + m_areaWidth) &&
           y >= static_cast<float>(m_originY) && y <= static_cast<float>(m_originY + m_areaHeight);
}

void CGraphicalTableLedger::HandleInput(CInputEvent& event, CCursorDevice* pointer)
{
    if (event.m_kind == CInputEvent::KIND_KEYBOARD || !m_pointerOver)
        return;
    if (event.m_kind == CInputEvent::KIND_PRESSED && event.m_button == CInputEvent::BUTTON_LEFT) {
        int x = 0;
        int y = 0;
        if (pointer != nullptr)
            pointer->GetPosition(x, y);
        // Headings are tested before rows, so a heading wins where the two overlap. A left press
        // that hits neither is left unhandled.
        for (std::size_t column = 0; column < m_headerRects.size(); ++column) {
            if (PointInRect(x, y, m_headerRects[column], m_originX, m_originY)) {
                OnHeaderPressed(static_cast<int>(column));
                event.SetHandled();
                return;
            }
        }
        for (const auto& [rect, cell] : m_rowHits) {
            if (PointInRect(x, y, rect, 0, 0)) {
                if (m_owner != nullptr)
                    m_owner->OnRowClicked(cell);
                event.SetHandled();
                return;
            }
        }
        return;
    }
    if (event.m_button == CInputEvent::BUTTON_WHEEL) {
        OnWheel(event);
        // Marked as handled even when OnWheel() has nothing to scroll.
        event.SetHandled();
    }
}

void CGraphicalTableLedger::OnHeaderPressed(int column)
{
    const CString key = m_table->GetColumnKey(column);
    // The direction flips from the table's current one whichever column was sorted before: after
    // an ascending sort by one column, a press on another sorts that one descending.
    m_table->Sort(key, !m_table->IsAscending());
    if (m_owner != nullptr)
        GetCurrentGameState().SetLedgerSlot(m_owner->GetPage(), key, m_table->IsAscending());
    // Layout() appends to the row vectors, so without the clearing the old rows would stay under
    // the new ones. The scroll position is kept.
    ClearRows();
    Layout();
    Show();
}

void CGraphicalTableLedger::OnWheel(const CInputEvent& event)
{
    if (m_scrollbar == nullptr || !m_scrollbar->IsVisible())
        return;
    // Without a device the delta is 0 and the position stays put. A positive delta moves towards
    // the first row: value 5, step 1 and delta 2 give 3.
    const float notches = static_cast<float>(event.m_device != nullptr ? event.m_device->GetWheelDelta() : 0);
    const float wanted = m_scrollbar->GetValue() - m_scrollbar->GetStep() * notches;
    // The clamp stops a fast wheel at the first or last position.
    m_scrollbar->SetValue(std::clamp(wanted, m_scrollbar->GetMinValue(), m_scrollbar->GetMaxValue()), true);
}

void CGraphicalTableLedger::Update(CCursorDevice*)
{
    m_pointerOver = false;
    if (m_layoutPending <= 0)
        return;
    // Show() follows because the new widgets must be attached and brought back to their place in
    // the drawing order.
    Layout();
    Show();
    m_layoutPending = 0;
}

void CGraphicalTableLedger::Release()
{
    ClearRows();
    ReleaseChildren(m_headerIcons);
    if (m_scrollbar != nullptr) {
        // Detached before the release, since the observer is a member of this widget and must not
        // be called once the widget is gone.
        m_scrollbar->RemoveObserver(&m_scrollGlue);
        if (!m_scrollbar->IsReleased())
            m_scrollbar->Release();
        m_scrollbar = nullptr;
    }
    for (CInstantTextBox* text : m_headerTexts) {
        if (!text->IsReleased())
            text->Release();
    }
    m_headerTexts.clear();
    // The base class comes last, after the children have been released through members that are
    // still valid.
    CGuiObject::Release();
}

void CGraphicalTableLedger::Show()
{
    SetVisibleFlag(true);
    for (CInstantTextBox* text : m_headerTexts) {
        text->Show();
        text->AttachTextToRoot();
    }
    for (CInstantTextBox* text : m_cellTexts) {
        text->Show();
        text->AttachTextToRoot();
    }
    // The order of the raises sets what lies on top: cell icons, then heading icons, then the
    // scrollbar, and the owner's controls above them.
    for (CGuiObject* icon : m_cellIcons) {
        icon->Show();
        icon->BringToFront();
    }
    for (CGuiObject* icon : m_headerIcons) {
        icon->Show();
        icon->BringToFront();
    }
    // Only raised, not shown, because CreateScrollbar() may have hidden it on purpose.
    if (m_scrollbar != nullptr)
        m_scrollbar->BringToFront();
    if (m_owner != nullptr)
        m_owner->RaiseControls();
}

void CGraphicalTableLedger::Hide()
{
    // The row widgets are kept, so a later Show() brings the same rows back without a new layout.
    SetVisibleFlag(false);
    for (CInstantTextBox* text : m_headerTexts)
        text->Hide();
    for (CInstantTextBox* text : m_cellTexts)
        text->Hide();
    for (CGuiObject* icon : m_cellIcons)
        icon->Hide();
}

CString CGraphicalTableLedger::Dump() const
{
    // Between a scroll and the next Update() the row count passed here is 0.
    return m_table->Dump(GetFirstRow(), static_cast<int>(m_rowHits.size()));
}
