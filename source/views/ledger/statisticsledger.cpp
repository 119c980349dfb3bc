/*
 * Runs the ledger window: its buttons, the switch between pages and the widgets of the page on
 * display. A button leads through SwitchTo to ShowPage, which clears the old page and calls the
 * builder for the new one. A builder of a table calls OpenPage, adds its rows and ends with
 * CloseFrame, which sorts the table and wraps it in a widget; pies take their own way through
 * ShowPies. The current page lives in m_page, m_table, m_tableWidget, m_pies and m_slices, which
 * ShowPage resets before building.
 */
#include "source/views/ledger/statisticsledger.h"

#include <algorithm>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/checkbox.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "morvanelib/gui/instanttextbox.h"
#include "morvanelib/gui/ledgertable.h"
#include "morvanelib/gui/positiontype.h"
#include "morvanelib/gui/scrollbar.h"
#include "morvanelib/tokens/cid.h"
#include "source/app/kovgui.h"
#include "source/common/localisedtext.h"
#include "source/game/gamestate.h"
#include "source/views/ingameviewowner.h"
#include "source/views/ledger/ledgerrows.h"
#include "source/views/ledger/piechartledgergraphical.h"
#include "source/views/skinsprite.h"

namespace
{

constexpr int kColumnHeight = 30;
// Rows are as high as the header, 30, and start 5 below it.
constexpr int kRowTop = 35;
constexpr int kRowBottom = 65;

// The sections' first pages.
constexpr int kOverviewPage = 0;
constexpr int kEconomyPage = 6;
constexpr int kMiscPage = 10;
// Also the border in ShowPage from which pages without an entry in the builder table go to
// BuildMilitaryPage.
constexpr int kMilitaryPage = 11;

// Each page's title, by page.
const char* const kPageTitles[CStatisticsLedger::kPageCount] = {
    "ELEDGER_NATIONAL_STATISTICS", "Nation Statistics",        "LEDGER_ALLARMIES_TITLE",
    "LEDGER_ALLNAVIES_TITLE",      "LEDGER_ALLAIR_TITLE",      "LEDGER_SUNK_SHIP",
    "LEDGER_TERRITORIAL_TITLE",    "LEDGER_BUILDING_TITLE",    "LEDGER_FLOW_TITLE",
    "LEDGER_CONVOYS_TITLE",        "LEDGER_POLITICIANS_TITLE", "LEDGER_BRIGADE_TITLE",
    "LEDGER_SHIP_TITLE",           "LEDGER_PLANE_TITLE",       "LEDGER_BRIGADE_STATS",
    "LEDGER_SHIP_STATS",           "LEDGER_PLANE_STATS",       "LEDGER_LAND_COMMMANDER",
    "LEDGER_SEA_COMMMANDER",       "LEDGER_AIR_COMMMANDER",    "LEDGER_PIE_ALL",
    "LEDGER_PIE_LAND",             "LEDGER_PIE_AIR",           "LEDGER_PIE_NAVAL",
};

// Null both for a missing name and for an entry that is not a position.
const CPositionType* FindPositionType(const CGui& gui, const CString& name)
{
    return dynamic_cast<const CPositionType*>(gui.FindType(name));
}

// A missing entry counts as (0, 0).
CPoint<int> PositionOf(const CGui& gui, const char* name)
{
    const CPositionType* type = FindPositionType(gui, CString(name));
    return type != nullptr ? type->GetPosition() : CPoint<int>{};
}

} // namespace

// Sets columns side by side, each starting where the last one ended. The x of a column's layout
// entry is read as a width, not as a place: widths of 120, 60 and 60 give 0 to 120, 120 to 180 and
// 180 to 240.
std::vector<CLedgerRect> BuildLedgerColumnRects(const CGui& gui, const CString& name, int count)
{
    std::vector<CLedgerRect> rects;
    int left = 0;
    for (int column = 0; column < count; ++column) {
        // For the name "army" the first column looks for "ledger_army0". Failing that it takes the
        // default title column, and later columns the default normal one.
        const CPositionType* type = FindPositionType(gui, CString("ledger_") + name + CString::FromInt(column));
        if (type == nullptr)
            type = FindPositionType(gui, CString(column == 0 ? "ledger_default_title_col" : "ledger_default_normal_col"));
        // With neither entry the column has no width, and the next one starts at the same place.
        const int width = type != nullptr ? type->GetPosition().x : 0;
        rects.push_back({left, 0, left + width, kColumnHeight});
        left += width;
    }
    return rects;
}

CString GetLedgerText(const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

std::vector<CLedgerCell> MakeLedgerHeaders(std::initializer_list<const char*> keys)
{
    std::vector<CLedgerCell> cells;
    for (const char* key : keys)
        cells.emplace_back(GetLedgerText(key));
    return cells;
}

void AddLedgerRow(CLedgerTable& table, const CString& key, const std::vector<CLedgerCell>& cells)
{
    table.AddRow(key, MakeLedgerRow(cells), true);
}

// The dot keeps the two numbers apart: number 1 with type 23 gives "1.23", number 12 with type 3
// gives "12.3".
CString GetLedgerIdKey(const CID& id)
{
    return CString::FromUnsigned(id.number) + "." + CString::FromUnsigned(id.type);
}

// The offset is taken off the middle of the screen, so a positive one moves the ledger left and
// up: 1024 by 768 with (400, 300) gives (112, 84).
CPoint<int> GetLedgerOrigin(std::pair<int, int> screenSize, CPoint<int> upperLeft)
{
    return {screenSize.first / 2 - upperLeft.x, screenSize.second / 2 - upperLeft.y};
}

// The first column runs from 0 to firstRight; the others start at nextLeft and follow at intervals
// of step. With 100, 110, 50, 40 and three columns they span 0 to 100, 110 to 150 and 160 to 200.
// The first rectangle is there even when columns is 0.
std::vector<CLedgerRect> MakeSteppedLedgerColumns(int firstRight, int nextLeft, int step, int width, int columns)
{
    std::vector<CLedgerRect> rects = {{0, 0, firstRight, kColumnHeight}};
    for (int column = 1; column < columns; ++column) {
        const int left = nextLeft + (column - 1) * step;
        rects.push_back({left, 0, left + width, kColumnHeight});
    }
    return rects;
}

// Keeps the left and right edges of the headers, so the cells of a row line up under them.
std::vector<CLedgerRect> MakeLedgerRowRects(const std::vector<CLedgerRect>& headerRects)
{
    std::vector<CLedgerRect> rects;
    for (const CLedgerRect& header : headerRects)
        rects.push_back({header.left, kRowTop, header.right, kRowBottom});
    return rects;
}

CStatisticsLedger::CStatisticsLedger(TInGameViewOwner& owner, int page, const CString& topBarType)
    : m_page(page), m_owner(&owner), m_gui(owner.GetViewGui())
{
    // Without a GUI the ledger stays an empty shell, and the destructor's tests for null cope with
    // that.
    if (m_gui == nullptr)
        return;
    m_topBar = m_gui->CreateWindow(topBarType);
    if (m_topBar != nullptr)
        m_topBar->Show();
    m_window = m_gui->CreateWindow(CString("ledger"));
    // The buttons belong to the window just created, so binding has to follow it.
    BindButtons();
    HideGraphWindows();
    LoadCountrySkin();
    ShowPage(m_page);
    ShowTableWidget();
}

CStatisticsLedger::~CStatisticsLedger()
{
    if (m_topBar != nullptr) {
        m_topBar->Hide();
        m_topBar->ReleaseWindow();
    }
    m_table.reset();
    // Buttons hold bare pointers to the glue that m_glue owns. They must let go of it before the
    // glue is destroyed, and while the window with the buttons still exists.
    for (auto& [button, glue] : m_glue)
        button->RemoveObserver(glue.get());
    m_glue.clear();
    KillPageWidgets();
    if (m_window != nullptr)
        m_window->ReleaseWindow();
}

void CStatisticsLedger::BindButtons()
{
    BindButton(m_window, "next_button", &CStatisticsLedger::OnNextPage);
    BindButton(m_window, "previous_button", &CStatisticsLedger::OnPreviousPage);
    BindButton(m_window, "close_button", &CStatisticsLedger::OnClose);
    BindButton(m_window, "ledger_overview", &CStatisticsLedger::OnOverviewTab);
    BindButton(m_window, "ledger_economy", &CStatisticsLedger::OnEconomyTab);
    BindButton(m_window, "ledger_misc", &CStatisticsLedger::OnMiscTab);
    BindButton(m_window, "ledger_military", &CStatisticsLedger::OnMilitaryTab);
    CFixedWindow* graphs = FindSubwindow("graph_background");
    BindButton(graphs, "prev_graph_button", &CStatisticsLedger::OnGraphButton);
    BindButton(graphs, "next_graph_button", &CStatisticsLedger::OnGraphButton);
}

// A window or button missing from the layout is passed over, which leaves that control without
// effect.
void CStatisticsLedger::BindButton(CFixedWindow* window, const char* name, void (CStatisticsLedger::*handler)())
{
    TButton* button = window != nullptr ? window->GetButton(CString(name)) : nullptr;
    if (button == nullptr)
        return;
    auto glue = std::make_unique<CButtonObserverGlue<CStatisticsLedger>>(this, handler);
    button->AddObserver(glue.get());
    // Kept together with its button so that the destructor knows where to unhook it.
    m_glue.emplace_back(button, std::move(glue));
}

// Null when the ledger window is missing, has no such child, or the child is not a fixed window.
CFixedWindow* CStatisticsLedger::FindSubwindow(const char* name) const
{
    if (m_window == nullptr || m_window->FindChild(CString(name)) == nullptr)
        return nullptr;
    return dynamic_cast<CFixedWindow*>(m_window->GetWindow(CString(name)));
}

// Without the graph background this stops early and does not touch the window for missing data.
void CStatisticsLedger::HideGraphWindows()
{
    CFixedWindow* graphs = FindSubwindow("graph_background");
    if (graphs == nullptr)
        return;
    graphs->Hide();
    if (CFixedWindow* noData = FindSubwindow("no_graph_data"))
        noData->Hide();
}

void CStatisticsLedger::LoadCountrySkin()
{
    if (m_window == nullptr)
        return;
    // The country's tag becomes part of the file name: a tag "ABC" gives
    // "gfx/interface/skins/country_bg_ABC.dds".
    const CString tag = GetCurrentGameState().GetPlayerCountry().GetString();
    ApplySkin(m_window->GetIcon("bg_countryskin"), CString("gfx/interface/skins/country_bg_") + tag + ".dds",
              CString("GFX_country_bg"), m_window->IsVisible());
}

void CStatisticsLedger::HideGraphs()
{
    if (m_window != nullptr)
        m_window->Show();
    if (m_tableWidget != nullptr) {
        m_tableWidget->Show();
        if (CFixedWindow* graphs = FindSubwindow("graph_background"))
            graphs->Hide();
    }
    if (CFixedWindow* noData = FindSubwindow("no_graph_data"))
        noData->Hide();
    if (m_tableWidget != nullptr)
        m_tableWidget->Hide();
    // The page is built anew rather than uncovered, so the widget hidden above is replaced here.
    ShowPage(m_page);
    ShowTableWidget();
}

// Does nothing on pages without a table, such as the pies, where m_tableWidget is null.
void CStatisticsLedger::ShowTableWidget()
{
    if (m_tableWidget != nullptr)
        m_tableWidget->Show();
}

// A widget may have been released already, hence the test before each release. The pointers are
// cleared in either case, so later code does not reach a widget that is gone.
void CStatisticsLedger::KillPageWidgets()
{
    if (m_tableWidget != nullptr && !m_tableWidget->IsReleased())
        m_tableWidget->Release();
    m_tableWidget = nullptr;
    for (CPieChartLedgerGraphical*& pie : m_pies) {
        if (pie != nullptr && !pie->IsReleased())
            pie->Release();
        pie = nullptr;
    }
}

// Clears the old page completely before building the new one, also when the page is the same. The
// builders rely on this: they start without a table, pies or slices and store new ones without
// looking at the old. Table widgets are shown afterwards by the callers through ShowTableWidget.
void CStatisticsLedger::ShowPage(int page)
{
    if (m_window != nullptr)
        m_window->RaiseWindow();
    m_page = page;
    // Pages count from 0 inside and from 1 on screen: page 20 reads "21".
    if (CInstantTextBox* number = m_window ? m_window->GetInstantTextBox("page_number") : nullptr)
        number->SetText(CString::FromInt(page + 1));
    // The widget holds a bare pointer to the table, so it is released before the table is
    // destroyed.
    KillPageWidgets();
    m_table.reset();
    for (std::unique_ptr<CPieChartLedgerItems>& slices : m_slices)
        slices.reset();
    if (m_window != nullptr) {
        // Visible by default; ShowPies hides it again for its pages.
        if (CIcon* overlay = m_window->GetIcon("ledger_overlay"))
            overlay->Show();
        if (CInstantTextBox* autosend = m_window->GetInstantTextBox("textbox_autosend"))
            autosend->Hide();
        if (CCheckBox* autosend = m_window->GetCheckBox(CString("checkbox_autosend")))
            autosend->Hide();
    }
    // A page out of range is still stored in m_page and leaves the window without content, since
    // the old page is already gone.
    if (m_gui == nullptr || page < 0 || page >= kPageCount)
        return;
    using CBuilder = void (CStatisticsLedger::*)();
    // Lists the pages from 0 on. Entries left out at the end are null, which is how the pages from
    // kMilitaryPage on reach BuildMilitaryPage below.
    static const CBuilder kBuilders[kPageCount] = {
        &CStatisticsLedger::BuildNationalStatisticsPage,
        &CStatisticsLedger::BuildVictoryPointProvincesPage,
        &CStatisticsLedger::BuildAllArmiesPage,
        &CStatisticsLedger::BuildAllNaviesPage,
        &CStatisticsLedger::BuildAllAirPage,
        &CStatisticsLedger::BuildSunkShipsPage,
        &CStatisticsLedger::BuildTerritorialPage,
        &CStatisticsLedger::BuildBuildingPage,
        &CStatisticsLedger::BuildResourceFlowPage,
        &CStatisticsLedger::BuildConvoysPage,
        &CStatisticsLedger::BuildPoliticiansPage,
    };
    if (kBuilders[page] != nullptr)
        (this->*kBuilders[page])();
    else if (page >= kMilitaryPage)
        BuildMilitaryPage(page);
    else
        BuildTitlePage(kPageTitles[page]);
}

// Rebuilds the current page but keeps the reader's place and sorting. Both must be read before
// ShowPage, which destroys the widget and the table they come from.
void CStatisticsLedger::Refresh()
{
    int position = 0;
    if (m_tableWidget != nullptr)
        position = m_tableWidget->GetScrollbar() != nullptr ? m_tableWidget->GetFirstRow() : -1;
    const CString sortKey = m_table ? m_table->GetSortKey() : CString();
    const bool ascending = m_table ? m_table->IsAscending() : false;
    ShowPage(m_page);
    ShowTableWidget();
    if (m_tableWidget != nullptr) {
        if (CScrollbar* scrollbar = m_tableWidget->GetScrollbar()) {
            // The new page may have fewer rows: a first row of 40 with a new maximum of 25 becomes
            // 25. The -1 noted for a widget without a scrollbar is held to the range in the same
            // way.
            const float kept = std::clamp(static_cast<float>(position), scrollbar->GetMinValue(),
                                          scrollbar->GetMaxValue());
            scrollbar->SetValue(kept, true);
        }
    }
    // Comes after the rebuild because CloseFrame has already applied the remembered sorting, which
    // this replaces with the one last in use.
    if (m_table)
        m_table->Sort(sortKey, ascending);
}

// The game state keeps a column key per page, and the page's slot flag gives the direction, set
// meaning ascending. A page without a key is sorted ascending by the builder's default.
void CStatisticsLedger::ApplyRememberedSort(CLedgerTable& table, const CString& defaultKey) const
{
    const CCurrentGameState& state = GetCurrentGameState();
    const CString key = state.GetLedgerKey(m_page);
    if (!key.IsEmpty())
        table.Sort(key, state.IsLedgerSlotSet(m_page));
    else
        table.Sort(defaultKey, true);
}

CString CStatisticsLedger::GetYesNoText(bool yes)
{
    return GetLedgerText(yes ? "LEDGER_YES" : "LEDGER_NO");
}

// Called at the end of a pie's Show, whose texts and swatches would otherwise lie over these
// buttons.
void CStatisticsLedger::RaiseControls()
{
    if (m_window == nullptr)
        return;
    for (const char* name : {"next_button", "previous_button", "close_button", "ledger_overview", "ledger_economy",
                             "ledger_misc", "ledger_military"}) {
        if (TButton* button = m_window->GetButton(CString(name)))
            button->BringToFront();
    }
}

void CStatisticsLedger::SwitchTo(int page)
{
    if (m_tableWidget != nullptr)
        m_tableWidget->Hide();
    ShowPage(page);
    ShowTableWidget();
}

void CStatisticsLedger::OnNextPage()
{
    // Wraps around: the last page is followed by the first, as OnPreviousPage goes from the first
    // to the last.
    SwitchTo(m_page + 1 >= kPageCount ? 0 : m_page + 1);
}

void CStatisticsLedger::OnPreviousPage()
{
    SwitchTo(m_page - 1 < 0 ? kPageCount - 1 : m_page - 1);
}

// Tells the owner which page was open and leaves the closing to it.
void CStatisticsLedger::OnClose()
{
    m_owner->CloseStatisticsLedger(m_page);
}

void CStatisticsLedger::OnOverviewTab()
{
    SwitchTo(kOverviewPage);
}

void CStatisticsLedger::OnEconomyTab()
{
    SwitchTo(kEconomyPage);
}

void CStatisticsLedger::OnMiscTab()
{
    SwitchTo(kMiscPage);
}

void CStatisticsLedger::OnMilitaryTab()
{
    SwitchTo(kMilitaryPage);
}

void CStatisticsLedger::OnGraphButton()
{
    ShowPage(m_page);
    ShowTableWidget();
    // Has to follow ShowPage, which shows the overlay again on each call.
    if (CIcon* overlay = m_window ? m_window->GetIcon("ledger_overlay") : nullptr)
        overlay->Hide();
}

void CStatisticsLedger::SetHeaderText(const char* titleKey)
{
    if (CInstantTextBox* header = m_window ? m_window->GetInstantTextBox("header") : nullptr)
        header->SetText(GetLedgerText(titleKey));
}

// Makes no table, so m_table stays null and Refresh has nothing to sort.
void CStatisticsLedger::BuildTitlePage(const char* titleKey)
{
    SetHeaderText(titleKey);
    HideGraphWindows();
}

// Last step of a table page. It needs the table from OpenPage, with the rows already added,
// because sorting works on the rows present.
void CStatisticsLedger::CloseFrame(const CString& defaultKey, std::vector<CLedgerRect> headerRects)
{
    ApplyRememberedSort(*m_table, defaultKey);
    // Derived before the header rectangles are moved into the widget below.
    std::vector<CLedgerRect> rowRects = MakeLedgerRowRects(headerRects);
    const CPoint<int> lowerRight = PositionOf(*m_gui, "ledger_LR");
    // Without graphics the screen counts as 0 by 0, and the origin becomes the negated layout
    // offset.
    const CPoint<int> origin =
        GetLedgerOrigin(m_gui->GetGraphics() ? m_gui->GetGraphics()->GetScreenSize() : std::pair<int, int>{},
                        PositionOf(*m_gui, "ledger_UL"));
    // The table stays owned by m_table; the widget gets a bare pointer and must not be used once
    // the table is replaced.
    m_tableWidget = new CGraphicalTableLedger(m_table.get(), m_gui, std::move(headerRects), std::move(rowRects),
                                              lowerRight.x, lowerRight.y, origin.x, origin.y, this);
    HideGraphWindows();
}

// Starts a table page with headers and no rows. The builder adds the rows next and finishes with
// CloseFrame.
void CStatisticsLedger::OpenPage(const char* titleKey, const CString& tableTitle, const std::vector<CLedgerCell>& headers)
{
    SetHeaderText(titleKey);
    m_table = std::make_unique<CLedgerTable>(headers);
    m_table->SetTitle(tableTitle);
}
