// The in-game idler's views: the top bar, the five country views, of which
// one at a time is open, the province view and the go-to box.
#include "source/app/ingameidler.h"

#include "morvanelib/gui/textbox.h"
#include "source/app/kovapplication.h"
#include "source/app/kovgui.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/views/countryview.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "source/views/espionage/espionageview.h"
#include "source/views/gotobox.h"
#include "source/views/politicsview.h"
#include "source/views/productionview.h"
#include "source/views/provinceview.h"
#include "source/views/sidemenus.h"
#include "source/views/standincountryview.h"
#include "source/views/technologyview.h"
#include "source/views/topbar.h"

namespace
{

// By area: the view's index among the idler's views.
const char* const kCountryViews[] = {"diplomacy", "production", "technology", "politics", "espionage"};

} // namespace

// Null while the idler has no application, so callers must be ready for that.
CKovGui* CInGameIdler::GetViewGui() const
{
    return m_application != nullptr ? m_application->GetGui() : nullptr;
}

// Each pass adds exactly one panel, so a view's position in m_panels equals its area.
// OnRelationsChanged relies on this when it looks up a view by its kArea.
void CInGameIdler::CreateViews()
{
    // Without this a second call would append after the old panels, and the positions would no
    // longer match the areas.
    m_panels.clear();
    int area = 0;
    for (const char* view : kCountryViews) {
        switch (area) {
        case CTechnologyView::kArea:
            m_panels.push_back(std::make_unique<CTechnologyView>(*this));
            break;
        case CDiplomacyView::kArea:
            m_panels.push_back(std::make_unique<CDiplomacyView>(*this));
            break;
        case CProductionView::kArea:
            m_panels.push_back(std::make_unique<CProductionView>(*this));
            break;
        case CEspionageView::kArea:
            m_panels.push_back(std::make_unique<CEspionageView>(*this));
            break;
        case CPoliticsView::kArea:
            m_panels.push_back(std::make_unique<CPoliticsView>(*this));
            break;
        default:
            // An area that no case claims still gets a panel, which keeps the later positions
            // right. Its names come from the table: "production" would give "country_production"
            // and "topcolor_production".
            m_panels.push_back(std::make_unique<CStandInCountryView>(*this, CString("country_") + view,
                                                                     CString("topcolor_") + view, area));
            break;
        }
        ++area;
    }
    m_sideMenus = std::make_unique<CSideMenus>(*this);
}

void CInGameIdler::ApplySkins()
{
    for (const auto& panel : m_panels)
        panel->SetSkin();
    if (m_topBar)
        m_topBar->SetSkin();
}

// Null for an index outside the panels, such as -1, or 5 when there are five; callers test the
// result instead of the index.
CCountryView* CInGameIdler::GetPanel(int index) const
{
    return index >= 0 && index < static_cast<int>(m_panels.size()) ? m_panels[index].get() : nullptr;
}

bool CInGameIdler::IsPanelVisible(int index) const
{
    const CCountryView* panel = GetPanel(index);
    return panel != nullptr && panel->IsVisible();
}

// Asks the panels themselves, since m_activePanel keeps its value after its panel has been closed.
bool CInGameIdler::IsAnyPanelOpen() const
{
    for (const auto& panel : m_panels) {
        if (panel->IsVisible())
            return true;
    }
    return false;
}

// Works as a switch. With panel 2 open, index 3 closes 2 and shows 3, while index 2 closes 2 and
// shows nothing. An index without a panel changes nothing, not even the selection.
void CInGameIdler::SelectPanel(int index)
{
    CCountryView* selected = GetPanel(index);
    if (selected == nullptr)
        return;
    // Must be read before the loop, which hides every visible panel; read later it would be false
    // and the panel could never be closed this way.
    const bool reopened = selected->IsVisible();
    CloseSideMenus();
    for (const auto& panel : m_panels) {
        if (!panel->IsVisible())
            continue;
        panel->OnClose();
        panel->Hide();
    }
    // Set even when the panel was just closed, so test it together with IsPanelVisible to learn
    // whether a panel is open.
    m_activePanel = index;
    if (!reopened) {
        selected->BringToFront();
        selected->Show();
    }
    if (m_topBar) {
        m_topBar->Hide();
        m_topBar->Update();
        m_topBar->Show();
    }
    ClearSelection();
    // The pause texts are raised last, because the selected panel may just have been brought in
    // front of them.
    if (m_pauseText != nullptr)
        m_pauseText->BringToFront();
    if (m_pauseText2 != nullptr)
        m_pauseText2->BringToFront();
}

// Runs in each full frame before the input is handed to the gui, so what a click changes is picked
// up here in the next frame. The early return below skips only the country panel; anything needed
// without an open panel belongs above it.
void CInGameIdler::UpdateViews()
{
    if (m_topBar) {
        m_topBar->Update();
        m_topBar->UpdatePauseIndicator();
    }
    if (m_provinceView)
        m_provinceView->Update();
    // A false result means the view is finished: for the combat view the selection is cleared, for
    // the orders view below the view is closed.
    if (m_combatView && !m_combatView->Refresh())
        ClearSelection();
    if (m_ordersView && !m_ordersView->Update())
        CloseOrdersView();
    if (m_sideMenus)
        m_sideMenus->Refresh();
    CCountryView* panel = GetPanel(m_activePanel);
    if (panel == nullptr || !panel->IsVisible()) {
        // A request with no visible panel is dropped, so it cannot reopen a panel that is opened
        // later.
        m_panelReopenRequested = false;
        return;
    }
    if (m_panelReopenRequested) {
        // Lowered before the panel is closed and shown, so a request raised during those calls
        // survives until the next frame.
        m_panelReopenRequested = false;
        panel->OnClose();
        panel->Hide();
        panel->Show();
    }
    panel->Refresh();
}

const CCountryTag* CInGameIdler::GetPlayerCountry() const
{
    return &GetCurrentGameState().GetPlayerCountry();
}

// Ids outside 0 to GetNumProvinces() - 1 are ignored without a log entry, unlike those of view
// commands.
void CInGameIdler::CentreOnProvinceId(int provinceId)
{
    const CCurrentGameState& state = GetCurrentGameState();
    if (provinceId >= 0 && provinceId < state.GetNumProvinces())
        CenterOnProvince(state.GetProvince(provinceId));
}

void CInGameIdler::ToggleGotoBox()
{
    if (!m_gotoBox)
        return;
    if (m_gotoBox->IsVisible())
        m_gotoBox->Hide();
    else
        m_gotoBox->Show();
}

void CInGameIdler::SelectProvince(CProvince* province)
{
    if (!m_provinceView)
        return;
    // The province is set before the view is shown, so it does not appear with the previous one.
    m_provinceView->SetProvince(province);
    m_provinceView->Show();
}

// Only hides the view; the province set in it is not reset.
void CInGameIdler::OnDeselect()
{
    if (m_provinceView)
        m_provinceView->Hide();
}

void CInGameIdler::OnRelationsChanged(const CCountryTag& tag)
{
    // The cast gives null both for a missing panel and for one of another class, so one check
    // covers both. A hidden view is not refreshed.
    auto* diplomacy = dynamic_cast<CDiplomacyView*>(GetPanel(CDiplomacyView::kArea));
    if (diplomacy != nullptr && diplomacy->IsVisible())
        diplomacy->RefreshIfSelected(tag);
}

// Null unless exactly one object is selected and it is a province; a single selected unit fails
// the cast.
CProvince* CInGameIdler::GetSelectedProvince() const
{
    if (m_selection.GetCount() != 1)
        return nullptr;
    return dynamic_cast<CProvince*>(m_selection.GetFirst());
}
