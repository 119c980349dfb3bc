// The map's right-click menu: a reload row for the widget under the pointer,
// or the build rows of a province, and a close row; opened at the cursor and
// closed once a row is chosen.
#include "source/app/ingameidler.h"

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

CPoint<int> FirstRowSize(const CGuiListbox& options)
{
    const auto* first = options.GetRows().GetHead();
    const CFixedWindow* window = first != nullptr ? first->value->GetWindow() : nullptr;
    return window != nullptr ? window->GetSize() : CPoint<int>{};
}

} // namespace

void CInGameIdler::CreateRightClickMenu(CKovGui& gui)
{
    if (gui.FindType(kMenuWindow) == nullptr)
        return;
    m_rightClickMenu = gui.CreateWindow(kMenuWindow);
    m_rightClickMenu->Hide();
}

void CInGameIdler::BuildRightClickMenu()
{
    CKovGui* gui = GetGui();
    CGuiListbox* options = m_rightClickMenu != nullptr ? m_rightClickMenu->GetListbox("options") : nullptr;
    if (gui == nullptr || options == nullptr)
        return;
    options->DeleteAll();
    const CGuiType* type = m_rightClickWidget != nullptr ? m_rightClickWidget->GetType() : nullptr;
    if (type != nullptr || m_rightClickProvince != nullptr)
        options->AddItem(new CStandardlistboxItem(gui, nullptr, CString(kSpacerRow)), true);
    if (type != nullptr)
        options->AddItem(new CRightClickReloadItem(gui, type->GetSourceFile()), true);
    else if (m_rightClickProvince != nullptr)
        AddBuildRows(*options, gui, *m_rightClickProvince, GetBuildableUnitTypes(*m_rightClickProvince));
    const int rows = options->GetRows().GetSize();
    if (rows < 2) {
        m_rightClickMenu->Hide();
        return;
    }
    options->AddItem(new CRightClickCloseItem(gui), true);
    // The list steps by the first row; three rows get a little more room.
    const CPoint<int> row = FirstRowSize(*options);
    const int margin = rows + 1 == 3 ? 14 : 7;
    options->SetSize(CPoint<short>{static_cast<short>(row.x + 20), static_cast<short>((rows + 2) * row.y + margin)});
    m_rightClickMenu->Show();
    m_rightClickMenu->BringToFront();
}

void CInGameIdler::OpenRightClickMenu(const CGuiObject* widget, CProvince* province, glm::vec2 cursor)
{
    m_rightClickWidget = widget;
    m_rightClickProvince = province;
    BuildRightClickMenu();
    CGuiListbox* options = m_rightClickMenu != nullptr ? m_rightClickMenu->GetListbox("options") : nullptr;
    if (options == nullptr)
        return;
    const CPoint<int> row = FirstRowSize(*options);
    const auto [screenWidth, screenHeight] = GetScreenSize();
    m_rightClickMenu->SetPosition(PlaceMenu({static_cast<int>(cursor.x), static_cast<int>(cursor.y)},
                                            {row.x, row.y * options->GetRows().GetSize()},
                                            {screenWidth, screenHeight}));
}

void CInGameIdler::HideRightClickMenu()
{
    if (m_rightClickMenu != nullptr)
        m_rightClickMenu->Hide();
    m_rightClickProvince = nullptr;
}

void CInGameIdler::UpdateRightClickMenu()
{
    CGuiListbox* options = m_rightClickMenu != nullptr ? m_rightClickMenu->GetListbox("options") : nullptr;
    if (options == nullptr)
        return;
    bool chosen = false;
    for (const auto* node = options->GetRows().GetHead(); node != nullptr; node = node->next) {
        auto* row = dynamic_cast<CRightClickItem*>(node->value);
        if (row == nullptr)
            continue;
        row->UpdateButton();
        chosen = row->WasChosen() || chosen;
    }
    if (chosen)
        m_rightClickMenu->Hide();
}
