#include "source/units/unitcommands.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/game/commandauthority.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/units/leader.h"
#include "source/units/order.h"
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

void WriteFlag(CTokenWriter& writer, int key, bool value)
{
    if (value)
        writer.WriteBool(key, true);
}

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
    WriteFlag(writer, kKeywordClear, m_clear);
    WriteFlag(writer, kKeywordSafe, m_safe);
    WriteFlag(writer, kKeywordAvoid, m_avoid);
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
