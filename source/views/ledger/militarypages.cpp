// The page switch of the military section.
#include <iterator>

#include "source/views/ledger/statisticsledger.h"

// Picks the builder by the page number minus 11: page 11 builds the brigade list, page 14 the
// brigade statistics and page 23 the naval pie. Pages outside 11 to 23 build nothing. The table's
// order is the page numbering, so an entry put in the middle shifts every later page.
void CStatisticsLedger::BuildMilitaryPage(int page)
{
    using CBuilder = void (CStatisticsLedger::*)();
    static constexpr CBuilder kBuilders[] = {
        &CStatisticsLedger::BuildBrigadeListPage,   &CStatisticsLedger::BuildShipListPage,
        &CStatisticsLedger::BuildPlaneListPage,     &CStatisticsLedger::BuildBrigadeStatsPage,
        &CStatisticsLedger::BuildShipStatsPage,     &CStatisticsLedger::BuildPlaneStatsPage,
        &CStatisticsLedger::BuildLandCommanderPage, &CStatisticsLedger::BuildSeaCommanderPage,
        &CStatisticsLedger::BuildAirCommanderPage,  &CStatisticsLedger::BuildAllForcesPiePage,
        &CStatisticsLedger::BuildLandPiePage,       &CStatisticsLedger::BuildAirPiePage,
        &CStatisticsLedger::BuildNavalPiePage,
    };
    constexpr int kFirstPage = 11;
    const int index = page - kFirstPage;
    if (index >= 0 && index < static_cast<int>(std::size(kBuilders)))
        (this->*kBuilders[index])();
}
