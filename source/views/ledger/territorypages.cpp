// The ledger's pages of the provinces the player controls: their resources,
// manpower and leadership (page 6) and their buildings' levels (page 7).
#include <iterator>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/country/country.h"
#include "source/economy/goodspool.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/views/ledger/statisticsledger.h"

namespace
{

const CString kEconomicsTitle("Overview_Economics");

const std::vector<CLedgerRect> kTerritoryColumns = {
    {0, 0, 180, 30},   {180, 0, 255, 30}, {255, 0, 320, 30}, {320, 0, 405, 30},
    {405, 0, 480, 30}, {480, 0, 555, 30}, {555, 0, 720, 30},
};

// The outputs in the page's column order, which is not the goods' order.
constexpr int kOutputColumns[] = {kGoodsEnergy, kGoodsMetal, kGoodsRareMaterials, kGoodsCrudeOil};

// Also the left edge of the first building column, so the two touch.
constexpr int kProvinceColumnRight = 150;
// Serves as both width and step, which leaves no gap between building columns.
constexpr int kBuildingColumnWidth = 50;

// The real building types, in index order.
std::vector<const CBuilding*> RealBuildings()
{
    std::vector<const CBuilding*> buildings;
    const CBuildingDataBase& database = GetBuildingDataBase();
    for (int index = 0; index < database.GetBuildingCount(); ++index) {
        // Skipping a type closes the gap, so a position in the result is not the building's index:
        // if index 1 is not real, index 2 lands at position 1.
        if (database.GetBuilding(index)->IsReal())
            buildings.push_back(database.GetBuilding(index));
    }
    return buildings;
}

// Without an entry for the building the result is a default value, so the caller still overwrites
// the cell and no level of the previous province remains in it.
CFixedPoint CurrentLevel(const CProvince& province, const CBuilding& building)
{
    const CProvinceBuilding* entry = province.GetProvinceBuilding(&building);
    return entry != nullptr ? entry->GetLevel() : CFixedPoint();
}

// A row per province that the player controls, in the list's order, under
// its id: the name, then what the fill writes.
template <typename TFill>
void AddControlledProvinceRows(CLedgerTable& table, std::vector<CLedgerCell>& cells, TFill fill)
{
    const CCountry* player = GetCurrentGameState().GetPlayerCountry().GetCountry();
    // Without a player country the table gets no rows, but the caller still closes the frame, so
    // the page shows its headings.
    if (player == nullptr)
        return;
    for (const auto* node = player->GetControlledProvinces().GetHead(); node; node = node->next) {
        CProvince* province = GetCurrentGameState().GetProvince(node->value);
        if (province == nullptr)
            continue;
        cells.front().SetText(province->GetName());
        // The fill writes through its own reference to the same cells, so it must run before the
        // row is added and must set every cell after the first.
        fill(*province);
        AddLedgerRow(table, CString::FromInt(node->value), cells);
    }
}

} // namespace

void CStatisticsLedger::BuildTerritorialPage()
{
    std::vector<CLedgerCell> cells = MakeLedgerHeaders({"LEDGER_PROVINCE", "LEDGER_ENERGY", "LEDGER_METAL",
                                                        "LEDGER_RARE", "LEDGER_OIL", "LEDGER_MP", "LEDGER_LEADER"});
    OpenPage("LEDGER_TERRITORIAL_TITLE", kEconomicsTitle, cells);
    AddControlledProvinceRows(*m_table, cells, [&cells](CProvince& province) {
        // Cell 0 holds the province's name, hence the shift by one: column 2 reads the rare
        // materials into cell 3, under the heading "LEDGER_RARE".
        for (std::size_t column = 0; column < std::size(kOutputColumns); ++column)
            cells[column + 1].SetFloatFromFixedPoint(province.GetCurrentProducing().Get(kOutputColumns[column]));
        cells[5].SetFloatFromFixedPoint(province.GetManpower());
        cells[6].SetFloatFromFixedPoint(province.GetLeadership());
    });
    CloseFrame(m_table->GetColumnKey(0), kTerritoryColumns);
}

void CStatisticsLedger::BuildBuildingPage()
{
    std::vector<CLedgerCell> cells = MakeLedgerHeaders({"LEDGER_PROVINCE"});
    // One list serves both the headings and the levels below, which keeps each level under its own
    // building's icon.
    const std::vector<const CBuilding*> buildings = RealBuildings();
    for (const CBuilding* building : buildings)
        cells.emplace_back(CString(), building->GetKey() + "_icon");
    OpenPage("LEDGER_BUILDING_TITLE", kEconomicsTitle, cells);
    AddControlledProvinceRows(*m_table, cells, [&cells, &buildings](CProvince& province) {
        for (std::size_t column = 0; column < buildings.size(); ++column)
            cells[column + 1].SetFloatFromFixedPoint(CurrentLevel(province, *buildings[column]));
    });
    // The count includes the province column: three real buildings give 4 columns, with edges 0 to
    // 150, 150 to 200, 200 to 250 and 250 to 300.
    const int columns = static_cast<int>(cells.size());
    CloseFrame(m_table->GetColumnKey(0), MakeSteppedLedgerColumns(kProvinceColumnRight, kProvinceColumnRight,
                                                                  kBuildingColumnWidth, kBuildingColumnWidth, columns));
}
