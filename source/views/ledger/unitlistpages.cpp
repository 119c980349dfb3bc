// The ledger's unit lists: every brigade, ship or air wing of the player's
// country with its strength, organisation, place and unit (pages 11 to 13).
#include <array>
#include <vector>

#include "morvanelib/gui/ledgertable.h"
#include "source/map/province.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/views/ledger/ledgerrows.h"
#include "source/views/ledger/statisticsledger.h"
#include "source/views/ledger/subunittextcache.h"

namespace
{

const CString kMilitaryTitle("Overview_Military");
constexpr int kFirstListPage = 11;

// The columns every list shares: name, type, strength, organisation and
// location; then the unit's own.
enum EListColumn
{
    kListName,
    kListType,
    kListStrength,
    kListOrganisation,
    kListLocation,
    kListUnit,
};

// The chain columns of the brigade list, by the level they show.
constexpr int kChainLevels = 4;

struct CListPage
{
    const char* titleKey;
    bool (CUnit::*filter)() const;
    std::vector<const char*> unitHeaders;
    std::vector<std::pair<int, int>> edges;
};

const std::array<CListPage, 3> kListPages = {{
    {"LEDGER_BRIGADE_TITLE",
     &CUnit::IsArmy,
     {"LEDGER_DIVISION", "LEDGER_CORP", "LEDGER_ARMY", "LEDGER_ARMYGROUP", "LEDGER_THEATRE", "LEDGER_ORDER"},
     {{0, 150},
      {150, 200},
      {200, 250},
      {250, 300},
      {300, 375},
      {375, 500},
      {525, 650},
      {675, 750},
      {750, 825},
      {825, 900},
      {900, 975}}},
    {"LEDGER_SHIP_TITLE",
     &CUnit::IsNavy,
     {"LEDGER_FLEET", "LEDGER_BASE", "LEDGER_ORDER"},
     {{0, 150}, {150, 200}, {200, 250}, {250, 300}, {300, 380}, {380, 555}, {555, 655}, {655, 850}}},
    {"LEDGER_PLANE_TITLE",
     &CUnit::IsAir,
     {"LEDGER_WING", "LEDGER_BASE", "LEDGER_ORDER"},
     {{0, 150}, {150, 200}, {200, 250}, {250, 300}, {300, 400}, {400, 520}, {525, 680}, {685, 900}}},
}};

CString ProvinceName(const CProvince* province)
{
    return province != nullptr ? province->GetName() : CString();
}

// A unit without an order yet holds the null order in effect.
CString OrderName(const CUnit& unit)
{
    return unit.GetOrder() != nullptr ? unit.GetOrder()->GetName() : GetLedgerText("NO_ORDERS");
}

// The corps, army, army group and theatre above the unit, from its parent
// up; a level that does not occur shows none.
std::array<CString, kChainLevels> ChainOfCommand(const CUnit& unit)
{
    std::array<CString, kChainLevels> names;
    names.fill(GetLedgerText("LEDGER_NONE"));
    for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent()) {
        if (above->GetLevel() >= 0 && above->GetLevel() < kChainLevels)
            names[above->GetLevel()] = above->GetName();
    }
    return names;
}

// The texts after the unit's name, alike for each of its sub-units.
std::vector<CString> UnitTexts(const CUnit& unit, bool chain)
{
    std::vector<CString> texts = {unit.GetName()};
    if (chain) {
        const std::array<CString, kChainLevels> names = ChainOfCommand(unit);
        for (int level = kChainLevels - 1; level >= 0; --level)
            texts.push_back(names[level]);
    } else {
        const CUnitBase* base = unit.GetBase();
        const CProvince* province = base != nullptr ? base->GetProvince() : nullptr;
        texts.push_back(province != nullptr ? province->GetName() : GetLedgerText("LEDGER_NONE"));
    }
    texts.push_back(OrderName(unit));
    return texts;
}

} // namespace

void CStatisticsLedger::BuildBrigadeListPage()
{
    BuildUnitListPage(11);
}

void CStatisticsLedger::BuildShipListPage()
{
    BuildUnitListPage(12);
}

void CStatisticsLedger::BuildPlaneListPage()
{
    BuildUnitListPage(13);
}

void CStatisticsLedger::BuildUnitListPage(int page)
{
    const CListPage& spec = kListPages.at(page - kFirstListPage);
    SetHeaderText(spec.titleKey);
    std::vector<CLedgerCell> cells =
        MakeLedgerHeaders({"LEDGER_NAME", "LEDGER_TYPE", "LEDGER_STRENGTH", "LEDGER_ORG", "LEDGER_LOCATION"});
    for (const char* key : spec.unitHeaders)
        cells.emplace_back(GetLedgerText(key));
    m_table = std::make_unique<CLedgerTable>(cells);
    m_table->SetTitle(kMilitaryTitle);
    const bool chain = spec.filter == &CUnit::IsArmy;
    CSubUnitTextCache texts;
    ForEachPlayerUnit(spec.filter, [&](const CUnit& unit) {
        const CString location = ProvinceName(unit.GetLocationProvince());
        const std::vector<CString> unitTexts = UnitTexts(unit, chain);
        for (const auto* node = unit.GetSubUnitList().GetHead(); node != nullptr; node = node->next) {
            const CSubUnit& subUnit = *node->value;
            cells[kListName].SetText(subUnit.GetName());
            cells[kListType].SetText(texts.GetShortName(subUnit));
            cells[kListStrength].SetFloatFromFixedPoint(subUnit.GetStrength());
            cells[kListOrganisation].SetFloatFromFixedPoint(subUnit.GetOrganisation());
            cells[kListLocation].SetText(location);
            for (std::size_t index = 0; index < unitTexts.size(); ++index)
                cells[kListUnit + index].SetText(unitTexts[index]);
            m_table->AddRow(CString::FromUnsigned(subUnit.GetID().number), MakeLedgerRow(cells), true);
        }
    });
    CloseFrame(m_table->GetColumnKey(0), MakeLedgerColumns(spec.edges));
}
