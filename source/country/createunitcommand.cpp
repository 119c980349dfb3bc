/*
 * Carries a request for a new army, fleet or air unit between machines and carries it out. The
 * fields travel through WriteFields and ReadField, while IsAllowedFrom judges the sender and
 * IsValid the content against the game state. Execute runs IsValid itself, makes the unit, gives
 * it its id, owner, name, place and base, moves any split-off sub-units in and tells the AI last.
 * The sub-unit list decides the mode: when empty, the reserved id is used, otherwise a new one is
 * drawn.
 */
#include "source/country/createunitcommand.h"

#include <algorithm>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aisubscriber.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/game/reservedids.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/hierarchycommands.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"
#include "source/units/unitcommand.h"

namespace
{

constexpr int kFleetLevel = 5;
constexpr int kAirLevel = 6;

// A building of size zero counts as no base, the same as a null one; only a size above zero will
// do.
bool HasBuilding(const CProvinceBuilding* building)
{
    return building && building->GetSize() > CFixedPoint();
}

} // namespace

CCreateUnitCommand::CCreateUnitCommand(const CCountryTag& country, int province, int kind, int base,
                                       const std::vector<CSubUnit*>& subUnits)
    : CCommand(kType), m_country(country), m_province(province), m_base(base), m_kind(kind)
{
    // The id stays unset here, because a filled list is what marks the command as a split.
    for (CSubUnit* subUnit : subUnits)
        m_subUnits.AddTail(CRef(subUnit, subUnit->GetName()));
}

void CCreateUnitCommand::WriteFields(CTokenWriter& writer)
{
    CCommand::WriteFields(writer);
    WriteCountryTag(writer, kKeywordCountry, m_country);
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteKeyID(kKeywordId, m_id);
    writer.WriteInt(kKeywordType, m_kind);
    WriteFlag(writer, kKeywordClientOnly, m_clientOnly);
    writer.WriteInt(kKeywordBase, m_base);
    WriteRefList(writer, kKeywordSubUnit, m_subUnits);
}

void CCreateUnitCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordCountry:
        m_country = ReadCountryTag(reader);
        break;
    case kKeywordProvince:
        reader.ReadInt(m_province);
        break;
    case kKeywordId:
        m_id = reader.ReadID();
        break;
    case kKeywordType:
        reader.ReadInt(m_kind);
        break;
    case kKeywordClientOnly:
        m_clientOnly = ReadFlag(reader);
        break;
    case kKeywordBase:
        reader.ReadInt(m_base);
        break;
    case kKeywordSubUnit:
        ReadRefInto(reader, m_subUnits);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CCreateUnitCommand::IsBaseValid() const
{
    if (m_base == -1)
        return true;
    const CProvince* base = GetCurrentGameState().GetProvince(m_base);
    if (!base)
        return false;
    if (m_kind == kFleet)
        return HasBuilding(base->GetNavalBaseBuilding());
    if (m_kind == kAir)
        return HasBuilding(base->GetAirBaseBuilding());
    // An army passes with any existing province as its base, since SetBase ignores the base for
    // armies.
    return true;
}

bool CCreateUnitCommand::AreSubUnitsValid()
{
    // Catches a sub-unit named twice: with A, B, A the first two are stored, the third is found
    // among them and the whole command is refused.
    std::vector<const CSubUnit*> seen;
    for (auto* node = m_subUnits.GetHead(); node; node = node->next) {
        const CSubUnit* subUnit = ResolveSubUnit(node->value);
        const CUnit* unit = subUnit ? subUnit->GetUnit() : nullptr;
        if (!unit || unit->GetOwner().GetIndex() != m_country.GetIndex() || !unit->GetLocationProvince() ||
            unit->GetLocationProvince()->GetId() != m_province ||
            std::find(seen.begin(), seen.end(), subUnit) != seen.end())
            return false;
        seen.push_back(subUnit);
    }
    return true;
}

bool CCreateUnitCommand::IsValid()
{
    const CProvince* province = GetCurrentGameState().GetProvince(m_province);
    // The province is tested for null before IsLand reads it. A kind outside 0 to 2 must stop
    // here: a 3 would get an army from MakeUnit, yet Execute would announce it to the AI as an air
    // unit.
    return !m_clientOnly && GetCommandCountry(m_country) && m_country.IsReal() && m_kind >= kArmy &&
           m_kind <= kAir && province && (m_kind != kArmy || province->IsLand()) && IsBaseValid() &&
           (IsSplit() ? AreSubUnitsValid() : AreIdsFree({{m_id}}));
}

bool CCreateUnitCommand::IsAllowedFrom(const CCommandSender& sender)
{
    if (!ControlsCountry(sender, m_country))
        return false;
    if (!IsSplit())
        return AreIdsOfSender({{m_id}}, sender);
    // A split has no reserved id to tie it to the sender, so the sender must control the unit of
    // each named sub-unit instead.
    for (auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (!ControlsSubUnitOf(sender, node->value))
            return false;
    }
    return true;
}

CUnit* CCreateUnitCommand::MakeUnit() const
{
    if (m_kind == kFleet)
        return new CNavy();
    if (m_kind == kAir)
        return new CAir();
    return new CArmy(kDivisionLevel);
}

void CCreateUnitCommand::SetBase(CUnit& unit) const
{
    CProvince* base = m_base >= 0 ? GetCurrentGameState().GetProvince(m_base) : nullptr;
    if (!base || m_kind == kArmy)
        return;
    unit.SetBase(m_kind == kFleet ? base->GetNavalBase() : base->GetAirBase());
}

void CCreateUnitCommand::Execute()
{
    // Refusal comes before anything is changed, so a rejected split draws no id from the unit
    // counter.
    if (!IsValid())
        return;
    // The flag's earlier value is put back at the end, so a creation already under way around this
    // one still finds it set. A return added in between would leave the flag true.
    const bool creating = GetUnitCreationFlag();
    SetUnitCreationFlag(true);
    CCountry& country = *GetCommandCountry(m_country);
    CProvince* province = GetCurrentGameState().GetProvince(m_province);
    CUnit* unit = MakeUnit();
    unit->SetLevel(m_kind == kFleet ? kFleetLevel : m_kind == kAir ? kAirLevel : kDivisionLevel);
    unit->SetID(IsSplit() ? NewUnitId() : m_id);
    unit->SetOwner(m_country);
    unit->SetName(country.GetUnitName(*unit, province));
    country.AddUnit(unit);
    unit->SetLocation(province);
    SetBase(*unit);
    // Needs the id set above, since each transfer names the new unit by it.
    MoveSubUnits(*unit);
    if (m_kind == kArmy) {
        NotifyAINewArmy(unit);
        NotifyAIArmyArrived(unit);
    } else if (m_kind == kFleet) {
        NotifyAINewNavy(unit);
        NotifyAINavyArrived(unit);
    } else {
        NotifyAINewAir(unit);
    }
    SetUnitCreationFlag(creating);
}

// The transfer's own rules apply to each sub-unit, before the AI hears of
// the unit, so that it finds what it split off inside.
void CCreateUnitCommand::MoveSubUnits(CUnit& unit)
{
    for (auto* node = m_subUnits.GetHead(); node; node = node->next) {
        if (CSubUnit* subUnit = ResolveSubUnit(node->value))
            CTransferSubUnitCommand(unit.GetID(), *subUnit, false).Execute();
    }
}

std::unique_ptr<CCommand> CCreateUnitCommand::Clone(const CString&) const
{
    return std::make_unique<CCreateUnitCommand>(*this);
}
