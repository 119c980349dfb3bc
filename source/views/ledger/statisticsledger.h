#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/point.h"
#include "morvanelib/gui/observerglue.h"
#include "source/views/ledger/graphicaltableledger.h"
#include "source/views/ledger/piechartledgeritem.h"
#include "source/views/ledger/statisticsledgerowner.h"

class CFixedWindow;
class CGoodsPool;
class CGui;
class CID;
class CKovGui;
class CLedgerCell;
class CLedgerTable;
class CSubUnitDefinition;
class CUnit;
class CPieChartLedgerGraphical;
class TButton;
class TInGameViewOwner;

// A force page's branch: the units it counts and the sub-unit types it
// shows, and its type columns' width and step.
struct CForceBranch
{
    bool (CUnit::*takesUnit)() const;
    bool (CSubUnitDefinition::*takesType)() const;
    int width;
    int step;
};

// The statistics ledger: the window "ledger" showing one of 24 pages, each
// built afresh from the game whenever it is shown. Tabs jump to the first
// page of a section, next and previous step through all pages around, and
// close hands the window back to the in-game screen, which deletes it. The
// ledger changes nothing in the game but the sort memory of its pages.
class CStatisticsLedger : public TStatisticsLedger
{
public:
    static constexpr int kPageCount = 24;
    static constexpr int kPieCount = 4;

    // Shows the top bar of the type and the page.
    CStatisticsLedger(TInGameViewOwner& owner, int page, const CString& topBarType);
    ~CStatisticsLedger() override;
    CStatisticsLedger(const CStatisticsLedger&) = delete;
    CStatisticsLedger& operator=(const CStatisticsLedger&) = delete;

    // The opening step: the window shown, the graph windows hidden, the
    // page built.
    void HideGraphs();
    // A page outside 0 to 23 stays empty.
    void ShowPage(int page);
    // The page built again with fresh figures, at the same scroll position
    // (held to the new rows) and in the same sort.
    void Refresh();
    // By the page's remembered key and direction; without one by the
    // default key ascending.
    void ApplyRememberedSort(CLedgerTable& table, const CString& defaultKey) const;
    static CString GetYesNoText(bool yes);

    void OnRowClicked(CTableLedgerItem) override {}
    void RaiseControls() override;
    CString GetText() const override { return CString(); }
    int GetPage() const override { return m_page; }

    void OnNextPage();
    void OnPreviousPage();
    void OnClose();
    void OnOverviewTab();
    void OnEconomyTab();
    void OnMiscTab();
    void OnMilitaryTab();
    void OnGraphButton();

    CFixedWindow* GetWindow() const { return m_window; }
    CGraphicalTableLedger* GetTableWidget() const { return m_tableWidget; }
    CLedgerTable* GetTable() const { return m_table.get(); }
    CPieChartLedgerGraphical* GetPie(int pie) const { return m_pies.at(pie); }
    const CPieChartLedgerItems* GetSlices(int pie) const { return m_slices.at(pie).get(); }

private:
    void BindButtons();
    void BindButton(CFixedWindow* window, const char* name, void (CStatisticsLedger::*handler)());
    void LoadCountrySkin();
    void SwitchTo(int page);
    void ShowTableWidget();
    void KillPageWidgets();
    void HideGraphWindows();
    CFixedWindow* FindSubwindow(const char* name) const;
    void SetHeaderText(const char* titleKey);
    // The page frame's end: the sort, the widget between "ledger_UL" and
    // "ledger_LR" with the columns' headings, and the graph windows hidden.
    void CloseFrame(const CString& defaultKey, std::vector<CLedgerRect> headerRects);
    void BuildTitlePage(const char* titleKey);
    void BuildNationalStatisticsPage();
    void BuildVictoryPointProvincesPage();
    void BuildAllArmiesPage();
    void BuildAllNaviesPage();
    void BuildAllAirPage();
    void BuildForceTotalPage(const char* titleKey, const CForceBranch& branch);
    void BuildSunkShipsPage();
    void BuildTerritorialPage();
    void BuildBuildingPage();
    void BuildResourceFlowPage();
    void BuildConvoysPage();
    void BuildPoliticiansPage();
    // The frame's opening: the page's title, and its table of the headings.
    void OpenPage(const char* titleKey, const CString& tableTitle, const std::vector<CLedgerCell>& headers);
    // Pages 11 to 23: unit lists, unit statistics, commanders and pies.
    void BuildMilitaryPage(int page);
    void BuildBrigadeListPage();
    void BuildShipListPage();
    void BuildPlaneListPage();
    void BuildBrigadeStatsPage();
    void BuildShipStatsPage();
    void BuildPlaneStatsPage();
    void BuildLandCommanderPage();
    void BuildSeaCommanderPage();
    void BuildAirCommanderPage();
    void BuildAllForcesPiePage();
    void BuildLandPiePage();
    void BuildAirPiePage();
    void BuildNavalPiePage();
    // The shapes of the pages above, by page.
    void BuildUnitListPage(int page);
    void BuildUnitStatsPage(int page);
    void BuildCommanderPage(int page);
    void BuildKindPiePage(int page);
    // The four pies of the slices, titled and shown, and the graph windows
    // hidden.
    void ShowPies(std::array<std::unique_ptr<CPieChartLedgerItems>, kPieCount> slices);

    int m_page;
    TInGameViewOwner* m_owner;
    CKovGui* m_gui;
    CFixedWindow* m_window = nullptr;
    CFixedWindow* m_topBar = nullptr;
    CGraphicalTableLedger* m_tableWidget = nullptr;
    std::unique_ptr<CLedgerTable> m_table;
    std::vector<std::pair<TButton*, std::unique_ptr<CButtonObserverGlue<CStatisticsLedger>>>> m_glue;
    std::array<CPieChartLedgerGraphical*, kPieCount> m_pies{};
    std::array<std::unique_ptr<CPieChartLedgerItems>, kPieCount> m_slices;
};

// The column rectangles of a page whose widths come from the layout: column
// i is as wide as the x of the position type "ledger_" + name + i, or of
// "ledger_default_title_col" (column 0) or "ledger_default_normal_col"
// where that is missing; 30 pixels high, side by side.
std::vector<CLedgerRect> BuildLedgerColumnRects(const CGui& gui, const CString& name, int count);

// The table's top left corner on the screen: the upper-left position type
// from the screen's centre (halves toward zero).
CPoint<int> GetLedgerOrigin(std::pair<int, int> screenSize, CPoint<int> upperLeft);

// Column 0 from 0 to its right edge, then the further columns of the width,
// the first from its left edge on and each a step right of the one before.
std::vector<CLedgerRect> MakeSteppedLedgerColumns(int firstRight, int nextLeft, int step, int width, int columns);

// The rows' rectangles under the headings: 5 pixels down, 30 high.
std::vector<CLedgerRect> MakeLedgerRowRects(const std::vector<CLedgerRect>& headerRects);

// The localised text of a key in the player's language.
CString GetLedgerText(const char* key);

// Text headings of the keys' texts, which a page's rows reuse as their
// cells.
std::vector<CLedgerCell> MakeLedgerHeaders(std::initializer_list<const char*> keys);

// The row of the cells' table items under the key, which every item takes.
void AddLedgerRow(CLedgerTable& table, const CString& key, const std::vector<CLedgerCell>& cells);

// A row key of an object's identity, which no other object shares as a
// name may be.
CString GetLedgerIdKey(const CID& id);

// One flow of the resource flow page: the key's text in cell 0 and the
// ledger's goods in cells 1 to 7, added under the key.
void AddGoodsLedgerRow(const char* key, CLedgerTable& table, const CGoodsPool& ledger, std::vector<CLedgerCell>& cells);
