// The map's right-click menu: a reload row for the widget under the pointer,
// or the build rows of a province, and a close row; opened at the cursor and
// closed once a row is chosen.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/guitype.h"
#include "source/app/kovgui.h"
#include "source/views/rightclickitems.h"
#include "source/views/rightclickmenu.h"

void CInGameIdler::CreateRightClickMenu(CKovGui& gui)
{
    m_rightClickMenu = std::make_unique<CRightClickMenu>(gui);
}

CFixedWindow* CInGameIdler::GetRightClickMenu() const
{
    return m_rightClickMenu ? m_rightClickMenu->GetWindow() : nullptr;
}

void CInGameIdler::BuildRightClickMenu()
{
    CKovGui* gui = GetGui();
    CGuiListbox* options = m_rightClickMenu ? m_rightClickMenu->GetOptions() : nullptr;
    if (gui == nullptr || options == nullptr)
        return;
    m_rightClickMenu->Clear();
    if (m_rightClickWidget != nullptr && m_rightClickWidget->GetType() != nullptr) {
        m_rightClickMenu->AddWidgetRows(*m_rightClickWidget);
    } else if (m_rightClickProvince != nullptr) {
        m_rightClickMenu->AddSpacerRow();
        AddBuildRows(*options, gui, *m_rightClickProvince, GetBuildableUnitTypes(*m_rightClickProvince));
    }
    m_rightClickMenu->Finish();
}

void CInGameIdler::OpenRightClickMenu(const CGuiObject* widget, CProvince* province, glm::vec2 cursor)
{
    m_rightClickWidget = widget;
    m_rightClickProvince = province;
    BuildRightClickMenu();
    if (!m_rightClickMenu)
        return;
    const auto [screenWidth, screenHeight] = GetScreenSize();
    m_rightClickMenu->PlaceAt({static_cast<int>(cursor.x), static_cast<int>(cursor.y)}, {screenWidth, screenHeight});
}

void CInGameIdler::HideRightClickMenu()
{
    if (m_rightClickMenu)
        m_rightClickMenu->Hide();
    m_rightClickProvince = nullptr;
}

void CInGameIdler::UpdateRightClickMenu()
{
    if (m_rightClickMenu)
        m_rightClickMenu->Update();
}
