/*
 * Runs the right-click menu's window, from collecting rows to hiding it after a choice. The
 * expected order is Clear, the Add methods, Finish, then PlaceAt, because Finish appends the close
 * row that PlaceAt counts in the menu's height. Update then polls the rows for a choice. A missing
 * window or list turns the methods into no-ops.
 */
#include "source/views/rightclickmenu.h"

#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/gui/guitype.h"
#include "morvanelib/gui/standardlistboxitem.h"
#include "source/app/kovgui.h"
#include "source/views/rightclickitems.h"

namespace
{

const char* const kMenuWindow = "rightClickMenu";
const char* const kSpacerRow = "empty_right_click_entry";

} // namespace

CRightClickMenu::CRightClickMenu(CKovGui& gui) : m_gui(gui)
{
    if (gui.FindType(kMenuWindow) == nullptr)
        return;
    m_window = gui.CreateWindow(kMenuWindow);
    if (m_window != nullptr)
        m_window->Hide();
}

CRightClickMenu::~CRightClickMenu()
{
    if (m_window == nullptr)
        return;
    m_window->Hide();
    m_window->ReleaseWindow();
}

CGuiListbox* CRightClickMenu::GetOptions() const
{
    return m_window != nullptr ? m_window->GetListbox("options") : nullptr;
}

void CRightClickMenu::Clear()
{
    if (CGuiListbox* options = GetOptions())
        options->DeleteAll();
}

// Takes ownership in either case: without a list the row is deleted, so callers can pass a new row
// unchecked.
void CRightClickMenu::AddRow(CStandardlistboxItem* row)
{
    if (CGuiListbox* options = GetOptions())
        options->AddItem(row, true);
    else
        delete row;
}

void CRightClickMenu::AddSpacerRow()
{
    AddRow(new CStandardlistboxItem(&m_gui, nullptr, CString(kSpacerRow)));
}

void CRightClickMenu::AddWidgetRows(const CGuiObject& widget)
{
    const CGuiType* type = widget.GetType();
    // Without a type there is no file to reload, so the spacer is left out as well.
    if (type == nullptr)
        return;
    AddSpacerRow();
    AddRow(new CRightClickReloadItem(&m_gui, type->GetSourceFile()));
}

// Gives a zero size when there is no row or the first one has no window.
CPoint<int> CRightClickMenu::GetFirstRowSize() const
{
    const CGuiListbox* options = GetOptions();
    const auto* first = options != nullptr ? options->GetRows().GetHead() : nullptr;
    const CFixedWindow* window = first != nullptr ? first->value->GetWindow() : nullptr;
    return window != nullptr ? window->GetSize() : CPoint<int>{};
}

// The list steps by the first row; three rows get a little more room.
void CRightClickMenu::Finish()
{
    CGuiListbox* options = GetOptions();
    if (options == nullptr)
        return;
    // Counted before the close row is added; the sums below rely on that.
    const int rows = options->GetRows().GetSize();
    // A lone spacer is one row and offers nothing to choose.
    if (rows < 2) {
        m_window->Hide();
        return;
    }
    options->AddItem(new CRightClickCloseItem(&m_gui), true);
    const CPoint<int> row = GetFirstRowSize();
    // With 2 rows of 150 by 20 the close row makes 3, so the margin is 14 and the list becomes 170
    // by 4 * 20 + 14 = 94. With 3 rows it is 5 * 20 + 7 = 107 high.
    const int margin = rows + 1 == 3 ? 14 : 7;
    options->SetSize(CPoint<short>{static_cast<short>(row.x + 20), static_cast<short>((rows + 2) * row.y + margin)});
    m_window->Show();
    m_window->BringToFront();
}

void CRightClickMenu::PlaceAt(CPoint<int> cursor, CPoint<int> screen)
{
    const CGuiListbox* options = GetOptions();
    if (options == nullptr)
        return;
    const CPoint<int> row = GetFirstRowSize();
    m_window->SetPosition(Place(cursor, {row.x, row.y * options->GetRows().GetSize()}, screen));
}

// Each axis is decided alone, and a menu that just touches the edge stays. On a 1024 by 768
// screen, a 150 by 80 menu at (1000, 700) would reach 1150 and 780, so it opens at (840, 610).
CPoint<int> CRightClickMenu::Place(CPoint<int> cursor, CPoint<int> menuSize, CPoint<int> screen)
{
    constexpr int kGap = 10;
    return {cursor.x + menuSize.x > screen.x ? cursor.x - menuSize.x - kGap : cursor.x,
            cursor.y + menuSize.y > screen.y ? cursor.y - menuSize.y - kGap : cursor.y};
}

void CRightClickMenu::Update()
{
    CGuiListbox* options = GetOptions();
    if (options == nullptr)
        return;
    bool chosen = false;
    for (const auto* node = options->GetRows().GetHead(); node != nullptr; node = node->next) {
        // Spacer rows are plain list items, so the cast gives null and they are passed over.
        auto* row = dynamic_cast<CRightClickItem*>(node->value);
        if (row == nullptr)
            continue;
        row->UpdateButton();
        chosen = row->WasChosen() || chosen;
    }
    // Rows never clear their mark, so a menu shown again needs fresh rows or it would hide at
    // once.
    if (chosen)
        m_window->Hide();
}

void CRightClickMenu::Hide()
{
    if (m_window != nullptr)
        m_window->Hide();
}
