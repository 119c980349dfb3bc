/*
 * Script effects that add a unit to a country, take a leader out of active service, or hand part
 * of one country's forces to another. They look up their countries and provinces in the event
 * scope when they run, and do nothing if one they need is absent. The descriptions go through the
 * same lookups, or the same clamped share, as the execution. Values and shares are held in
 * thousandths, and their products are taken in 64 bits before they are cut back.
 */
#include "source/script/uniteffects.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/token.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/colourmark.h"
#include "source/common/datafile.h"
#include "source/common/nameorempty.h"
#include "source/config/settings.h"
#include "source/country/country.h"
#include "source/game/idcounters.h"
#include "source/map/province.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"
#include "source/units/leader.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"
#include "source/units/unitlist.h"

namespace
{

constexpr int kScale = 1000;

// A product of fixed-point numbers taken in 64 bits, kept to 32.
CFixedPoint Product(CFixedPoint a, CFixedPoint b)
{
    // Both raw values carry the factor 1000, so their product carries it twice and one is divided
    // out: 1.5 times 0.5 is 1500 * 500 / 1000 = 750, or 0.75. The division drops the remainder.
    return CFixedPoint::FromRawSaturated(std::int64_t{a.GetRaw()} * b.GetRaw() / kScale);
}

// The class of the unit has to suit the type it will hold; a type that is neither a regiment nor
// air gets a navy.
std::unique_ptr<CUnit> CreateUnitFor(const CSubUnitDefinition& type)
{
    if (type.IsRegiment())
        return std::make_unique<CArmy>();
    if (type.IsAir())
        return std::make_unique<CAir>();
    return std::make_unique<CNavy>();
}

// Units loaded on others, carrying others, bound to a theatre or fighting
// stay with their country.
bool StaysWithCountry(CUnit& unit)
{
    CArmy* army = unit.AsArmy();
    if (army && (army->IsOnTransport() || army->IsOnPlane()))
        return true;
    // Children hold back only a navy. An army that has them may still move, and MoveUnit detaches
    // them first.
    if (unit.IsNavy() && !unit.GetChildren().IsEmpty())
        return true;
    const auto* carrier = dynamic_cast<const CCarrierUnit*>(&unit);
    if (carrier && carrier->HasLoadedUnits())
        return true;
    return unit.IsInCombat() || unit.GetLevel() == 0;
}

// Names that are unique by the unit's number, until the countries name
// their units.
void NameNewUnit(CUnit& unit, CSubUnit& subUnit)
{
    // Needs the unit's ID and the sub-unit's definition to be set already. Number 57 of a type
    // named Infantry gives "57. Infantry" and, for the sub-unit, "1. 57. Infantry".
    unit.SetName(CString::FromInt(static_cast<int>(unit.GetID().number)) + ". " + subUnit.GetDefinition().GetName());
    subUnit.SetName(CString("1. ") + unit.GetName());
}

void ChangeManpower(CCountry& country, CFixedPoint delta)
{
    // Stops at zero: a country with 5 that loses 8 ends with 0, not -3.
    country.SetManpower(std::max(country.GetManpower() + delta, CFixedPoint()));
}

} // namespace

void CAddSubUnitEffect::HandleValue(const CToken& value)
{
    CIntEffect::HandleValue(value);
    // The flag is set anew for each value, so a later value other than "current" clears it. With
    // the flag set, m_value no longer names a province.
    m_current = value.IsType(kKeywordCurrent);
    if (m_current)
        m_value = 0;
}

void CAddSubUnitEffect::ReadValue(CTokenReader& reader)
{
    CIntEffect::ReadValue(reader);
    // The value is in thousandths: 1234000 is province 1234. The three words carry no id and are
    // exempt from the check; a bad id is logged but does not stop the reading.
    const int province = m_value / kScale;
    if (!IsThisValue() && !IsFromValue() && !m_current && (province == 0 || !IsScopeProvinceId(province)))
        LogDataError(reader, CString("The province ") + reader.GetValue().text + " of " + reader.GetKey().text +
                                 " is not on the map");
}

CProvince* CAddSubUnitEffect::GetProvince(const CEventScope& scope) const
{
    if (IsThisValue())
        return FindScopeProvince(scope.GetThisScope().GetProvince());
    if (IsFromValue())
        return FindScopeProvince(scope.GetThisScope().GetFromProvince());
    return FindScopeProvince(m_current ? scope.GetProvince() : m_value / kScale);
}

CCountry* CAddSubUnitEffect::GetCountry(const CEventScope& scope, const CProvince& province) const
{
    return CountryOf(m_current ? province.GetController() : scope.GetOwnCountry());
}

void CAddSubUnitEffect::Execute(CEventScope& scope, int)
{
    CProvince* province = GetProvince(scope);
    // The lookups come before the first NewUnitId call, so an effect that cannot run takes no ID.
    CCountry* country = province && m_type.IsValid() ? GetCountry(scope, *province) : nullptr;
    if (!country)
        return;
    std::unique_ptr<CSubUnit> subUnit = CreateSubUnitFor(m_type);
    subUnit->SetID(NewUnitId());
    subUnit->SetOwnerTag(country->GetCountryTag());
    subUnit->SetDefinition(m_type);
    // As a loaded sub-unit is: strength and organisation within the type's.
    subUnit->RebuildDefinition();
    subUnit->SetHome(province);
    std::unique_ptr<CUnit> unit = CreateUnitFor(m_type);
    unit->SetID(NewUnitId());
    unit->SetOwner(country->GetCountryTag());
    // Taken before release() empties the pointer, because the sub-unit is named only after the
    // unit has it.
    CSubUnit& added = *subUnit;
    unit->AddSubUnit(subUnit.release());
    NameNewUnit(*unit, added);
    unit->SetLocation(province);
    // The unit joins the country last, once it has its ID, owner, name and location.
    country->AddUnit(unit.release());
}

CString CAddSubUnitEffect::GetMergeText(CEventScope& scope)
{
    const CProvince* province = GetProvince(scope);
    return NameOrEmpty(province);
}

CString CAddSubUnitEffect::GetDescription(CEventScope& scope, const CString& prefix, int)
{
    if (!m_type.IsValid())
        return CString();
    CInternationalizedText text = GetScriptTemplate("ADD_SUB_UNIT_EFFECT");
    text.AddString("WHERE", Highlighted(prefix + GetMergeText(scope)));
    text.AddString("UNIT", Highlighted(m_type.GetName()));
    return RenderScriptText(text) + "\n";
}

CLeader* CKillLeaderEffect::FindServing(const CEventScope& scope) const
{
    const int id = m_value / 1000;
    // Zero and negative ids are not looked up; the cast would turn a negative one into a large
    // unsigned number.
    CLeader* leader = id > 0 ? FindLeader(static_cast<unsigned int>(id)) : nullptr;
    const CCountry* country = CountryOf(scope.GetOwnCountry());
    return leader && country && country->GetActiveLeaders().Contains(leader) ? leader : nullptr;
}

void CKillLeaderEffect::Execute(CEventScope& scope, int)
{
    CLeader* leader = FindServing(scope);
    if (!leader)
        return;
    // Needs no null check: FindServing returns a leader only when this same country exists.
    CCountry* country = CountryOf(scope.GetOwnCountry());
    for (const auto* node = country->GetUnits().GetHead(); node; node = node->next) {
        // The walk goes on after a match, so no unit of the country keeps the leader once he is
        // off the active list.
        if (node->value->GetLeader() == leader)
            node->value->SetLeader(GetNullLeader());
    }
    country->RemoveActiveLeader(leader);
}

CString CKillLeaderEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    const CLeader* leader = FindServing(scope);
    if (!leader)
        return CString();
    CInternationalizedText text = GetText(CSourceLocation(__FILE__, __LINE__), "KILL_LEADER_EFFECT");
    text.AddString("NAME", CString(kColourNeutral) + leader->GetName() + kColourEnd);
    return text.GetString(GetSettings()->GetGuiBlock());
}

CFixedPoint CSplitTroopsEffect::GetShare() const
{
    return std::clamp(m_value, CFixedPoint(), CFixedPoint(1));
}

void CSplitTroopsEffect::Execute(CEventScope& scope, int)
{
    CCountry* giver = CountryOf(scope.GetThisScope().GetOwnCountry());
    CCountry* receiver = CountryOf(scope.GetOwnCountry());
    if (!giver || !receiver || giver == receiver)
        return;
    MoveUnits(scope, *giver, *receiver);
    // Worked out once, before either total changes, so both countries are changed by the same
    // figure.
    const CFixedPoint manpower = Product(giver->GetManpower(), GetShare());
    ChangeManpower(*receiver, manpower);
    ChangeManpower(*giver, manpower.Negate());
}

void CSplitTroopsEffect::MoveUnits(CEventScope& scope, CCountry& giver, CCountry& receiver) const
{
    const CFixedPoint share = GetShare();
    // Whole percent for the draw: a share of 0.255 is raw 255 and gives 25.
    const int percent = share.GetRaw() * 100 / kScale;
    const CUnitList units(giver.GetUnits());
    // Budgets are in thousandths of a sub-unit and count the units that must stay as well. Ten
    // sub-units and a share of 0.25 give 10 * 250 = 2500.
    std::int64_t subUnitBudget = std::int64_t{units.GetSubUnitCount()} * share.GetRaw();
    std::int64_t armyBudget = std::int64_t{units.GetArmySubUnitCount()} * share.GetRaw();
    // The walk goes over the list as it stood: moved units leave it.
    const CList<CUnit*> snapshot = giver.GetUnits();
    for (const auto* node = snapshot.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        if (StaysWithCountry(unit))
            continue;
        // A budget only has to be above zero, so the last unit may overshoot it: with 500 left, a
        // unit of two sub-units still moves and leaves -1500. An army met after the army budget is
        // spent ends the walk for the units behind it too.
        if (subUnitBudget <= 0 || (unit.IsArmy() && armyBudget <= 0))
            return;
        // At 25 percent the remainders 0 to 24 move the unit; at 100 no remainder is high enough
        // to hold one back.
        if (scope.DrawInteger() % 100 >= percent)
            continue;
        const std::int64_t moved = std::int64_t{unit.GetSubUnitCount()} * kScale;
        subUnitBudget -= moved;
        if (unit.IsArmy())
            armyBudget -= moved;
        MoveUnit(unit, giver, receiver);
    }
}

void CSplitTroopsEffect::MoveUnit(CUnit& unit, CCountry& giver, CCountry& receiver) const
{
    // A copy is walked, since detaching a child can change the unit's own list.
    const CList<CUnit*> children = unit.GetChildren();
    for (const auto* node = children.GetHead(); node; node = node->next)
        node->value->DetachFromParent();
    CFixedPoint officers;
    for (const auto* node = unit.GetSubUnitList().GetHead(); node; node = node->next)
        officers += node->value->GetDefinition().GetStatistic(kStatOfficers);
    // The officers of the unit's types are scaled by the giver's ratio, and the same amount is
    // taken from one country and given to the other.
    const CFixedPoint moved = Product(officers, giver.GetOfficerRatio());
    giver.AddOfficers(moved.Negate());
    receiver.AddOfficers(moved);
    unit.SetLeader(GetNullLeader());
    unit.DetachFromParent();
    // The owner changes while the unit is in neither list, so no country lists a unit that carries
    // the other's tag.
    giver.RemoveUnit(&unit);
    unit.SetOwner(receiver.GetCountryTag());
    receiver.AddUnit(&unit);
}

CString CSplitTroopsEffect::GetDescription(CEventScope& scope, const CString&, int)
{
    CInternationalizedText text = GetScriptTemplate("SPLIT_TROOPS_EFF");
    text.AddString("NAME", scope.GetThisScope().GetOwnCountry().GetName());
    // A share of 0.25 gives 250 * 100000 / 1000 = 25000, which is 25. A script value of 1.5 shows
    // as 100, since the share is clamped first.
    text.AddString("VALUE", CString::FromFixedPoint(Product(GetShare(), CFixedPoint(100))));
    return RenderScriptText(text);
}
