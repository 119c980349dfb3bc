/*
 * Builds the two kinds of row the air builder shows: buildable types with their figures, and
 * single lines of technology text. A type row works out its figures once, in its constructor, from
 * a definition made for the player's country, so a later change in technology needs a new row. Its
 * select button leads through the glue to OnSelect and on to the builder.
 */
#include "source/views/airentries.h"

#include <memory>

#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/units/subunitdefinition.h"
#include "source/views/airbuilder.h"
#include "source/views/counterwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/typecolumns.h"
#include "source/views/widgetstate.h"

namespace
{

// Speed, ic, mp and time are computed through sources of their own; the other columns read the
// named statistic directly.
const CTypeColumn kColumns[] = {
    {"org", kFromStatistic, kStatDefaultOrganisation, 1, 0, ""},
    {"hard_a", kFromStatistic, kStatHardAttack, 1, 0, ""},
    {"soft_a", kFromStatistic, kStatSoftAttack, 1, 0, ""},
    {"sea_a", kFromStatistic, kStatSeaAttack, 1, 0, ""},
    {"air_a", kFromStatistic, kStatAirAttack, 1, 0, ""},
    {"strat_a", kFromStatistic, kStatStrategicAttack, 1, 0, ""},
    {"sea_d", kFromStatistic, kStatSeaDefence, 1, 0, ""},
    {"air_d", kFromStatistic, kStatAirDefence, 1, 0, ""},
    {"sur_det", kFromStatistic, kStatSurfaceDetection, 1, 0, ""},
    {"air_det", kFromStatistic, kStatAirDetection, 1, 0, ""},
    {"trans", kFromStatistic, kStatTransportCapability, 1, 0, ""},
    {"range", kFromStatistic, kStatRange, 1, 0, ""},
    {"speed", kFromSpeed, kStatMaximumSpeed, 1, 0, ""},
    {"sc", kFromStatistic, kStatSupplyConsumption, 1, 2, ""},
    {"fc", kFromStatistic, kStatFuelConsumption, 1, 2, ""},
    {"ic", kFromIC, kStatBuildCostIC, 1, 2, ""},
    {"mp", kFromManpower, kStatBuildCostManpower, 1, 2, ""},
    {"time", kFromTime, kStatBuildTime, 1, 0, ""},
    {"off", kFromStatistic, kStatOfficers, 1, 0, ""},
};

} // namespace

// The row stores references to the type and the builder, so both must outlive it.
CPossibleAirEntry::CPossibleAirEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type, CAirBuilder& builder)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("build_air_entry")), m_type(type), m_builder(builder),
      m_glue(this, &CPossibleAirEntry::OnSelect)
{
    const CCountry* country = GetPlayerCountryRecord();
    // Without a window or a player country the row stays blank, with its button unbound.
    if (GetWindow() == nullptr || country == nullptr)
        return;
    BindButton(GetWindow(), "select", m_glue);
    ShowTypeCounter(owner.GetViewGui(), *GetWindow(), type);
    int levelSum = 0;
    // CreateCurrentDefinition also fills levelSum, so it has to run before the columns are shown.
    // The definition it returns is temporary and dies with this scope, so nothing may keep a
    // reference to it.
    const std::unique_ptr<CSubUnitDefinition> current = CreateCurrentDefinition(*country, type, levelSum);
    ShowTypeColumns(*GetWindow(), *country, *current, levelSum, kColumns);
}

CPossibleAirEntry::~CPossibleAirEntry()
{
    UnbindButton(GetWindow(), "select", m_glue);
}

void CPossibleAirEntry::OnSelect()
{
    // Passes on the type the row was made for, not the temporary definition its figures came from.
    m_builder.SelectType(m_type);
}

CAirComponentEntry::CAirComponentEntry(TInGameViewOwner& owner, const CString& line)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("air_desc_entry"))
{
    if (GetWindow() != nullptr)
        SetWindowText(*GetWindow(), "selected_plane_description", line);
}
