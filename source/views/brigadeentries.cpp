/*
 * Builds the three kinds of list row that stand for a land brigade type: in the picker, in the
 * division designer and in the single brigade builder. Each row binds one button, and its click
 * hands the row's type to the object that owns the choice, so the rows keep no selection of their
 * own. The picker's and the builder's rows share ShowBrigadeColumns, which works out the figures
 * for the player's country; the designer's rows show only name and counter.
 */
#include "source/views/brigadeentries.h"

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/kovgui.h"
#include "source/country/country.h"
#include "source/country/currentdefinition.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/views/brigadebuilder.h"
#include "source/views/brigadepicker.h"
#include "source/views/counterwidgets.h"
#include "source/views/divisiondesigner.h"
#include "source/views/ingameviewowner.h"
#include "source/views/playercountry.h"
#include "source/views/widgetstate.h"

namespace
{

// Links a text widget of the row to the statistic it shows and to the number of decimals it is
// written with.
struct CStatisticColumn
{
    const char* widget;
    ESubUnitStatistic statistic;
    int decimals;
};

// Holds only the statistics that are written as plain numbers; strength, softness, speed and the
// costs need their own formatting and are set in ShowBrigadeColumns. Supply and fuel keep two
// decimals, as whole numbers would hide their fractions.
const CStatisticColumn kColumns[] = {
    {"org", kStatDefaultOrganisation, 0}, {"cw", kStatCombatWidth, 0},   {"sa", kStatSoftAttack, 0},
    {"ha", kStatHardAttack, 0},           {"aa", kStatAirAttack, 0},     {"def", kStatDefensiveness, 0},
    {"ad", kStatAirDefence, 0},           {"tou", kStatToughness, 0},    {"sup", kStatSuppression, 0},
    {"sc", kStatSupplyConsumption, 2},    {"fc", kStatFuelConsumption, 2}, {"off", kStatOfficers, 0},
};

// The row's window with its name and counter; the row binds its button.
void ShowTypeRow(TInGameViewOwner& owner, const CFixedWindow& window, const CSubUnitDefinition& type)
{
    SetWindowText(window, "name", type.GetName());
    ShowTypeCounter(owner.GetViewGui(), window, type);
}

} // namespace

// The costs never count as reserves: the designer's and the builder's
// boxes apply to their totals only.
void ShowBrigadeColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type)
{
    // levelSum passes through CreateCurrentDefinition before the cost and build time calls read
    // it, so that call has to come first.
    int levelSum = 0;
    // The figures are read from this definition made for the country, not from the plain type. It
    // is freed on return, so nothing may keep a pointer to it.
    const std::unique_ptr<CSubUnitDefinition> current = CreateCurrentDefinition(country, type, levelSum);
    for (const CStatisticColumn& column : kColumns)
        SetWindowText(window, column.widget,
                      CString::FromFixedPointDecimals(current->GetStatistic(column.statistic), column.decimals));
    SetWindowText(window, "str", FormatStrengthText(current->GetStatistic(kStatMaxStrength)));
    SetWindowText(window, "sof", FormatSoftnessPercent(current->GetStatistic(kStatSoftness)));
    SetWindowText(window, "speed", current->GetSpeedText());
    SetWindowText(window, "ic", CString::FromFixedPointDecimals(country.GetBuildCostIC(*current, levelSum, false), 2));
    SetWindowText(window, "mp", CString::FromFixedPointDecimals(country.GetBuildCostMP(*current, false), 2));
    SetWindowText(window, "time", CString::FromInt(country.GetBuildTime(*current, levelSum)));
}

// Raw values count thousandths: 0.5 is raw 500, which becomes 500 * 100000 / 1000 = 50000, or 50
// as a fixed point number, written "50%". The product is taken in 64 bits because in 32 it would
// overflow from raw 21475 on, and a result too large for the fixed point type is saturated.
CString FormatSoftnessPercent(CFixedPoint softness)
{
    const std::int64_t percent = static_cast<std::int64_t>(softness.GetRaw()) * 100000 / 1000;
    return CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(percent), 0) + "%";
}

// The type and the picker are held as references, so both must outlive the row. Without a window
// nothing is bound or filled in.
CPossibleBrigadeEntry::CPossibleBrigadeEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type,
                                             CBrigadePicker& picker)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("brigade_entry_2")), m_type(type), m_picker(picker),
      m_glue(this, &CPossibleBrigadeEntry::OnSelect)
{
    if (GetWindow() == nullptr)
        return;
    BindButton(GetWindow(), "select", m_glue);
    ShowTypeRow(owner, *GetWindow(), type);
    ShowStatistics();
}

// Takes the glue off the button before the member is destroyed, so that a later click cannot reach
// a dead row.
CPossibleBrigadeEntry::~CPossibleBrigadeEntry()
{
    UnbindButton(GetWindow(), "select", m_glue);
}

// Needs a window, which the constructor has tested for. Without a player country the columns keep
// their layout text, while the name, counter and button still work.
void CPossibleBrigadeEntry::ShowStatistics()
{
    if (const CCountry* country = GetPlayerCountryRecord())
        ShowBrigadeColumns(*GetWindow(), *country, m_type);
}

// The designer is fetched through the picker at each click, so the row keeps no pointer to it.
void CPossibleBrigadeEntry::OnSelect()
{
    m_picker.GetDesigner().AddBrigade(m_type);
}

CSelectedBrigadeEntry::CSelectedBrigadeEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type,
                                             CDivisionDesigner& designer)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("brigade_entry")), m_type(type), m_designer(designer),
      m_glue(this, &CSelectedBrigadeEntry::OnCancel)
{
    if (GetWindow() == nullptr)
        return;
    BindButton(GetWindow(), "cancel", m_glue);
    ShowTypeRow(owner, *GetWindow(), type);
}

CSelectedBrigadeEntry::~CSelectedBrigadeEntry()
{
    UnbindButton(GetWindow(), "cancel", m_glue);
}

// Passes the type and not the row: with two rows of one type, cancelling either asks for the same
// removal.
void CSelectedBrigadeEntry::OnCancel()
{
    m_designer.RemoveBrigade(m_type);
}

// Unlike the picker's row, this one tests for the country before anything else is done, so without
// a player country the row stays unfilled and its button unbound.
CPossibleSingleBrigadeEntry::CPossibleSingleBrigadeEntry(TInGameViewOwner& owner, const CSubUnitDefinition& type,
                                                         CBrigadeBuilder& builder)
    : CStandardlistboxItem(owner.GetViewGui(), nullptr, CString("brigade_entry_3")), m_type(type), m_builder(builder),
      m_glue(this, &CPossibleSingleBrigadeEntry::OnSelect)
{
    const CCountry* country = GetPlayerCountryRecord();
    if (GetWindow() == nullptr || country == nullptr)
        return;
    BindButton(GetWindow(), "select", m_glue);
    ShowTypeRow(owner, *GetWindow(), type);
    ShowBrigadeColumns(*GetWindow(), *country, type);
}

// Also runs when the constructor returned before binding, so the unbinding must accept a glue that
// was never attached.
CPossibleSingleBrigadeEntry::~CPossibleSingleBrigadeEntry()
{
    UnbindButton(GetWindow(), "select", m_glue);
}

// The builder keeps the chosen type by itself; the row only reports it.
void CPossibleSingleBrigadeEntry::OnSelect()
{
    m_builder.SelectType(m_type);
}
