/*
 * Carries out the commands that move a unit, disband it, give it an order or stop it. The fields
 * set by a constructor are streamed by WriteOwnFields and rebuilt key by key in ReadOwnField.
 * Execute works on the unit as it is at that moment: moving, disbanding and ordering first call
 * IsValid again, since the unit may have changed or gone after the command was made, and do
 * nothing when it fails. Stopping needs only that the unit still resolves.
 */
#include "source/units/unitcommands.h"

#include <algorithm>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/common/fieldforms.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/units/airorder.h"
#include "source/units/leader.h"
#include "source/units/militarydefines.h"
#include "source/units/navalsortieorder.h"
#include "source/units/order.h"
#include "source/units/orderkinds.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

bool FindPathWith(bool avoid, bool safe, CUnit& unit, CProvince* start, CProvince* target, CList<int>& path)
{
    // With both flags set, avoid wins and safe has no effect on the search.
    if (avoid)
        return CPathFind::FindPath(CVerySafePathFind(), &unit, start, target, path);
    if (safe)
        return CPathFind::FindPath(CSafePathFind(), &unit, start, target, path);
    return CPathFind::FindPath(CPathFind(), &unit, start, target, path);
}

// The organisation limits of the stances, by stance.
constexpr EMilitaryDefine kStanceOrganisationLimits[] = {
    kMilitaryAggressiveOrganisationLimit, kMilitaryDefensiveOrganisationLimit, kMilitaryPassiveOrganisationLimit};

} // namespace

CMoveCommand::CMoveCommand(CUnit& unit, int province, bool clear, bool safe, bool avoid)
    : CUnitCommand(kType, unit), m_province(province), m_location(unit.GetLocation()), m_clear(clear),
      m_safe(safe), m_avoid(avoid)
{
}

void CMoveCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteInt(kKeywordLocation, m_location);
    WriteFlag(writer, kKeywordClear, m_clear);
    WriteFlag(writer, kKeywordSafe, m_safe);
    WriteFlag(writer, kKeywordAvoid, m_avoid);
}

bool CMoveCommand::ReadOwnField(CTokenReader& reader, int key)
{
    switch (key) {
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
        // False hands the key on to the base class, which knows the keys that belong to all
        // commands.
        return false;
    }
    return true;
}

bool CMoveCommand::IsValid()
{
    const CUnit* unit = ResolveUnit();
    // The target may be null here; the return line tests it before CanReach gets a reference to
    // it.
    const CProvince* target = m_province == 0 ? nullptr : GetCurrentGameState().GetProvince(m_province);
    return unit && target && unit->CanReach(*target, m_safe, false);
}

// A fleet on a sortie takes the province as its next waypoint; one held in
// battle only withdraws towards it; any other unit sets out on a new path,
// idle and free of its planned dates.
void CMoveCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    // The sortie is tested before the battle, so a fleet on a sortie gets a waypoint even while it
    // is fighting. No path is searched and its order stays.
    if (auto* sortie = dynamic_cast<CNavalSortieOrder*>(unit.GetOrder())) {
        sortie->AddWaypoint(GetCurrentGameState().GetProvince(m_province));
        return;
    }
    // A fleet that cannot disengage yet only notes where to withdraw to; its path, order and
    // planned dates are left alone by this command.
    if (unit.IsNavy() && unit.IsInCombat() && !unit.CanDisengage()) {
        unit.SetRetreatTarget(m_province);
        return;
    }
    SearchPath(unit);
}

// Searches the path and changes the unit only once one is found. A failed search is recorded with
// the province and the date, and the unit keeps its route, dates and order.
void CMoveCommand::SearchPath(CUnit& unit)
{
    CCurrentGameState& state = GetCurrentGameState();
    CProvince* start = unit.GetLocationProvince();
    // A new leg has to join the end of the present route. With the unit in province 3 and a route
    // ending in 12, the search starts from 12 without clear and from 3 with it.
    if (!m_clear && unit.IsMoving())
        start = state.GetProvince(unit.GetPath().GetTailData());
    CList<int> path;
    if (!start || !FindPathWith(m_avoid, m_safe, unit, start, state.GetProvince(m_province), path)) {
        unit.RecordFailedMove(m_province, state.GetDate());
        return;
    }
    unit.AddMovementProgress(path, m_clear);
    // Empty dates and a "none" order replace whatever the unit was planned to do, so an earlier
    // mission does not go on beside the move.
    unit.SetDatePair(CKovDate(), CKovDate());
    unit.SetOrder(CreateOrderByType(&unit, kKeywordNone, nullptr));
}

// The copy constructor carries the unit reference and the move's fields over, so the copy can be
// executed apart from this command.
std::unique_ptr<CCommand> CMoveCommand::Clone(const CString&) const
{
    return std::make_unique<CMoveCommand>(*this);
}

bool CDisbandCommand::IsValid()
{
    const CUnit* unit = ResolveUnit();
    // A missing unit leaves the owner null as well, so the one test below covers both cases.
    const CCountry* owner = unit ? unit->GetOwnerCountry() : nullptr;
    return owner && owner->CanDisbandUnit(*unit);
}

// The men of the unit's own brigades go home in proportion to their
// strength; a leader lost at sea leaves the owner's leaders.
void CDisbandCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    CCountry& owner = *unit.GetOwnerCountry();
    CCurrentGameState& state = GetCurrentGameState();
    // The message comes before the deletion because it needs the unit's name and owner. A unit
    // without sub-units goes without one.
    if (unit.GetOwner() == state.GetPlayerCountry() && unit.GetSubUnitCount() > 0)
        CMessageHandler::GetInstance().ShowMessageOfType("DISBAND", unit.GetOwner(), CCountryTag(),
                                                       {{"UNIT", unit.GetName()}});
    const CProvince* location = unit.GetLocationProvince();
    // This too has to precede DeleteUnit, while the unit can still name its leader. On land this
    // step is skipped and the leader stays among the owner's active ones.
    if (location && !location->IsLand() && unit.HasLeader()) {
        owner.RemoveActiveLeader(unit.GetLeader());
        unit.SetLeader(GetNullLeader());
    }
    const CFixedPoint fullStrength = unit.GetStatistics().GetDefaultStrength();
    // The test keeps a unit with no default strength from causing a division by zero. With
    // strength 15 of 30 and a build cost of 10 men, 15 / 30 * 10 = 5 go back.
    if (fullStrength > CFixedPoint()) {
        const CFixedPoint returned = unit.GetStrength() / fullStrength * unit.GetStatistics().GetBuildCostMP();
        // A sum below zero is stored as 0.
        owner.SetManpower(std::max(owner.GetManpower() + returned, CFixedPoint()));
    }
    // The deletion comes last, since the reference to the unit must not be used after it.
    state.DeleteUnit(&unit);
}

std::unique_ptr<CCommand> CDisbandCommand::Clone(const CString&) const
{
    return std::make_unique<CDisbandCommand>(*this);
}

CSetOrderCommand::CSetOrderCommand() : CUnitCommand(kType), m_which(kKeywordNone)
{
}

CSetOrderCommand::CSetOrderCommand(CUnit& unit, int which, int province, const CKovDate& startDate,
                                   const CKovDate& deathDate, const CID& target)
    : CUnitCommand(kType, unit), m_which(which), m_province(province), m_startDate(startDate),
      m_deathDate(deathDate), m_target(target), m_stance(kStanceDefensive), m_time(2), m_stop(CFixedPoint(-1))
{
}

void CSetOrderCommand::WriteOwnFields(CTokenWriter& writer)
{
    writer.WriteInt(kKeywordProvince, m_province);
    writer.WriteKeyword(kKeywordWhich, m_which);
    WriteDate(writer, kKeywordStartDate, m_startDate);
    WriteDate(writer, kKeywordDeathDate, m_deathDate);
    writer.WriteKeyID(kKeywordTarget, m_target);
    writer.WriteInt(kKeywordStance, m_stance);
    writer.WriteInt(kKeywordTime, m_time);
    WriteDate(writer, kKeywordActivationDate, m_activationDate);
    WriteDate(writer, kKeywordEndDate, m_endDate);
    // The key is repeated for each province, and the reader adds each to the tail, so the
    // objectives keep their order.
    for (const auto* node = m_objectives.GetHead(); node; node = node->next)
        writer.WriteInt(kKeywordObjectives, node->value);
    if (m_stop > CFixedPoint())
        writer.WriteFixedPoint(kKeywordStop, m_stop);
}

bool CSetOrderCommand::ReadOwnField(CTokenReader& reader, int key)
{
    // Declared ahead of the switch, because a jump to a later case label may not pass an
    // initialised variable in the same scope.
    int objective = 0;
    switch (key) {
    case kKeywordProvince:
        reader.ReadInt(m_province);
        break;
    case kKeywordWhich:
        // The kind is the keyword itself, so the token's type is stored and no number is parsed.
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
        return false;
    }
    return true;
}

bool CSetOrderCommand::IsValid()
{
    CUnit* unit = ResolveUnit();
    if (!unit || !FindMapProvince(m_province) || GetOrderTypeIndex(m_which) >= kOrderKindCount)
        return false;
    // The stance later indexes the table of organisation limits, so a value outside the range must
    // be stopped here.
    if (m_stance < kStanceAggressive || m_stance > kStancePassive || m_time < 0 || m_time > 2)
        return false;
    if (!unit->IsArmy() && !unit->GetBase())
        return false;
    // An empty id means no target and passes. Zero is not allowed among the objectives, so each
    // lookup in MakeOrder finds a province.
    return AreMapProvinces(m_objectives) && (m_target == CID() || LookupPersistentObject(m_target));
}

// The unit's planned dates change only with an order it can take.
void CSetOrderCommand::Execute()
{
    if (!IsValid())
        return;
    CUnit& unit = *ResolveUnit();
    // The order is built in full before the unit is touched. If CanExecute refuses, the unique_ptr
    // deletes the new order and the unit keeps its old order and dates.
    std::unique_ptr<COrder> order = MakeOrder(unit);
    if (!order || !order->CanExecute())
        return;
    unit.SetDatePair(m_startDate, m_deathDate);
    // The release gives up the command's hold on the order, so that it is not deleted at the end
    // of this function.
    unit.SetOrder(order.release());
}

std::unique_ptr<COrder> CSetOrderCommand::MakeOrder(CUnit& unit)
{
    std::unique_ptr<COrder> order(CreateOrderByType(&unit, m_which, FindMapProvince(m_province)));
    if (!order)
        return nullptr;
    order->SetTargetId(m_target);
    order->SetStance(m_stance);
    order->SetStartDate(m_activationDate);
    order->SetEndDate(m_endDate);
    order->SetTime(m_time);
    // The stance's limit fills in for a stop of 0 or less. This relies on IsValid having checked
    // the stance.
    if (m_stop > CFixedPoint())
        order->SetStop(m_stop);
    else
        order->SetStop(MilitaryDefine(kStanceOrganisationLimits[m_stance]));
    // Objectives are passed on to air orders only; for any other kind the list is streamed and
    // checked but does not reach the order.
    if (auto* mission = dynamic_cast<CAirOrder*>(order.get())) {
        for (const auto* node = m_objectives.GetHead(); node; node = node->next)
            mission->AddTargetProvince(FindMapProvince(node->value));
    }
    return order;
}

std::unique_ptr<CCommand> CSetOrderCommand::Clone(const CString&) const
{
    return std::make_unique<CSetOrderCommand>(*this);
}

void CCancelMovementCommand::Execute()
{
    // A unit that has gone in the meantime is passed over without effect.
    if (CUnit* unit = ResolveUnit())
        unit->EnterProvince(true);
}

std::unique_ptr<CCommand> CCancelMovementCommand::Clone(const CString&) const
{
    return std::make_unique<CCancelMovementCommand>(*this);
}
