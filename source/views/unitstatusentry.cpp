/*
 * Shows one unit's condition as four short texts and a row of icons, with a longer text for each
 * in the tooltips. The constructor looks the widgets up by name once; Update then reads the unit
 * and writes the texts, and ShowIcons sets the frames and visibility. GetTooltip goes the other
 * way, from a widget's name to a text put together on demand by the helpers and the free
 * functions. The unit is resolved anew on each path, and when it is gone the box keeps its last
 * state and the tooltips are empty.
 */
#include "source/views/unitstatusentry.h"

#include <cstdint>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/gui/button.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/icon.h"
#include "source/app/kovgui.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/map/province.h"
#include "source/units/airspecialorders.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcomposition.h"
#include "source/views/combatviewwidgets.h"
#include "source/views/ingameviewowner.h"
#include "source/views/unitcompositionentries.h"
#include "source/views/unittooltiptexts.h"
#include "source/views/widgetstate.h"

namespace
{

constexpr char kUnknownPlace[] = "???";
constexpr char kTypeIcon[] = "\xA3";
constexpr int kInRangeFrame = 1;
constexpr int kOutOfRangeFrame = 2;
constexpr int kPercent = 100;
// Level numbers fall towards the top of the chain of command, so levels 0 to 3 are this one and
// those above it.
constexpr int kCorpsLevel = 3;
// Softness in thousandths at the ends of the combined-arms band.
constexpr int kCombinedArmsLow = 330;
// Both ends belong to the band.
constexpr int kCombinedArmsHigh = 670;

// The caller passes its own __LINE__, so that the source location names the place that asked for
// the text.
CString Text(int line, const char* key)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key);
}

CString Text(int line, const char* key, std::initializer_list<std::pair<const char*, CString>> variables)
{
    return GetLocalisedText(CSourceLocation(__FILE__, line), key, variables);
}

CString Decimals(CFixedPoint value, int decimals)
{
    return CString::FromFixedPointDecimals(value, decimals);
}

CFixedPoint Statistic(const CUnit& unit, ESubUnitStatistic statistic)
{
    return unit.GetStatistics().GetStatistic(statistic);
}

// Null for a unit without sub-units; attrition is worked out for this one sub-unit, so callers
// have to test for it.
const CSubUnit* FirstSubUnit(const CUnit& unit)
{
    return unit.GetSubUnitList().IsEmpty() ? nullptr : unit.GetSubUnitList().GetHeadData();
}

// Takes null and passes it on, so callers can hand in a transport or fleet that may not exist
// without testing it first.
CProvince* BaseProvince(const CUnit* unit)
{
    return unit != nullptr && unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : nullptr;
}

// The base's province; for a carrier, the base province of the carrier's
// fleet when it has one.
CProvince* HomeProvince(const CUnitBase& base)
{
    const auto* carrier = dynamic_cast<const CUnitBaseCarrier*>(&base);
    // A missing link anywhere, be it no carrier, no ship or no fleet, leaves the fleet null.
    // BaseProvince then gives null as well, and the base's own province is the answer.
    const CUnit* fleet = carrier != nullptr && carrier->GetShip() != nullptr ? carrier->GetShip()->GetUnit() : nullptr;
    CProvince* fleetBase = BaseProvince(fleet);
    return fleetBase != nullptr ? fleetBase : base.GetProvince();
}

// The headquarters of exactly that level above the unit; null for none.
const CUnit* FindHeadquarters(const CUnit& unit, int level)
{
    // The search starts at the parent, so a unit is not its own headquarters. Chains may skip a
    // level, which is why reaching the top without a match is normal.
    for (const CUnit* above = unit.GetParent(); above != nullptr; above = above->GetParent()) {
        if (above->GetLevel() == level)
            return above;
    }
    return nullptr;
}

const char* RangeColour(CFixedPoint factor)
{
    // Below 0 is bad, from 0 to just under 1 neutral, and 1 or more good; a factor of 0.5 is
    // neutral.
    if (factor < CFixedPoint())
        return kColourBad;
    return factor < CFixedPoint(1) ? kColourNeutral : kColourGood;
}

CString DistanceLine(const CUnit& unit, const CUnit& headquarters)
{
    const CProvince* here = unit.GetLocationProvince();
    const CProvince* there = headquarters.GetLocationProvince();
    // When either place is unknown the distance reads 0. The colour does not depend on this
    // number: it comes from the unit's command range factor for that headquarters.
    const CFixedPoint distance = here != nullptr && there != nullptr ? here->GetDistanceTo(*there) : CFixedPoint();
    return Text(__LINE__, "UW_DIST_TO",
                {{"LOCATION", there != nullptr ? there->GetName() : CString()},
                 {"HQ", CUnit::GetLevelName(headquarters.GetLevel())},
                 {"NAME", headquarters.GetName()},
                 {"DISTANCE", RangeColour(unit.GetCommandRangeFactor(headquarters)) + Decimals(distance, 0)}}) +
           "\n";
}

CString SpeedText(const CUnit& unit)
{
    CString text = Text(__LINE__, "UW_SPEED") + "\n";
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next) {
        const CSubUnitDefinition& type = node->value->GetDefinition();
        // The speed is that of the sub-unit's type, while the box itself shows the statistic of
        // the whole unit, so the two need not agree.
        text += kTypeIcon + type.GetKey() + " " + node->value->GetName() + " - " +
                Decimals(type.GetStatistic(kStatMaximumSpeed), 0) + "kph\n";
    }
    return text;
}

CString SupplyText(const char* key, CFixedPoint level, CFixedPoint consumption)
{
    // The level is a share and is shown as a percentage, so 0.85 gives 85; the consumption is
    // printed as it is, with two decimals.
    return Text(__LINE__, key,
                {{"VAL", Decimals(level * CFixedPoint(kPercent), 0)}, {"CON", Decimals(consumption, 2)}});
}

CString DigInText(const CUnit& unit)
{
    const CCountry* owner = unit.GetOwnerCountry();
    // A unit without an owner country gets a cap of 0.
    const CFixedPoint cap = owner != nullptr ? GetDigInCap(*owner) : CFixedPoint();
    return Text(__LINE__, "UW_DUGIN", {{"CURR", Decimals(unit.GetDigIn(), 0)}, {"CAP", Decimals(cap, 0)}});
}

bool CarriesNuke(const CUnit& unit)
{
    // The cast gives null both for a unit without an order and for an order of another kind, so
    // neither needs a test of its own.
    const auto* mission = dynamic_cast<const CNukeMission*>(unit.GetOrder());
    return mission != nullptr && mission->HasNuke();
}

} // namespace

CString GetArmySupplyBaseText(const CUnit& army)
{
    const CProvince* province = army.GetLocationProvince();
    // An army on board is supplied from where its transport is based, not from where it is now. A
    // plane's base goes before a fleet's, and when neither has a base the army's own location
    // stands.
    if (const auto* carried = dynamic_cast<const CArmy*>(&army)) {
        CProvince* fleetBase = BaseProvince(carried->GetTransport());
        CProvince* planeBase = BaseProvince(carried->GetTransportPlane());
        if (planeBase != nullptr)
            province = planeBase;
        else if (fleetBase != nullptr)
            province = fleetBase;
    }
    // The tag is tested before its country is asked for. A province without a controller, or with
    // one that is not a friend of the army's owner, is shown as unknown even though its name could
    // be read.
    const CCountry* controller =
        province != nullptr && !province->GetController().IsNull() ? province->GetController().GetCountry() : nullptr;
    if (controller == nullptr || !controller->IsFriend(army.GetOwner(), true))
        return kUnknownPlace;
    return province->GetName();
}

CString GetBaseAndRangeText(const CUnit& unit)
{
    const CUnitBase* base = unit.GetBase();
    // Only air units go through HomeProvince, so a wing on a carrier names the port of the
    // carrier's fleet. Other units name the province of their base directly.
    const CProvince* province = base == nullptr ? nullptr : unit.IsAir() ? HomeProvince(*base) : base->GetProvince();
    if (province == nullptr)
        return kUnknownPlace;
    // With a range of 500 the text is the province's name followed directly by (500km).
    return province->GetName() + "(" + Decimals(Statistic(unit, kStatRange), 0) + "km)";
}

bool IsCombinedArmsSoftness(CFixedPoint softness)
{
    // The raw values are thousandths: 0.330 and 0.670 count as combined arms, 0.329 and 0.671 do
    // not.
    return softness.GetRaw() >= kCombinedArmsLow && softness.GetRaw() <= kCombinedArmsHigh;
}

CString GetCommandRangeText(const CUnit& unit)
{
    CString text;
    // Being out of range means something only below a headquarters, so a unit without a parent
    // gets no such line.
    if (unit.GetParent() != nullptr && unit.IsOutOfCommandRange())
        text += Text(__LINE__, "UW_DIS_OUT_OF_RANGE") + "\n";
    if (unit.GetLevel() <= kCorpsLevel)
        text += Text(__LINE__, "UW_EFFECTIVE_RADIO_STRENGTH",
                     {{"HQ", CUnit::GetLevelName(unit.GetLevel())}, {"DISTANCE", Decimals(unit.GetRadioStrength(), 0)}}) +
                "\n";
    // Goes from the nearest level up to the top, and only over levels above the unit's own. A unit
    // of level 5 can get four lines, for levels 3, 2, 1 and 0; one of level 2 gets at most two,
    // and one of level 0 none. Levels missing from its chain are left out.
    for (int level = kCorpsLevel; level >= 0; --level) {
        const CUnit* headquarters = unit.GetLevel() > level ? FindHeadquarters(unit, level) : nullptr;
        if (headquarters != nullptr)
            text += DistanceLine(unit, *headquarters);
    }
    return text;
}

// The base class is built first, so GetWindow can already be used to look up the widgets in the
// initialiser list. The lookups are not repeated in Update.
CUnitStatusEntry::CUnitStatusEntry(TInGameViewOwner& owner, CUnit& unit)
    : CUnitViewBaseEntry(owner.GetViewGui(), nullptr, CString("sup_unit_status")),
      m_widgets{CWindowText(GetWindow(), "unitattrition"),
                CWindowText(GetWindow(), "unitlocation"),
                CWindowText(GetWindow(), "unitbase"),
                CWindowText(GetWindow(), "speed"),
                FindIcon(GetWindow(), "unit_cw_strip"),
                FindIcon(GetWindow(), "supply_status"),
                FindIcon(GetWindow(), "fuel_status"),
                FindIcon(GetWindow(), "unitstatus_distance"),
                FindIcon(GetWindow(), "unitstatus_moving"),
                FindIcon(GetWindow(), "unitstatus_combinedarms"),
                FindIcon(GetWindow(), "unitstatus_nuke"),
                FindIcon(GetWindow(), "unitstatus_dugin"),
                FindIcon(GetWindow(), "unitstatus_delay")},
      m_unit(&unit, unit.GetName()),
      m_owner(&owner), m_locationGlue(this, &CUnitStatusEntry::OnLocationButton)
{
    BindButton(GetWindow(), "unit_location_button", m_locationGlue);
    Update();
}

CUnitStatusEntry::~CUnitStatusEntry()
{
    // The glue is a member of this entry and must be off the button before it is destroyed.
    UnbindButton(GetWindow(), "unit_location_button", m_locationGlue);
}

void CUnitStatusEntry::Show()
{
    CUnitViewBaseEntry::Show();
    // Update comes after the base class has shown the window, so ShowIcons has the last word on
    // which icons are visible.
    Update();
}

void CUnitStatusEntry::Update()
{
    const CUnit* unit = ResolveUnit();
    if (unit == nullptr || GetWindow() == nullptr)
        return;
    const CSubUnit* first = FirstSubUnit(*unit);
    const CProvince* location = unit->GetLocationProvince();
    // Attrition needs both a sub-unit and a province; lacking either, the text is a question mark
    // instead of a misleading zero.
    m_widgets.attrition.Set(first != nullptr && location != nullptr
                                ? Decimals(location->GetAttrition(*first), 0) + "%"
                                : CString("?%"));
    m_widgets.location.Set(location != nullptr ? location->GetName() : CString());
    // For armies this is where supplies come from; for fleets and air units it is the base with
    // the range behind it.
    m_widgets.base.Set(unit->IsArmy() ? GetArmySupplyBaseText(*unit) : GetBaseAndRangeText(*unit));
    m_widgets.speed.Set(Decimals(Statistic(*unit, kStatMaximumSpeed), 0) + "kph");
    ShowIcons(*unit);
}

void CUnitStatusEntry::ShowIcons(const CUnit& unit) const
{
    // The strip is for armies; for the other kinds it is hidden again at every update.
    if (m_widgets.widthStrip != nullptr && !unit.IsArmy())
        m_widgets.widthStrip->ForceHide();
    else
        SetIconValue(m_widgets.widthStrip, GetCombatWidthFrame(Statistic(unit, kStatCombatWidth)));
    SetIconValue(m_widgets.supplies, WholePercent(unit.GetSupplies()));
    SetIconValue(m_widgets.fuel, WholePercent(unit.GetFuel()));
    SetWidgetVisible(m_widgets.distance, unit.IsArmy());
    // The same test as in GetCommandRangeText, so the icon's frame and the tooltip's first line
    // agree. A unit without a parent shows the in-range frame.
    const bool outOfRange = unit.GetParent() != nullptr && unit.IsOutOfCommandRange();
    if (unit.IsArmy())
        SetIconValue(m_widgets.distance, outOfRange ? kOutOfRangeFrame : kInRangeFrame);
    SetWidgetVisible(m_widgets.moving, unit.IsMoving());
    // The icon goes by the unit's overall softness, so a mix of soft and hard sub-units that
    // averages 0.5 shows it.
    SetWidgetVisible(m_widgets.combinedArms, IsCombinedArmsSoftness(Statistic(unit, kStatSoftness)));
    SetWidgetVisible(m_widgets.nuke, CarriesNuke(unit));
    // Digging in and attack delay show their icons only while above zero; their tooltips hold the
    // numbers.
    SetWidgetVisible(m_widgets.dugIn, unit.GetDigIn() > CFixedPoint());
    SetWidgetVisible(m_widgets.delay, unit.GetAttackDelay() > CFixedPoint());
}

CTextLine CUnitStatusEntry::GetTooltip(const CGuiObject* widget) const
{
    const CUnit* unit = ResolveUnit();
    CTextLine line;
    // Without a unit or a widget the text stays empty.
    if (unit != nullptr && widget != nullptr)
        line.text = GetTooltipText(*unit, widget->GetName());
    return line;
}

// The names have to match those the constructor looks up, or the widget loses its tooltip. A name
// not listed here, such as that of the location button, ends at the empty text.
CString CUnitStatusEntry::GetTooltipText(const CUnit& unit, const CString& name) const
{
    if (name == "unitattrition") {
        const CSubUnit* first = FirstSubUnit(unit);
        const CProvince* location = unit.GetLocationProvince();
        // The same two conditions as in Update: where the box shows the question mark, the tooltip
        // is empty.
        return first != nullptr && location != nullptr ? location->GetAttritionTooltip(*first) : CString();
    }
    if (name == "unitlocation")
        return Text(__LINE__, "UW_LOC_IRO");
    if (name == "unitbase")
        return Text(__LINE__, unit.IsArmy() ? "UW_SUPPLIES_FROM" : "UW_BASED_FROM");
    // The strip can show only a frame for the width; the exact value, with one decimal, is given
    // here.
    if (name == "unit_cw_strip")
        return Text(__LINE__, "UNIT_COMBAT_WIDTH") + ": " + kColourNeutral +
               Decimals(Statistic(unit, kStatCombatWidth), 1) + kColourEnd + "\n";
    if (name == "unitstatus_delay")
        return GetAttackDelayText(unit);
    if (name == "unitstatus_nuke")
        return Text(__LINE__, "UW_CARRYING_NUKE");
    if (name == "unitstatus_dugin")
        return DigInText(unit);
    if (name == "unitstatus_combinedarms")
        return Text(__LINE__, "BM_COMBINED_ARMS");
    if (name == "supply_status")
        return SupplyText("UW_SUPPLY_STATUS", unit.GetSupplies(), unit.GetSupplyConsumption());
    if (name == "fuel_status")
        return SupplyText("UW_SUPPLY_FUEL", unit.GetFuel(), unit.GetFuelConsumption());
    // A unit that is moving while in combat keeps its icon, since ShowIcons tests only the
    // movement, but gets no arrival text.
    if (name == "unitstatus_moving")
        return unit.IsMoving() && !unit.IsInCombat() ? GetArrivalText(unit) : CString();
    if (name == "unitstatus_distance")
        return GetCommandRangeText(unit);
    if (name == "speed")
        return SpeedText(unit);
    return CString();
}

void CUnitStatusEntry::OnLocationButton()
{
    // The province is read at the click, so the map goes to where the unit is now, not to where it
    // was when the entry was built.
    if (CUnit* unit = ResolveUnit())
        m_owner->CenterOnProvince(unit->GetLocationProvince());
}
