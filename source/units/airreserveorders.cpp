/*
 * Moves wings from an air reserve to damaged groups at the same base. Once a day the reserve sorts
 * those groups by priority, and ReinforceGroup splits off the wings a group misses into a new air
 * group with a join order. That order flies to the group, follows it if it moves, and merges on
 * arrival. While the order lives, the group is flagged as awaiting reinforcement, and
 * ReinforceGroup skips flagged groups, so a second split for the same group waits until the first
 * is over.
 */
#include "source/units/airreserveorders.h"

#include <array>
#include <numeric>
#include <vector>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/ai/aisubscriber.h"
#include "source/app/messagehandler.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/idcounters.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/units/navalorder.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// Priorities run from 0 to 3 and index the lists in DailyUpdate.
constexpr int kPriorityCount = 4;

// A type the group misses and the reserve holds.
bool CanSpareAny(const std::vector<int>& missing, const std::vector<int>& available)
{
    // Both vectors are indexed by sub-unit type, and one type has to be positive in both. Missing
    // {0, 2} against available {3, 0} gives false.
    for (std::size_t index = 0; index < missing.size() && index < available.size(); ++index) {
        if (missing[index] > 0 && available[index] > 0)
            return true;
    }
    return false;
}

} // namespace

bool CAirReserveOrder::CanExecute()
{
    const CUnit& unit = *GetUnit();
    const CProvince* home = GetTargetProvince();
    const CProvinceBuilding* base = home ? home->GetAirBaseBuilding() : nullptr;
    // home and base are tested before they are used, and a base at level zero is refused.
    return home && !unit.IsInCombat() && base && CFixedPoint() < base->GetLevel() && unit.CanEnter(*home);
}

void CAirReserveOrder::OnStart()
{
    CUnit& unit = *GetUnit();
    CProvince* home = GetTargetProvince();
    if (!home)
        return;
    // The base is set before the flight, since ReturnToBase heads for whatever base the group has
    // by then.
    if (!unit.GetBase() || unit.GetBase()->GetProvince() != home)
        unit.SetBase(home->GetAirBase());
    if (unit.GetLocationProvince() != home)
        ReturnToBase();
}

bool CAirReserveOrder::HourlyUpdate()
{
    const CUnit& unit = *GetUnit();
    if (!unit.GetBase())
        return false;
    // The base class's result is dropped on purpose of the rule below: the reserve lasts by its
    // own test of place and movement.
    CAirOrder::HourlyUpdate();
    return IsReturningToBase() || (!unit.IsMoving() && unit.GetLocationProvince() == GetTargetProvince());
}

// The groups by their order's priority, each list in the base's order; a
// reinforcement deletes no unit, so the lists hold.
void CAirReserveOrder::DailyUpdate()
{
    CUnit& reserve = *GetUnit();
    if (!reserve.GetBase() || reserve.GetLocationProvince() != GetTargetProvince())
        return;
    // Gathered before any wings move, because each new group is given this same base while the
    // lists are being worked through. Groups with priorities 1, 3 and 3 are served second, third,
    // then first.
    std::array<std::vector<CUnit*>, kPriorityCount> lists;
    for (const auto* node = reserve.GetBase()->GetUnits().GetHead(); node; node = node->next) {
        const COrder* order = node->value->GetOrder();
        if (order && order->IsActive() && order->GetTarget() >= 0 && order->GetTarget() < kPriorityCount)
            lists[static_cast<std::size_t>(order->GetTarget())].emplace_back(node->value);
    }
    for (int priority = kPriorityCount - 1; priority >= 0; --priority) {
        for (CUnit* group : lists[static_cast<std::size_t>(priority)]) {
            // Each hand-over takes wings out of the reserve, so it can run empty partway through
            // the lists.
            if (reserve.GetSubUnitCount() == 0)
                return;
            if (group->GetOrder() && group->GetOrder()->GetTarget() == priority)
                ReinforceGroup(*group);
        }
    }
}

int CAirReserveOrder::GetType() const
{
    return kKeywordAirReserve;
}

// Only another group of the reserve's country, so that the merge on
// arrival takes the wings; the new group is numbered by the game's own
// counter, so every machine names it alike, and it keeps the reserve's
// base, without which its mission would end at once. The AI hears of it
// as of any new group, so that the merge's deletion is of a unit it knows.
void CAirOrder::ReinforceGroup(CUnit& group)
{
    CUnit& reserve = *GetUnit();
    // A group without an order gives null here too, since dynamic_cast passes null through, and
    // the test below refuses it.
    const auto* mission = dynamic_cast<const CAirOrder*>(group.GetOrder());
    CCountry* owner = reserve.GetOwnerCountry();
    if (&group == &reserve || !group.IsAir() || !mission || !mission->IsActive() ||
        group.IsAwaitingReinforcement() || !(group.GetOwner() == reserve.GetOwner()) || !owner)
        return;
    std::vector<int> missing = mission->GetMissingWings();
    std::vector<int> available(GetSubUnitDataBase().GetCount(), 0);
    CountWingsByType(available);
    // Tested before the new group is made, so that no group is created without wings to put in it.
    if (!CanSpareAny(missing, available))
        return;
    auto* reinforcement = new CAir();
    reinforcement->SetID(NewUnitId());
    reinforcement->SetOwner(reserve.GetOwner());
    owner->AddUnit(reinforcement);
    reinforcement->SetLocation(GetTargetProvince());
    // A copy, because RemoveSubUnit changes the reserve's own list during the walk.
    const CList<CSubUnit*> wings = reserve.GetSubUnitList();
    for (const auto* node = wings.GetHead(); node; node = node->next) {
        const int type = node->value->GetDefinition().GetIndex();
        // The type is checked against the vector's size before it is used as an index.
        if (!node->value->IsWing() || type < 0 || type >= static_cast<int>(missing.size()) || missing[type] <= 0 ||
            available[type] <= 0)
            continue;
        // Counted down per wing: with two missing and three in the reserve, the first two go and
        // the third finds nothing missing.
        --missing[type];
        --available[type];
        reserve.RemoveSubUnit(node->value);
        reinforcement->AddSubUnit(node->value);
    }
    reinforcement->SetName(owner->GetUnitName(*reinforcement, GetTargetProvince()));
    reinforcement->SetBase(reserve.GetBase());
    if (reserve.GetOwner() == GetCurrentGameState().GetPlayerCountry()) {
        const std::vector<int>& requested = GetRequestedWings();
        CMessageHandler::GetInstance().ShowMessageOfTypeWithoutDialog(
            "REINFORCE_AIR", reserve.GetOwner(), group.GetOwner(),
            {{"MONARCHTITLE", owner->GetRulerTitle()},
             {"RESERVE", reserve.GetName()},
             {"TARGET", group.GetName()},
             {"NUM", CString::FromInt(std::accumulate(requested.begin(), requested.end(), 0))}});
    }
    // The owner must be set by now, because the order's constructor flags the group only for a
    // unit that has an owner country.
    reinforcement->SetOrder(new CJoinAirOrder(reinforcement, group, group.GetLocationProvince()));
    NotifyAINewAir(reinforcement);
}

CJoinAirOrder::CJoinAirOrder(CUnit* unit, CUnit& group, CProvince* province)
    : CAirOrder(unit, province), m_group(&group)
{
    MarkGroupAwaiting(true);
}

// Runs however the mission ends, so the group can be reinforced again. A group that no longer
// exists resolves to null and is skipped.
CJoinAirOrder::~CJoinAirOrder()
{
    MarkGroupAwaiting(false);
}

void CJoinAirOrder::MarkGroupAwaiting(bool awaiting) const
{
    CUnit* group = m_group.ResolveUnit();
    if (group && GetUnit() && GetUnit()->GetOwnerCountry())
        group->SetAwaitingReinforcement(awaiting);
}

void CJoinAirOrder::WriteFields(CTokenWriter& writer)
{
    CAirOrder::WriteFields(writer);
    m_group.Write(writer, kKeywordTarget);
}

void CJoinAirOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordTarget)
        ReadUnitReference(reader, m_group);
    else
        CAirOrder::ReadField(reader, key);
}

void CJoinAirOrder::AfterRead()
{
    CAirOrder::AfterRead();
    // ReadField just fills in the reference, so the flag has to be set once reading is done.
    MarkGroupAwaiting(true);
}

void CJoinAirOrder::OnStart()
{
    if (!m_group.ResolveUnit()) {
        CReferenceObject* named = LookupPersistentObject(GetTargetId());
        if (dynamic_cast<CUnit*>(named))
            m_group = CRef(named);
    }
    FlyToGroup();
}

// Sets the target province even when both already stand together, since DailyUpdate compares
// against it to notice that the group has moved. Without a group nothing changes.
void CJoinAirOrder::FlyToGroup()
{
    CUnit* group = m_group.ResolveUnit();
    if (!group)
        return;
    CUnit& unit = *GetUnit();
    if (group->GetLocationProvince() != unit.GetLocationProvince()) {
        CList<int> path;
        CPathFind::FindPath(CPathFind(), &unit, unit.GetLocationProvince(), group->GetLocationProvince(), path);
        unit.AddMovementProgress(path, true);
    }
    SetTargetProvince(group->GetLocationProvince());
}

void CJoinAirOrder::DailyUpdate()
{
    const CUnit* group = m_group.ResolveUnit();
    // If the group went from province 10 to 12, the target is still 10, so a new path is laid and
    // the target becomes 12. The next day they match and the path is left alone.
    if (group && group->GetLocationProvince() != GetTargetProvince())
        FlyToGroup();
}

bool CJoinAirOrder::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    if (!unit.GetBase() || !CAirOrder::HourlyUpdate())
        return false;
    CUnit* group = m_group.ResolveUnit();
    // The group was lost on the way, so the wings head back to base and the mission ends.
    if (!group) {
        ReturnToBase();
        return false;
    }
    // Keeps the mission alive until both stand in the same province and there is fuel.
    if (!HasFuel() || group->GetLocationProvince() != unit.GetLocationProvince())
        return true;
    group->Merge(unit);
    // Merge may leave wings behind, so only an emptied unit goes. It is queued rather than deleted
    // here because this order belongs to it and is still running.
    if (unit.GetSubUnitCount() == 0)
        GetCurrentGameState().QueueUnitForDeletion(unit);
    return false;
}

CString CJoinAirOrder::GetStatusText() const
{
    const CUnit* group = m_group.ResolveUnit();
    return group ? GetLocalisedText(CSourceLocation("orders_air", __LINE__), "ORDER_JOIN_AIR_SHORT_DESC", "UNIT",
                                    group->GetName())
                 : CString();
}

int CJoinAirOrder::GetType() const
{
    return kKeywordJoinAir;
}
