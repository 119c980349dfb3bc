#include "source/views/shipentries.h"

#include <cstdint>
#include <memory>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/counterwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/shipbuilder.h"
#include "source/views/widgetstate.h"

namespace
{

enum EShipColumnSource
{
    kFromStatistic,
    kFromSpeed,
    kFromIC,
    kFromManpower,
    kFromTime,
};

struct CShipColumn
{
    const char* widget;
    EShipColumnSource source;
    ESubUnitStatistic statistic;
    int scale;
    int decimals;
    const char* suffix;
};

const CShipColumn kColumns[] = {
    {"org", kFromStatistic, kStatDefaultOrganisation, 1, 0, ""},
    {"con_a", kFromStatistic, kStatConvoyAttack, 1, 0, ""},
    {"sea_a", kFromStatistic, kStatSeaAttack, 1, 0, ""},
    {"sub_a", kFromStatistic, kStatSubAttack, 1, 0, ""},
    {"air_a", kFromStatistic, kStatAirAttack, 1, 0, ""},
    {"shore", kFromStatistic, kStatShoreBombardment, 1, 0, ""},
    {"sea_d", kFromStatistic, kStatSeaDefence, 1, 0, ""},
    {"air_d", kFromStatistic, kStatAirDefence, 1, 0, ""},
    {"sur_det", kFromStatistic, kStatSurfaceDetection, 1, 0, ""},
    {"air_det", kFromStatistic, kStatAirDetection, 1, 0, ""},
    {"sub_det", kFromStatistic, kStatSubDetection, 1, 0, ""},
    {"visibi", kFromStatistic, kStatVisibility, 1, 0, ""},
    {"trans", kFromStatistic, kStatTransportCapability, 1, 0, ""},
    {"range", kFromStatistic, kStatRange, 1, 0, ""},
    // Stored already scaled from the file's hundreds.
    {"distance", kFromStatistic, kStatDistance, 1, 0, ""},
    {"speed", kFromSpeed, kStatMaximumSpeed, 1, 0, ""},
    {"hull", kFromStatistic, kStatHull, 1, 2, ""},
    {"sc", kFromStatistic, kStatSupplyConsumption, 1, 2, ""},
    {"fc", kFromStatistic, kStatFuelConsumption, 1, 2, ""},
    {"ic", kFromIC, kStatBuildCostIC, 1, 2, ""},
    {"mp", kFromManpower, kStatBuildCostManpower, 1, 2, ""},
    {"time", kFromTime, kStatBuildTime, 1, 0, ""},
    {"pos", kFromStatistic, kStatPositioning, 100, 1, "%"},
    {"off", kFromStatistic, kStatOfficers, 1, 0, ""},
};

// In thousandths, scaled as the column shows it.
std::int64_t ColumnValue(const CShipColumn& column, const CCountry& country, const CSubUnitDefinition& type,
                         int levelSum)
{
    switch (column.source) {
    case kFromIC:
        return country.GetBuildCostIC(type, levelSum, false).GetRaw();
    case kFromManpower:
        return country.GetBuildCostMP(type, false).GetRaw();
    case kFromTime:
        return static_cast<std::int64_t>(country.GetBuildTime(type, levelSum)) * 1000;
    default:
        return static_cast<std::int64_t>(type.GetStatistic(column.statistic).GetRaw()) * column.scale;
    }
}

CString FormatColumn(const CShipColumn& column, const CSubUnitDefinition& type, std::int64_t value)
{
    if (column.source == kFromSpeed)
        return type.GetSpeedText();
    return CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(value), column.decimals) + column.suffix;
}

} // namespace

void ShowShipColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CSubUnitDefinition* baseline, int baselineSum)
{
    SetWindowText(window, "name", type.GetName());
    for (const CShipColumn& column : kColumns) {
        const std::int64_t value = ColumnValue(column, country, type, levelSum);
        const bool changed = baseline != nullptr && value != ColumnValue(column, country, *baseline, baselineSum);
        SetWindowText(window, column.widget,
                      CString(changed ? kColourNeutral : "") + FormatColumn(column, type, value));
    }
}

CPossibleShipEntry::CPossibleShipEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CShipBuilder& builder)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("build_ship_entry")), m_type(type), m_builder(builder),
      m_glue(this, &CPossibleShipEntry::OnSelect)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    BindButton(GetWindow(), "select", m_glue);
    ShowTypeCounter(owner.GetViewGui(), *GetWindow(), type);
    int levelSum = 0;
    const std::unique_ptr<CSubUnitDefinition> current = CreateCurrentDefinition(*country, type, levelSum);
    ShowShipColumns(*GetWindow(), *country, *current, levelSum);
}

CPossibleShipEntry::~CPossibleShipEntry()
{
    UnbindButton(GetWindow(), "select", m_glue);
}

void CPossibleShipEntry::OnSelect()
{
    m_builder.SelectType(m_type);
}

CSelectedShipEntry::CSelectedShipEntry(TInGameViewOwner& owner, const CSubUnit& ship)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("build_ship_entry"))
{
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    const CSubUnitDefinition* type = GetSubUnitDataBase().GetByIndex(ship.GetTypeIndex());
    if (type == nullptr)
        return;
    ShowTypeCounter(owner.GetViewGui(), *GetWindow(), *type);
    int chosenSum = 0;
    for (const CSubUnit::CTechnologyEntry& entry : ship.GetTechnologyEntries())
        chosenSum += entry.level;
    int baselineSum = 0;
    const std::unique_ptr<CSubUnitDefinition> baseline = CreateCurrentDefinition(*country, *type, baselineSum);
    ShowShipColumns(*GetWindow(), *country, ship.GetDefinition(), chosenSum, baseline.get(), baselineSum);
}
