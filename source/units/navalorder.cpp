#include "source/units/navalorder.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/common/localisedtext.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/orderkinds.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

bool HasNavalBase(const CProvince& province)
{
    const CProvinceBuilding* building = province.GetNavalBaseBuilding();
    return building && building->GetLevel() > CFixedPoint();
}

bool IsBaseIn(const CUnit& fleet, const CProvince& province)
{
    return fleet.GetBase() && fleet.GetBase()->GetProvince() == &province;
}

bool StandsIn(const CUnit& fleet, const CProvince& province)
{
    return fleet.GetLocation() == province.GetId();
}

} // namespace

void CNavalOrder::WriteFields(CTokenWriter& writer)
{
    COrder::WriteFields(writer);
    writer.WriteBool(kKeywordReturnToBase, m_navalReturn);
    writer.WriteInt(kKeywordPriority, m_navalPriority);
    writer.WriteInt(kKeywordCapital, m_capital);
    writer.WriteInt(kKeywordSubUnit, m_subUnit);
    writer.WriteInt(kKeywordOther, m_other);
}

void CNavalOrder::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordReturnToBase:
        if (m_baseReturnRead)
            reader.ReadBool(m_navalReturn);
        else
            COrder::ReadField(reader, key);
        m_baseReturnRead = true;
        break;
    case kKeywordPriority:
        if (m_basePriorityRead)
            reader.ReadInt(m_navalPriority);
        else
            COrder::ReadField(reader, key);
        m_basePriorityRead = true;
        break;
    case kKeywordCapital:
        reader.ReadInt(m_capital);
        break;
    case kKeywordSubUnit:
        reader.ReadInt(m_subUnit);
        break;
    case kKeywordOther:
        reader.ReadInt(m_other);
        break;
    default:
        COrder::ReadField(reader, key);
        break;
    }
}

bool CNavalOrder::IsTargetInRange() const
{
    return GetTargetProvince() && GetUnit()->IsInRangeOfBase(GetTargetProvince()->GetId());
}

CString CNavalOrder::GetStatusText() const
{
    return OrderNameKey(GetOrderTypeIndex(GetType())) + " :" +
           (GetTargetProvince() ? GetTargetProvince()->GetName() : CString());
}

void CNavalOrder::ClearReturnAtBase()
{
    if (GetUnit()->IsAtBase())
        m_navalReturn = false;
}

bool CRebaseOrder::CanExecute()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    const CCountry* owner = CountryOf(fleet.GetOwner());
    return target && owner && !fleet.IsInCombat() && HasNavalBase(*target) &&
           owner->IsFriend(target->GetController(), false);
}

void CRebaseOrder::OnStart()
{
    if (HasStartCome())
        PlanMoveToTarget();
}

bool CRebaseOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    CProvince* target = GetTargetProvince();
    if (!fleet.GetBase() || !target)
        return false;
    ClearReturnAtBase();
    if (!IsBaseIn(fleet, *target))
        fleet.SetBase(target->GetNavalBase());
    if (StandsIn(fleet, *target))
        return false;
    return MoveFromStartHour();
}

int CRebaseOrder::GetType() const
{
    return kKeywordRebase;
}

bool CReserveOrder::CanExecute()
{
    const CUnit& fleet = *GetUnit();
    const CProvince* target = GetTargetProvince();
    return target && !fleet.IsInCombat() && HasNavalBase(*target) && target->GetController() == fleet.GetOwner() &&
           IsTargetInRange();
}

void CReserveOrder::OnStart()
{
    CUnit& fleet = *GetUnit();
    CProvince* target = GetTargetProvince();
    if (!target)
        return;
    if (!IsBaseIn(fleet, *target))
        fleet.SetBase(target->GetNavalBase());
    if (!StandsIn(fleet, *target))
        ReturnToBase();
}

bool CReserveOrder::HourlyUpdate()
{
    const CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    ClearReturnAtBase();
    if (IsReturningToBase())
        return true;
    return !fleet.IsMoving() && GetTargetProvince() && StandsIn(fleet, *GetTargetProvince());
}

int CReserveOrder::GetType() const
{
    return kKeywordReserves;
}

void CJoinFleetOrder::WriteFields(CTokenWriter& writer)
{
    CNavalOrder::WriteFields(writer);
    m_targetFleet.Write(writer, kKeywordJoinFleet);
}

void CJoinFleetOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordJoinFleet)
        m_targetFleet.Read(reader);
    else
        CNavalOrder::ReadField(reader, key);
}

// Only another fleet of the same country: the merge refuses any other, and
// the joining fleet would be deleted with its ships.
CNavy* CJoinFleetOrder::GetTargetFleet() const
{
    CNavy* target = m_targetFleet.ResolveAs<CNavy>();
    const CUnit* fleet = GetUnit();
    if (!target || !fleet || target == fleet || target->GetOwner().GetIndex() != fleet->GetOwner().GetIndex())
        return nullptr;
    return target;
}

void CJoinFleetOrder::Chase()
{
    const CNavy* target = GetTargetFleet();
    if (!target)
        return;
    CUnit& fleet = *GetUnit();
    // Setting out would leave a battle without breaking off.
    if (fleet.IsInCombat())
        return;
    CProvince* where = target->GetLocationProvince();
    const bool there = fleet.IsMoving() ? fleet.GetPath().GetTailData() == target->GetLocation()
                                        : fleet.GetLocation() == target->GetLocation();
    if (!there) {
        CList<int> path;
        if (CPathFind::FindPath(CPathFind(), &fleet, fleet.GetLocationProvince(), where, path))
            fleet.AddMovementProgress(path, true);
    }
    SetTargetProvince(where);
}

void CJoinFleetOrder::OnStart()
{
    if (!GetTargetFleet())
        m_targetFleet = CRef(LookupPersistentObject(GetTargetId()));
    Chase();
}

void CJoinFleetOrder::DailyUpdate()
{
    Chase();
}

// The target takes the ships where both stand; this fleet, emptied, goes
// after the hour.
bool CJoinFleetOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    if (IsNavalReturn() && fleet.IsAtBase()) {
        ClearReturnAtBase();
        return false;
    }
    CNavy* target = GetTargetFleet();
    if (!target) {
        ReturnToBase();
        return false;
    }
    if (target->GetLocation() != fleet.GetLocation())
        return true;
    target->Merge(fleet);
    if (fleet.GetSubUnitCount() == 0)
        GetCurrentGameState().QueueUnitForDeletion(fleet);
    return false;
}

CString CJoinFleetOrder::GetStatusText() const
{
    const CNavy* target = GetTargetFleet();
    return target ? GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "ORDER_JOIN_FLEET_S", "NAME", target->GetName())
                  : CString();
}

int CJoinFleetOrder::GetType() const
{
    return kKeywordJoinFleet;
}
