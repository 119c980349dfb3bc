#include "source/units/unitcommands.h"

#include <algorithm>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/unitplan.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/orderkinds.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

// The machine leads the country of the unit the reference names.
bool ControlsUnitOf(const CCommandSender& sender, CRef& reference)
{
    const CUnit* unit = reference.ResolveUnit();
    return unit && ControlsCountry(sender, unit->GetOwner());
}

bool FindPathWith(bool avoid, bool safe, CUnit& unit, CProvince* start, CProvince* target, CList<int>& path)
{
    if (avoid)
        return CPathFind::FindPath(CVerySafePathFind(), &unit, start, target, path);
    if (safe)
        return CPathFind::FindPath(CSafePathFind(), &unit, start, target, path);
    return CPathFind::FindPath(CPathFind(), &unit, start, target, path);
}

void WriteSetBool(CTokenWriter& writer, int key, bool value)
{
    if (value)
        writer.WriteBool(key, true);
}

// A province id of the map; 0 and other ids name none.
CProvince* MapProvince(int id)
{
    return id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
}

bool AreMapProvinces(const CList<int>& provinces)
{
    for (const auto* node = provinces.GetHead(); node; node = node->next) {
        if (!MapProvince(node->value))
            return false;
    }
    return true;
}

// The organisation limits of the stances, by stance.
constexpr EUnitMilitaryDefine kStanceOrganisationLimits[] = {
    kMilitaryAggressiveOrganisationLimit, kMilitaryDefensiveOrganisationLimit, kMilitaryPassiveOrganisationLimit};

} // namespace

CMoveCommand::CMoveCommand(CUnit& unit, int province, bool clear, bool safe, bool avoid)
    : CCommand(kType), m_unit(&unit), m_province(province), m_location(unit.GetLocation()), m_clear(clear),
      m_safe(safe), m_avoid(avoid)
{
}

void CMoveCommand::WriteFields(CTokenWriter& writer)
{
    m_unit.Write(writer, kKeywordUnit);
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteInt(kKeywordLocation, m_location);
    WriteSetBool(writer, kKeywordClear, m_clear);
    WriteSetBool(writer, kKeywordSafe, m_safe);
    WriteSetBool(writer, kKeywordAvoid, m_avoid);
    CCommand::WriteFields(writer);
}

void CMoveCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUnit:
        m_unit.Read(reader);
        break;
    case kKeywordProvince:
        reader.ReadInt(m_province);
        break;
    case kKeywordLocation:
        reader.ReadInt(m_location);
        break;
    case kKeywordClear:
        reader.ReadBool(m_clear);
        break;
    case kKeywordSafe:
        reader.ReadBool(m_safe);
        break;
    case kKeywordAvoid:
        reader.ReadBool(m_avoid);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CMoveCommand::IsValid()
{
    const CUnit* unit = m_unit.ResolveUnit();
    const CProvince* target = m_province == 0 ? nullptr : GetCurrentGameState().GetProvince(m_province);
    return unit && target && unit->CanReach(*target, m_safe, false);
}

bool CMoveCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsUnitOf(sender, m_unit);
}

// A fleet held in battle only withdraws towards the province; any other
// unit sets out on a new path, idle and free of its planned dates.
void CMoveCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *m_unit.ResolveUnit();
    if (unit.IsNavy() && unit.IsInCombat() && !unit.CanDisengage()) {
        unit.SetRetreatTarget(m_province);
        return;
    }
    SearchPath(unit);
}

void CMoveCommand::SearchPath(CUnit& unit)
{
    CCurrentGameState& state = GetCurrentGameState();
    CProvince* start = unit.GetLocationProvince();
    if (!m_clear && unit.IsMoving())
        start = state.GetProvince(unit.GetPath().GetTailData());
    CList<int> path;
    if (!start || !FindPathWith(m_avoid, m_safe, unit, start, state.GetProvince(m_province), path)) {
        unit.RecordFailedMove(m_province, state.GetDate());
        return;
    }
    unit.AddMovementProgress(path, m_clear);
    unit.SetDatePair(CKovDate(), CKovDate());
    unit.SetOrder(CreateOrderByType(&unit, kKeywordNone, nullptr));
}

std::unique_ptr<CCommand> CMoveCommand::Clone(const CString&) const
{
    return std::make_unique<CMoveCommand>(*this);
}

CDisbandCommand::CDisbandCommand(CUnit& unit) : CCommand(kType), m_unit(&unit)
{
}

void CDisbandCommand::WriteFields(CTokenWriter& writer)
{
    m_unit.Write(writer, kKeywordUnit);
    CCommand::WriteFields(writer);
}

void CDisbandCommand::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordUnit)
        m_unit.Read(reader);
    else
        CCommand::ReadField(reader, key);
}

bool CDisbandCommand::IsValid()
{
    const CUnit* unit = m_unit.ResolveUnit();
    const CCountry* owner = unit ? unit->GetOwnerCountry() : nullptr;
    return owner && owner->CanDisbandUnit(*unit);
}

bool CDisbandCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsUnitOf(sender, m_unit);
}

// The men of the unit's own brigades go home in proportion to their
// strength; a leader lost at sea leaves the owner's leaders.
void CDisbandCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *m_unit.ResolveUnit();
    CCountry& owner = *unit.GetOwnerCountry();
    CCurrentGameState& state = GetCurrentGameState();
    if (unit.GetOwner() == state.GetPlayerCountry() && unit.GetSubUnitCount() > 0)
        CMessageHandler::GetInstance().ShowGameMessage("DISBAND", unit.GetOwner(), CCountryTag(),
                                                       {{"UNIT", unit.GetName()}});
    const CProvince* location = unit.GetLocationProvince();
    if (location && !location->IsLand() && unit.HasLeader()) {
        owner.RemoveActiveLeader(unit.GetLeader());
        unit.SetLeader(GetNullLeader());
    }
    const CFixedPoint fullStrength = unit.GetStatistics().GetDefaultStrength();
    if (fullStrength > CFixedPoint()) {
        const CFixedPoint returned = unit.GetStrength() / fullStrength * unit.GetStatistics().GetBuildCostMP();
        owner.SetManpower(std::max(owner.GetManpower() + returned, CFixedPoint()));
    }
    state.DeleteUnit(&unit);
}

std::unique_ptr<CCommand> CDisbandCommand::Clone(const CString&) const
{
    return std::make_unique<CDisbandCommand>(*this);
}

CSetOrderCommand::CSetOrderCommand() : CCommand(kType), m_which(kKeywordNone)
{
}

CSetOrderCommand::CSetOrderCommand(CUnit& unit, int which, int province, const CKovDate& startDate,
                                   const CKovDate& deathDate, const CID& target)
    : CCommand(kType), m_unit(&unit), m_which(which), m_province(province), m_startDate(startDate),
      m_deathDate(deathDate), m_target(target), m_stance(kStanceDefensive), m_time(2), m_stop(CFixedPoint(-1))
{
}

void CSetOrderCommand::WriteFields(CTokenWriter& writer)
{
    m_unit.Write(writer, kKeywordUnit);
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteKeyword(kKeywordWhich, m_which);
    WriteDate(writer, kKeywordStartDate, m_startDate);
    WriteDate(writer, kKeywordDeathDate, m_deathDate);
    writer.WriteKeyID(kKeywordTarget, m_target);
    writer.WriteInt(kKeywordStance, m_stance);
    writer.WriteInt(kKeywordTime, m_time);
    WriteDate(writer, kKeywordActivationDate, m_activationDate);
    WriteDate(writer, kKeywordEndDate, m_endDate);
    for (const auto* node = m_objectives.GetHead(); node; node = node->next)
        writer.WriteInt(kKeywordObjectives, node->value);
    if (m_stop > CFixedPoint())
        writer.WriteFixedPoint(kKeywordStop, m_stop);
    CCommand::WriteFields(writer);
}

void CSetOrderCommand::ReadField(CTokenReader& reader, int key)
{
    int objective = 0;
    switch (key) {
    case kKeywordUnit:
        m_unit.Read(reader);
        break;
    case kKeywordProvince:
        reader.ReadInt(m_province);
        break;
    case kKeywordWhich:
        m_which = reader.GetValue().type;
        break;
    case kKeywordStartDate:
        m_startDate = ReadDate(reader);
        break;
    case kKeywordDeathDate:
        m_deathDate = ReadDate(reader);
        break;
    case kKeywordTarget:
        m_target = reader.ReadID();
        break;
    case kKeywordStance:
        reader.ReadInt(m_stance);
        break;
    case kKeywordTime:
        reader.ReadInt(m_time);
        break;
    case kKeywordActivationDate:
        m_activationDate = ReadDate(reader);
        break;
    case kKeywordEndDate:
        m_endDate = ReadDate(reader);
        break;
    case kKeywordObjectives:
        reader.ReadInt(objective);
        m_objectives.AddTail(objective);
        break;
    case kKeywordStop:
        reader.ReadFixedPoint(m_stop);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CSetOrderCommand::IsValid()
{
    CUnit* unit = m_unit.ResolveUnit();
    if (!unit || !MapProvince(m_province) || GetOrderTypeIndex(m_which) >= kOrderKindCount)
        return false;
    if (!unit->IsArmy() && !unit->GetBase())
        return false;
    return AreMapProvinces(m_objectives) && (m_target == CID() || LookupPersistentObject(m_target));
}

bool CSetOrderCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsUnitOf(sender, m_unit);
}

// The unit's planned dates change only with an order it can take.
void CSetOrderCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *m_unit.ResolveUnit();
    std::unique_ptr<COrder> order = MakeOrder(unit);
    if (!order || !order->CanExecute())
        return;
    unit.SetDatePair(m_startDate, m_deathDate);
    unit.SetOrder(order.release());
}

std::unique_ptr<COrder> CSetOrderCommand::MakeOrder(CUnit& unit)
{
    std::unique_ptr<COrder> order(CreateOrderByType(&unit, m_which, MapProvince(m_province)));
    if (!order)
        return nullptr;
    order->SetTargetId(m_target);
    order->SetStance(m_stance);
    order->SetStartDate(m_activationDate);
    order->SetEndDate(m_endDate);
    order->SetTime(m_time);
    if (m_stop > CFixedPoint())
        order->SetStop(m_stop);
    else if (m_stance >= kStanceAggressive && m_stance <= kStancePassive)
        order->SetStop(MilitaryDefine(kStanceOrganisationLimits[m_stance]));
    return order;
}

std::unique_ptr<CCommand> CSetOrderCommand::Clone(const CString&) const
{
    return std::make_unique<CSetOrderCommand>(*this);
}

CSetPlanAxisCommand::CSetPlanAxisCommand(CUnit& unit, const CList<int>& path, const CList<int>& path2)
    : CCommand(kType), m_unit(&unit), m_path(path), m_path2(path2)
{
}

void CSetPlanAxisCommand::WriteFields(CTokenWriter& writer)
{
    m_unit.Write(writer, kKeywordUnit);
    writer.WriteIntList(kKeywordPath, m_path);
    writer.WriteIntList(kKeywordPath2, m_path2);
    CCommand::WriteFields(writer);
}

void CSetPlanAxisCommand::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordUnit:
        m_unit.Read(reader);
        break;
    case kKeywordPath:
        reader.ReadIntList(m_path);
        break;
    case kKeywordPath2:
        reader.ReadIntList(m_path2);
        break;
    default:
        CCommand::ReadField(reader, key);
        break;
    }
}

bool CSetPlanAxisCommand::IsValid()
{
    return m_unit.ResolveUnit() && AreMapProvinces(m_path) && AreMapProvinces(m_path2);
}

bool CSetPlanAxisCommand::IsAllowedFrom(const CCommandSender& sender)
{
    return ControlsUnitOf(sender, m_unit);
}

void CSetPlanAxisCommand::Execute()
{
    if (!IsValid())
        return;
    CUnitPlan& plan = m_unit.ResolveUnit()->GetPlan();
    plan.SetFirstAxis(m_path);
    plan.SetSecondAxis(m_path2);
}

std::unique_ptr<CCommand> CSetPlanAxisCommand::Clone(const CString&) const
{
    return std::make_unique<CSetPlanAxisCommand>(*this);
}
