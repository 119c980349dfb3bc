/*
 * Fills rows of the ship builder's list with a ship type's counter and statistics. One kind of row
 * offers a type at the country's current levels and hands it to the builder on a click; the other
 * shows the ship already made at the chosen levels. Both end in ShowShipColumns, which passes one
 * shared column table to ShowTypeColumns. The second row also makes a definition at the country's
 * own levels as the baseline for comparison. The rows read their data once, in the constructor, so
 * a changed level needs a new row.
 */
#include "source/views/shipentries.h"

#include <memory>

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/subunitdefinition.h"
#include "source/views/counterwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/shipbuilder.h"
#include "source/views/typecolumns.h"
#include "source/views/widgetstate.h"

namespace
{

const CTypeColumn kColumns[] = {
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

} // namespace

void ShowShipColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CSubUnitDefinition* baseline, int baselineSum)
{
    // Both kinds of row use the same table, so a column has one source and one format in the list
    // and in the selected ship's row.
    ShowTypeColumns(window, country, type, levelSum, kColumns, baseline, baselineSum);
}

CPossibleShipEntry::CPossibleShipEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CShipBuilder& builder)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("build_ship_entry")), m_type(type), m_builder(builder),
      m_glue(this, &CPossibleShipEntry::OnSelect)
{
    // Without a window or a player country the row stays blank and its button unbound.
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    BindButton(GetWindow(), "select", m_glue);
    ShowTypeCounter(owner.GetViewGui(), *GetWindow(), type);
    int levelSum = 0;
    // The definition made here serves for this constructor only. The row keeps the type it was
    // given, so a click selects that type and not the temporary one.
    const std::unique_ptr<CSubUnitDefinition> current = CreateCurrentDefinition(*country, type, levelSum);
    ShowShipColumns(*GetWindow(), *country, *current, levelSum);
}

CPossibleShipEntry::~CPossibleShipEntry()
{
    // The glue is a member of the row, so the button must let go of it before the member is
    // destroyed.
    UnbindButton(GetWindow(), "select", m_glue);
}

void CPossibleShipEntry::OnSelect()
{
    // The builder keeps the address of the type. The type must therefore outlive the selection,
    // while the row itself may go.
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
    // The sum follows the ship's own entries: levels 3, 2 and 4 give 9.
    for (const CSubUnit::CTechnologyEntry& entry : ship.GetTechnologyEntries())
        chosenSum += entry.level;
    int baselineSum = 0;
    // The baseline starts from the type found by index, not from the ship's definition, which
    // already carries the chosen levels.
    const std::unique_ptr<CSubUnitDefinition> baseline = CreateCurrentDefinition(*country, *type, baselineSum);
    ShowShipColumns(*GetWindow(), *country, ship.GetDefinition(), chosenSum, baseline.get(), baselineSum);
}
