/*
 * Holds what the order kinds share: saving and loading the common fields, the name and efficiency
 * lookups, and the helpers that put a unit on a path. Kinds extend the persistence by calling up
 * to WriteFields and ReadField for keys that are not their own. The movement helpers search from
 * the unit's present location and replace its current path. The idle order at the end uses the
 * same steps to bring a stranded air group home.
 */
#include "source/units/order.h"

#include "morvanelib/core/exception.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/units/orderkinds.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

// Never returns null, so callers store or append the result unchecked. Ids of 0 or below are
// refused without a lookup, in the same way as ids the map does not know.
CProvince* ReadOrderProvince(CTokenReader& reader)
{
    int id = 0;
    reader.ReadInt(id);
    CProvince* province = id > 0 ? GetCurrentGameState().GetProvince(id) : nullptr;
    if (!province)
        throw CFileException(__LINE__, __FILE__,
                             "order province " + CString::FromInt(id) + ", which the map does not have, in file " +
                                 reader.GetFileName() + " near line " + CString::FromInt(reader.GetLineNumber()));
    return province;
}

namespace {

CKovDate ReadDate(CTokenReader& reader)
{
    CString text;
    reader.ReadString(text);
    CKovDate date;
    date.Parse(text);
    return date;
}

} // namespace

COrder::COrder(CUnit* unit, CProvince* target) : m_unit(unit), m_target(target) {}

void COrder::WriteFields(CTokenWriter& writer)
{
    // An unset target is left out, since a written id must name a province on the map or loading
    // throws.
    if (m_target)
        writer.WriteInt(kKeywordProvince, m_target->GetId());
    // A null id is left out as well; on loading, the member then keeps its default, which is that
    // same null id.
    if (!(m_targetId == CID()))
        writer.WriteKeyID(kKeywordTarget, m_targetId);
    writer.WriteInt(kKeywordStance, m_stance);
    writer.WriteString(kKeywordStartDate, m_startDate.ToString());
    writer.WriteString(kKeywordDeathDate, m_endDate.ToString());
    writer.WriteBool(kKeywordReturnToBase, m_returnToBase);
    writer.WriteInt(kKeywordTime, m_time);
    writer.WriteInt(kKeywordPriority, m_priority);
    writer.WriteFixedPoint(kKeywordStop, m_stop);
}

void COrder::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordProvince:
        m_target = ReadOrderProvince(reader);
        break;
    case kKeywordTarget:
        m_targetId = reader.ReadID();
        break;
    case kKeywordStance:
        reader.ReadInt(m_stance);
        break;
    case kKeywordStartDate:
        m_startDate = ReadDate(reader);
        break;
    case kKeywordDeathDate:
        m_endDate = ReadDate(reader);
        break;
    case kKeywordReturnToBase:
        reader.ReadBool(m_returnToBase);
        break;
    case kKeywordTime:
        reader.ReadInt(m_time);
        break;
    case kKeywordPriority:
        reader.ReadInt(m_priority);
        break;
    case kKeywordStop:
        reader.ReadFixedPoint(m_stop);
        break;
    default:
        // Reached after a derived kind has passed on a key it does not take itself, so keys
        // unknown to both end up in CPersistent.
        CPersistent::ReadField(reader, key);
        break;
    }
}

CString COrder::GetName() const
{
    // GetType is virtual, so each kind gets its own text from its keyword without overriding this
    // method.
    return OrderNameKey(GetOrderTypeIndex(GetType()));
}

CString COrder::GetDescription() const
{
    return OrderDescKey(GetOrderTypeIndex(GetType()));
}

CFixedPoint COrder::GetCountryOrderValue() const
{
    const int index = GetOrderTypeIndex(GetType());
    const CCountry* owner = m_unit ? m_unit->GetOwnerCountry() : nullptr;
    // Kinds outside the efficiency table have an index of kOrderKindCount or more and must not
    // reach the lookup.
    if (!owner || index >= kOrderKindCount)
        return CFixedPoint();
    return owner->GetTechnologyStatus().GetOrderEfficiency(index);
}

void COrder::ReturnToBase()
{
    // Set before the early return, so the order counts as returning even when the unit has no base
    // or already stands there.
    m_returnToBase = true;
    const CUnitBase* base = m_unit->GetBase();
    CProvince* home = base ? base->GetProvince() : nullptr;
    if (!home || home->GetId() == m_unit->GetLocation())
        return;
    CList<int> path;
    // The result is not tested, unlike in PlanMoveToTarget: the old path is replaced even when no
    // way home is found, so the unit does not carry on to its former goal.
    CPathFind::FindPath(CPathFind(), m_unit, GetCurrentGameState().GetProvince(m_unit->GetLocation()), home, path);
    m_unit->AddMovementProgress(path, true);
}

bool COrder::HasStartCome() const
{
    // The start hour itself counts as come: for a start at 14:00 this is false at 13:00 and true
    // from 14:00 on.
    return !(GetCurrentGameState().GetDate() < m_unit->GetStartDate());
}

bool COrder::IsStartHour() const
{
    return GetCurrentGameState().GetDate() == m_unit->GetStartDate();
}

void COrder::PlanMoveToTarget()
{
    CList<int> path;
    if (CPathFind::FindPath(CPathFind(), m_unit, GetCurrentGameState().GetProvince(m_unit->GetLocation()), m_target,
                            path))
        m_unit->AddMovementProgress(path, true);
}

// The path is planned in the start hour alone. That hour returns true even if no path was found;
// from the next hour on the result depends on whether the unit moves, so a unit without a path
// then gets false.
bool COrder::MoveFromStartHour()
{
    if (!HasStartCome())
        return true;
    if (IsStartHour()) {
        PlanMoveToTarget();
        return true;
    }
    return m_unit->IsMoving();
}

bool CNullOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    // Leaves alone whatever is not an idle air unit away from an existing base. A failed search is
    // repeated at the next hourly call, while a group already flying home is skipped because it
    // moves.
    if (!unit.IsAir() || unit.IsMoving() || unit.IsAtBase() || unit.IsInCombat() || !unit.GetBase())
        return true;
    CList<int> path;
    if (CPathFind::FindPath(CPathFind(), &unit, GetCurrentGameState().GetProvince(unit.GetLocation()),
                            unit.GetBase()->GetProvince(), path))
        unit.AddMovementProgress(path, true);
    return true;
}

int CNullOrder::GetType() const
{
    return kKeywordNone;
}
