// The ledger's unit statistics: every brigade, ship or air wing of the
// player's country with its model and the statistics of its kind (pages 14
// to 16).
#include <array>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/views/ledger/ledgerrows.h"
#include "source/views/ledger/statisticsledger.h"
#include "source/views/ledger/subunittextcache.h"

namespace
{

const CString kMilitaryTitle("Overview_Military");
constexpr int kFirstStatsPage = 14;
// Name, type and model come before the statistics; this must match the headings made in
// BuildUnitStatsPage and the number of leading edges of each page.
constexpr int kLeadingColumns = 3;

using CStatisticReader = CFixedPoint (*)(const CSubUnit&);

// Turns a statistic into a plain function, so that the page tables can hold it as a
// CStatisticReader. The value comes from the sub-unit's type definition, unlike the readers below,
// which ask the sub-unit itself.
template <ESubUnitStatistic statistic>
CFixedPoint TypeStatistic(const CSubUnit& subUnit)
{
    return subUnit.GetDefinition().GetStatistic(statistic);
}

CFixedPoint MaxStrength(const CSubUnit& subUnit)
{
    return subUnit.GetMaxStrength(false);
}

CFixedPoint MaxOrganisation(const CSubUnit& subUnit)
{
    return subUnit.GetMaxOrganisation(false);
}

CFixedPoint SupplyConsumption(const CSubUnit& subUnit)
{
    return subUnit.GetSupplyConsumption(false);
}

CFixedPoint FuelConsumption(const CSubUnit& subUnit)
{
    return subUnit.GetFuelConsumption(false);
}

CFixedPoint Distance(const CSubUnit& subUnit)
{
    return subUnit.GetDistance();
}

// One statistic's heading and its source, kept together so that reordering a page's list moves
// both.
struct CStatisticColumn
{
    const char* icon;
    CStatisticReader read;
};

// A run of statistic columns side by side: how many, the first's left edge,
// the width and the step.
struct CColumnRun
{
    int count;
    int left;
    int width;
    // Measured from left edge to left edge, so a step larger than the width leaves a gap: width 40
    // and step 41 put one free pixel between columns.
    int step;
};

// All that sets one statistics page apart from the others. The counts of the runs must add up to
// the number of statistics, or cells and rectangles no longer pair up; the ship page has 13 + 3 =
// 16.
struct CStatsPage
{
    const char* titleKey;
    bool (CUnit::*filter)() const;
    std::vector<std::pair<int, int>> leadingEdges;
    std::vector<CColumnRun> runs;
    std::vector<CStatisticColumn> statistics;
};

// In page order, since BuildUnitStatsPage finds the entry by page number. The ship page's first
// run starts its last column at 287 + 12 * 41 = 779 and ends it at 819, so the second run, with
// wider columns, can start at 820.
const std::array<CStatsPage, 3> kStatsPages = {{
    {"LEDGER_BRIGADE_STATS",
     &CUnit::IsArmy,
     {{0, 150}, {150, 200}, {200, 275}},
     {{13, 275, 50, 50}},
     {{"ledger_sort_str", MaxStrength},
      {"ledger_sort_cw", TypeStatistic<kStatCombatWidth>},
      {"ledger_sort_sa", TypeStatistic<kStatSoftAttack>},
      {"ledger_sort_ha", TypeStatistic<kStatHardAttack>},
      {"ledger_sort_def", TypeStatistic<kStatDefensiveness>},
      {"ledger_sort_tou", TypeStatistic<kStatToughness>},
      {"ledger_sort_sof", TypeStatistic<kStatSoftness>},
      {"ledger_sort_aa", TypeStatistic<kStatAirAttack>},
      {"ledger_sort_ad", TypeStatistic<kStatAirDefence>},
      {"ledger_sort_sup", TypeStatistic<kStatSuppression>},
      {"ledger_sort_sc", SupplyConsumption},
      {"ledger_sort_fc", FuelConsumption},
      {"ledger_sort_speed", TypeStatistic<kStatMaximumSpeed>}}},
    {"LEDGER_SHIP_STATS",
     &CUnit::IsNavy,
     {{0, 130}, {130, 180}, {180, 285}},
     {{13, 287, 40, 41}, {3, 820, 42, 43}},
     {{"ledger_sort_range", TypeStatistic<kStatRange>},
      {"ledger_sort_distance", Distance},
      {"ledger_sort_sur_det", TypeStatistic<kStatSurfaceDetection>},
      {"ledger_sort_air_det", TypeStatistic<kStatAirDetection>},
      {"ledger_sort_sub_det", TypeStatistic<kStatSubDetection>},
      {"ledger_sort_visibi", TypeStatistic<kStatVisibility>},
      {"ledger_sort_sea_d", TypeStatistic<kStatSeaDefence>},
      {"ledger_sort_air_d", TypeStatistic<kStatAirDefence>},
      {"ledger_sort_air_a", TypeStatistic<kStatAirAttack>},
      {"ledger_sort_con_a", TypeStatistic<kStatConvoyAttack>},
      {"ledger_sort_sea_a", TypeStatistic<kStatSeaAttack>},
      {"ledger_sort_sub_a", TypeStatistic<kStatSubAttack>},
      {"ledger_sort_shore", TypeStatistic<kStatShoreBombardment>},
      {"ledger_sort_hull", TypeStatistic<kStatHull>},
      {"ledger_sort_pos", TypeStatistic<kStatPositioning>},
      {"ledger_sort_trans", TypeStatistic<kStatTransportCapability>}}},
    {"LEDGER_PLANE_STATS",
     &CUnit::IsAir,
     {{0, 150}, {150, 200}, {200, 285}},
     {{14, 287, 40, 41}},
     {{"ledger_sort_str", MaxStrength},
      {"ledger_sort_org", MaxOrganisation},
      {"ledger_sort_speed", TypeStatistic<kStatMaximumSpeed>},
      {"ledger_sort_sc", SupplyConsumption},
      {"ledger_sort_fc", FuelConsumption},
      {"ledger_sort_sea_d", TypeStatistic<kStatSurfaceDefence>},
      {"ledger_sort_air_a", TypeStatistic<kStatAirAttack>},
      {"ledger_sort_air_d", TypeStatistic<kStatAirDefence>},
      {"sort_strat_a", TypeStatistic<kStatStrategicAttack>},
      {"ledger_sort_sa", TypeStatistic<kStatSoftAttack>},
      {"ledger_sort_ha", TypeStatistic<kStatHardAttack>},
      {"ledger_sort_trans", TypeStatistic<kStatTransportCapability>},
      {"ledger_sort_sea_a", TypeStatistic<kStatSeaAttack>},
      {"ledger_sort_range", TypeStatistic<kStatRange>}}},
}};

// Leading columns first, then the runs in their order, as the rectangles must follow the order of
// the cells. The ship page gets 3 + 13 + 3 = 19 rectangles.
std::vector<CLedgerRect> StatsColumns(const CStatsPage& spec)
{
    std::vector<CLedgerRect> columns = MakeLedgerColumns(spec.leadingEdges);
    for (const CColumnRun& run : spec.runs)
        AppendLedgerColumns(columns, run.count, run.left, run.width, run.step);
    return columns;
}

} // namespace

void CStatisticsLedger::BuildBrigadeStatsPage()
{
    BuildUnitStatsPage(14);
}

void CStatisticsLedger::BuildShipStatsPage()
{
    BuildUnitStatsPage(15);
}

void CStatisticsLedger::BuildPlaneStatsPage()
{
    BuildUnitStatsPage(16);
}

// Builds any of the three pages from its table entry: the filter picks the units, and each of
// their sub-units becomes a row whose statistics are read through the entry's function pointers.
void CStatisticsLedger::BuildUnitStatsPage(int page)
{
    // Page 15 gives index 1, the ships; a page outside 14 to 16 makes at() throw
    // std::out_of_range.
    const CStatsPage& spec = kStatsPages.at(page - kFirstStatsPage);
    SetHeaderText(spec.titleKey);
    std::vector<CLedgerCell> cells = MakeLedgerHeaders({"LEDGER_NAME", "LEDGER_TYPE", "LEDGER_MODELNAME"});
    // The statistics' headings are icons without text. They must be added before the table is made
    // from the cells, and they give the rows their statistic cells as well.
    for (const CStatisticColumn& column : spec.statistics)
        cells.emplace_back(CString(), CString(column.icon));
    m_table = std::make_unique<CLedgerTable>(cells);
    m_table->SetTitle(kMilitaryTitle);
    // Lives for this one build, so the names are looked up again the next time the page is built.
    CSubUnitTextCache texts;
    ForEachPlayerUnit(spec.filter, [&](const CUnit& unit) {
        for (const auto* node = unit.GetSubUnitList().GetHead(); node != nullptr; node = node->next) {
            const CSubUnit& subUnit = *node->value;
            cells[0].SetText(subUnit.GetName());
            cells[1].SetText(texts.GetShortName(subUnit));
            cells[2].SetText(texts.GetModelName(subUnit));
            // The cells are shared by all rows and overwritten each time. On the ship page column
            // 1 reads Distance into cell 4, behind the three leading cells.
            for (std::size_t column = 0; column < spec.statistics.size(); ++column)
                cells[kLeadingColumns + column].SetFloatFromFixedPoint(spec.statistics[column].read(subUnit));
            // Keyed by identity: two sub-units of one name are two rows.
            m_table->AddRow(CString::FromUnsigned(subUnit.GetID().number), MakeLedgerRow(cells), true);
        }
    });
    // Comes after the rows because it sorts them, by name unless the page remembers another sort.
    CloseFrame(m_table->GetColumnKey(0), StatsColumns(spec));
}
