/*
 * Moves units along a path of province ids, hour by hour. ProgressMovement drives it: EarnProgress
 * adds the speed, TakeStep compares the sum with the cost of the next step, and ArriveIn changes
 * the location and starts battles there. EnterProvince is the common way to stop, used whenever a
 * step turns out to be impossible. Before a move, MayStayIn, CanMoveTo and CanReach answer ever
 * stricter questions about a target, with armies and fleets adding their own rules. The path, the
 * progress and the start, end and attack delays are the state these methods share.
 */
#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "source/ai/aisubscriber.h"
#include "source/app/messagehandler.h"
#include "source/country/country.h"
#include "source/economy/technologystatus.h"
#include "source/game/gamestate.h"
#include "source/map/map.h"
#include "source/map/pathfind.h"
#include "source/map/port.h"
#include "source/map/province.h"
#include "source/map/provincebuilding.h"
#include "source/map/provincetemplate.h"
#include "source/map/terrain.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/landreach.h"
#include "source/units/militarydefines.h"
#include "source/units/order.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/trait.h"
#include "source/units/unit.h"
#include "source/units/unitadjuster.h"
#include "source/units/unitbase.h"
#include "source/units/unitbattles.h"

namespace {

const CFixedPoint kOne(1);
// Raw values are thousandths, so this is 0.010, a floor that keeps a speed factor from reaching
// zero.
const CFixedPoint kSlowest = CFixedPoint::FromRawSaturated(10);
// Together 0.100 and 0.900: an empty tank leaves a tenth of the speed and a full one gives exactly
// 1.
const CFixedPoint kEmptyTankSpeed = CFixedPoint::FromRawSaturated(100);
const CFixedPoint kFullTankSpeed = CFixedPoint::FromRawSaturated(900);
const CFixedPoint kLeastConsumption = CFixedPoint::FromRawSaturated(1);

// The adjacency's cost of the step, 1.000 without an adjacency.
CFixedPoint StepCost(const CProvince& from, int to)
{
    const CProvinceTemplate* shape = from.GetTemplate();
    const int index = shape ? shape->GetAdjacencyIndex(to) : -1;
    return index < 0 ? kOne : CFixedPoint::FromRawSaturated(shape->GetAdjacency(index).crossingCost);
}

const CAdjacency* FindAdjacency(const CProvince& from, int to)
{
    const CProvinceTemplate* shape = from.GetTemplate();
    const int index = shape ? shape->GetAdjacencyIndex(to) : -1;
    return index < 0 ? nullptr : &shape->GetAdjacency(index);
}

// A base building that exists at level 0 does not count.
bool HasNavalBase(const CProvince& province)
{
    const CProvinceBuilding* base = province.GetNavalBaseBuilding();
    return base && base->GetLevel() > CFixedPoint();
}

// A port counts as its sea zone.
const CProvince* SeaSideOf(const CProvince* province)
{
    if (!province || !province->IsLand() || !province->GetPort())
        return province;
    return GetCurrentGameState().GetProvince(province->GetPort()->GetSeaZone());
}

CFixedPoint KindSpeedModifier(const CUnit& unit)
{
    if (unit.IsArmy())
        return MilitaryDefine(kMilitaryLandSpeedModifier);
    return MilitaryDefine(unit.IsAir() ? kMilitaryAirSpeedModifier : kMilitaryNavalSpeedModifier);
}

// Only the owner's player hears of it, and it changes nothing the other
// machines keep.
void ShowArrivalMessage(const CUnit& unit)
{
    if (!(unit.GetOwner() == GetCurrentGameState().GetPlayerCountry()) || (unit.IsAir() && !unit.IsAtBase()))
        return;
    CMessageHandler::GetInstance().ShowUnitMessageOfType("UNITARRIVED", unit, unit.GetOwner(), unit.GetOwner());
}

// Air groups on the fleet's carriers that are idle where the fleet was, or
// nowhere, sail along with it.
void MoveCarrierAir(const CUnit& fleet, const CProvince* old)
{
    for (const auto* node = fleet.GetSubUnitList().GetHead(); node; node = node->next) {
        if (!node->value->IsShip() || !node->value->GetDefinition().IsCarrier())
            continue;
        // A copy, so the walk does not depend on the carrier's own list staying unchanged while
        // groups are moved.
        const CList<CUnit*> based = static_cast<CShip*>(node->value)->GetCarrierBase().GetUnits();
        for (const auto* air = based.GetHead(); air; air = air->next) {
            CUnit& group = *air->value;
            const CProvince* where = group.GetLocationProvince();
            if (!group.IsMoving() && !group.IsInCombat() && !group.IsInBombing() && (!where || where == old))
                group.SetLocation(fleet.GetLocationProvince());
        }
    }
}

// Hours rounded up.
int CeilingHours(CFixedPoint hours)
{
    // Adding 999 before the integer division rounds any fraction up: 2.300 hours is raw 2300 and
    // gives 3, while 2.000 stays 2.
    return (hours.GetRaw() + 999) / 1000;
}

} // namespace

// A unit leaving its battles for a new route retreats if an enemy still
// faces it. A new route into the same next province keeps the progress.
void CUnit::AddMovementProgress(const CList<int>& path, bool replace)
{
    // The enemy has to be looked for before LeaveAllCombats, since afterwards there is no battle
    // left to find one in.
    if (IsInCombat()) {
        if (HasEnemyInCombat(*this))
            m_retreating = true;
        LeaveAllCombats();
    }
    if (replace) {
        // Compared before the old path is cleared. An empty new path never counts as the same
        // step, so replacing with it stops the unit and drops its progress.
        const bool sameStep = !m_path.IsEmpty() && !path.IsEmpty() && m_path.GetHeadData() == path.GetHeadData();
        m_path.RemoveAll();
        if (!sameStep)
            m_movementProgress = CFixedPoint();
    }
    m_path.AppendAll(path);
    if (!m_path.IsEmpty())
        PlayMoveAnimation();
}

// Ends the movement where the unit stands: the location is not changed, while the dates, attacks,
// progress and path are cleared. On enemy-controlled ground it then starts the fighting, unless
// the unit is retreating or already in battle.
void CUnit::EnterProvince(bool resetOrder)
{
    SetDatePair(CKovDate(), CKovDate());
    if (resetOrder)
        SetOrder(CreateOrderByType(this, kKeywordNone, nullptr));
    WithdrawFromAttacks(*this);
    m_movementProgress = CFixedPoint();
    m_path.RemoveAll();
    const CCountry* owner = GetOwnerCountry();
    if (m_location && owner && owner->IsEnemy(m_location->GetController()) && !m_retreating && !IsInCombat())
        EngageUnitsInProvince(*this, *m_location);
}

bool CUnit::IsNextProvinceAcross() const
{
    if (m_path.IsEmpty() || !m_location)
        return false;
    const CProvince* next = GetCurrentGameState().GetProvince(m_path.GetHeadData());
    return next && next->IsLand() != m_location->IsLand();
}

// The factors apply in a fixed order, each product truncated.
CFixedPoint CUnit::GetMovementSpeed() const
{
    // Between land and sea an army earns exactly 1 an hour whatever its mud, fuel or modifiers, so
    // the step takes its cost in hours.
    if (IsArmy() && IsNextProvinceAcross())
        return kOne;
    CFixedPoint speed = GetOrderedSpeed();
    if (IsArmy()) {
        const CFixedPoint mud = m_location ? m_location->GetWeather().GetMudMovementModifier() : CFixedPoint();
        speed = speed * (kOne + mud);
    }
    return speed * KindSpeedModifier(*this);
}

// The speed before the ground's mud and the kind's modifier: a strategic
// redeployment by the infrastructure, else the slowest sub-unit's, slowed
// by an attack, an empty tank and the terrain ahead.
CFixedPoint CUnit::GetOrderedSpeed() const
{
    // A redeployment returns early: combat, fuel and terrain do not touch it, but GetMovementSpeed
    // still applies mud and the kind's modifier.
    if (IsArmy() && GetOrderType() == kKeywordStrategicRedeployment) {
        const CFixedPoint infrastructure = m_location ? m_location->GetInfrastructure() : kSlowest;
        return MilitaryDefine(kMilitaryStratRedepBaseSpeed) * infrastructure;
    }
    CFixedPoint speed = GetStatistics().GetStatistic(kStatMaximumSpeed);
    const CCountry* owner = GetOwnerCountry();
    if (IsInCombat() && IsMoving()) {
        CFixedPoint bonus = kOne + GetLeaderTraitValue(kTraitKindCombatMoveSpeed);
        if (owner) {
            bonus += owner->GetTechnologyStatus().GetValue(kTechAttackMovementSpeed) +
                     owner->GetGlobalModifier().GetValue(kModifierCombatMovementSpeed);
        }
        // Bonuses can offset the slowdown of an attack but not turn it into a gain: 0.800 with a
        // bonus of 1.500 makes 1.200 and is held at 1.
        speed = speed * std::clamp(GetAttackingBattleSpeed(*this) * bonus, kSlowest, kOne);
    }
    if (!IsAir() && !m_retreating && GetStatistics().GetStatistic(kStatFuelConsumption) > CFixedPoint())
        speed = speed * (kEmptyTankSpeed + kFullTankSpeed * m_fuel);
    const CProvince* next = m_path.IsEmpty() ? nullptr : GetCurrentGameState().GetProvince(m_path.GetHeadData());
    const CTerrain* terrain = next ? next->GetTerrain() : nullptr;
    // A terrain index outside the adjuster table leaves the speed as it is.
    if (terrain && terrain->GetIndex() >= 0 && terrain->GetIndex() < GetStatistics().GetTerrainAdjusterCount())
        speed = speed * (kOne + GetStatistics().GetTerrainAdjuster(terrain->GetIndex()).GetMovement());
    return speed;
}

// Steps in order; a false answer ends the unit's movement for the hour.
bool CUnit::ProgressMovement(bool add)
{
    if (m_subUnits.IsEmpty() || m_path.IsEmpty())
        return false;
    // The attack delay holds a unit that has not begun its step; one with progress keeps going.
    if (m_movementProgress == CFixedPoint() && m_attackDelay > CFixedPoint())
        return false;
    if (GetCurrentGameState().GetDate() < m_startDate)
        return false;
    // A path may begin with the province the unit is in. That entry is dropped without cost, but
    // the unit goes no further in this call.
    if (m_location && m_path.GetHeadData() == m_location->GetId()) {
        m_path.RemoveHead();
        m_movementProgress = CFixedPoint();
        return false;
    }
    CProvince* next = GetCurrentGameState().GetProvince(m_path.GetHeadData());
    if (!next) {
        EnterProvince(true);
        return false;
    }
    // The order matters: EarnProgress may stop the unit and empty the path, and the step cost is
    // then not asked for.
    if (!EarnProgress(add, *next) || !TakeStep(*next, GetNextStepCost()))
        return false;
    return !m_path.IsEmpty() && !IsInCombat() && GetNextStepCost() <= m_movementProgress;
}

// An army out of supply does not advance into enemy land; a fighting unit
// earns at most one step.
bool CUnit::EarnProgress(bool add, CProvince& next)
{
    const CCountry* owner = GetOwnerCountry();
    // Supplies are not checked for an army already fighting in that province. Otherwise running
    // dry halts it, or queues it for deletion if it is retreating.
    if (IsArmy() && owner && owner->IsEnemy(next.GetController()) && !IsFightingIn(next) &&
        m_supplies == CFixedPoint()) {
        if (m_retreating)
            GetCurrentGameState().QueueUnitForDeletion(*this);
        else
            EnterProvince(true);
        return false;
    }
    const CFixedPoint cost = GetNextStepCost();
    // A supporting attacker earns nothing, but the limits below still apply to it.
    if (add && GetOrderType() != kKeywordSupportAttack)
        m_movementProgress += GetMovementSpeed();
    m_movementProgress = std::max(m_movementProgress, CFixedPoint());
    if (IsInCombat()) {
        // Progress is held at the cost of one step, so a long battle stores no extra distance: 9
        // against a cost of 5 becomes 5, and the step itself waits until the battle is over.
        m_movementProgress = std::min(m_movementProgress, cost);
        return false;
    }
    m_bombingMarker = 0;
    m_airCombatMarker = 0;
    return true;
}

// True when the unit entered the next province.
bool CUnit::TakeStep(CProvince& next, CFixedPoint cost)
{
    if (IsFightingIn(next))
        return false;
    const CAdjacency* adjacency = m_location ? FindAdjacency(*m_location, next.GetId()) : nullptr;
    // Tested before the cost, so a crossing that closes while the unit is under way stops it at
    // once instead of on arrival. A unit without a location has no adjacency and stops too.
    if (!adjacency || IsCrossingBlocked(this, *adjacency)) {
        EnterProvince(true);
        return false;
    }
    if (m_movementProgress < cost)
        return false;
    if (GetCurrentGameState().GetDate() < m_endDate) {
        // While the end date holds the unit back its progress is set to the cost, so the waiting
        // hours do not count towards the step after this one.
        m_movementProgress = cost;
        return false;
    }
    ArriveIn(next, cost);
    return true;
}

void CUnit::ArriveIn(CProvince& next, CFixedPoint cost)
{
    // The step leaves the path before the location changes, so on the last step the path is
    // already empty for whatever looks at it from here on.
    m_path.RemoveHead();
    // The surplus carries over: 8 earned for a step of 5 leaves 3 for the next.
    m_movementProgress -= cost;
    // With an attack delay pending the surplus is dropped, because ProgressMovement lets the delay
    // hold a unit only at zero progress.
    if (m_attackDelay > CFixedPoint())
        m_movementProgress = CFixedPoint();
    m_retreating = false;
    CArmy* army = AsArmy();
    // Remembered before unloading, so that the army can be put back aboard if the landing fails
    // below.
    CNavy* lastCarrier = army ? army->GetTransport() : nullptr;
    if (lastCarrier && MayStayIn(&next)) {
        m_previous = nullptr;
        lastCarrier->UnloadUnit(*army);
    }
    // At sea an army needs a fleet to carry it, and BoardFleetIn sets the location itself. Without
    // room it stops where it was.
    if (army && !next.IsLand()) {
        if (!BoardFleetIn(next))
            EnterProvince(true);
        return;
    }
    // Asked again because the army may have left its fleet since the first test. If the answer is
    // no, it stops and returns to that fleet.
    if (MayStayIn(&next)) {
        m_previous = m_location;
        SetLocation(&next);
        EngageUnitsInProvince(*this, next);
        if (IsArmy())
            NotifyAIArmyArrived(this);
        else if (IsNavy())
            NotifyAINavyArrived(this);
    } else {
        EnterProvince(true);
        if (lastCarrier)
            lastCarrier->LoadUnit(*army);
    }
    // Tested after EngageUnitsInProvince, so a unit that met an enemy on arrival is not announced
    // as arrived.
    if (!IsInCombat() && m_path.IsEmpty()) {
        ShowArrivalMessage(*this);
        m_arrowState = 0;
    }
}

// The first of the owner's fleets in the sea zone with room takes the army
// aboard; false without one.
bool CUnit::BoardFleetIn(CProvince& sea)
{
    // The caller must know that this unit is an army, as the pointer is used unchecked; ArriveIn
    // tests it first.
    CArmy& army = *AsArmy();
    for (const auto* node = sea.GetUnits().GetHead(); node; node = node->next) {
        CUnit& fleet = *node->value;
        if (!fleet.IsNavy() || !static_cast<CNavy&>(fleet).CanLoadUnit(army))
            continue;
        static_cast<CNavy&>(fleet).LoadUnit(army);
        m_previous = m_location;
        SetLocation(&sea);
        // Boarding ends the army's own route, even if provinces were left on it.
        m_path.RemoveAll();
        ShowArrivalMessage(*this);
        return true;
    }
    return false;
}

// A fleet's cargo goes along, and lands when the fleet ends its way in a
// port; air groups waiting on its carriers go along; an air group's cargo
// goes along.
void CUnit::MoveCarriedUnits(const CProvince* old)
{
    if (!m_location || (!IsNavy() && !IsAir()) || IsReadingSaveGame())
        return;
    auto& carrier = static_cast<CCarrierUnit&>(*this);
    // A copy, because unloading takes units out of the carrier's list during the walk.
    const CList<CUnit*> cargo = carrier.GetLoadedUnits();
    // A fleet that calls at a port with path left keeps its cargo aboard. Air groups never land
    // theirs here.
    const bool lands = IsNavy() && m_location->IsLand() && m_path.IsEmpty();
    for (const auto* node = cargo.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        if (IsNavy())
            unit.LeaveAllCombats();
        if (lands)
            carrier.UnloadUnit(*unit.AsArmy());
        // When landing, the army is first unloaded, then placed, and only then sent into battle,
        // so it fights from the shore and not as cargo.
        unit.SetLocation(m_location);
        if (lands)
            EngageUnitsInProvince(unit, *m_location);
    }
    if (IsNavy())
        MoveCarrierAir(*this, old);
}

CKovDate CUnit::GetEstimatedArrival() const
{
    const CFixedPoint speed = GetMovementSpeed();
    CFixedPoint hours;
    // A speed of zero skips the division and leaves the hours at zero.
    if (speed != CFixedPoint())
        hours = std::max((GetNextStepCost() - m_movementProgress) / speed, CFixedPoint());
    CKovDate arrival = GetCurrentGameState().GetDate();
    // Travel is rounded up and the delay cut: 10 of cost left at speed 3 is 3.333 hours, so 4, and
    // a delay of 2.500 adds 2, for 6 in all. The end date below is the earliest answer, as in
    // TakeStep.
    arrival.AddHours(CeilingHours(hours) + m_attackDelay.GetTruncated());
    return arrival < m_endDate ? m_endDate : arrival;
}

// Sums the crossing costs along the route, not the number of provinces. No route also gives zero,
// so the caller cannot tell it from a length of zero. An id without a province ends the sum early.
CFixedPoint CUnit::GetPathLength(const CProvince& start, const CProvince& target) const
{
    CList<int> path;
    auto* from = const_cast<CProvince*>(&start);
    if (!CPathFind::FindPath(CPathFind(), this, from, const_cast<CProvince*>(&target), path))
        return CFixedPoint();
    CFixedPoint length;
    const CProvince* step = &start;
    for (const auto* node = path.GetHead(); node && step; node = node->next) {
        length += StepCost(*step, node->value);
        step = GetCurrentGameState().GetProvince(node->value);
    }
    return length;
}

// The controller of the current location, or the owner's access.
bool CUnit::MayStayIn(const CProvince* province) const
{
    if (!province)
        return false;
    // Staying under the same controller needs no access, so a unit can go on through land it
    // already stands in.
    if (m_location && m_location->GetController().GetIndex() == province->GetController().GetIndex())
        return true;
    const CCountry* owner = GetOwnerCountry();
    return !owner || owner->HasAccessToProvince(*province);
}

bool CArmy::MayStayIn(const CProvince* province) const
{
    if (!province)
        return false;
    // For an army a sea province is open only while some fleet there has room for it; access
    // rights are not asked.
    if (!province->IsLand()) {
        for (const auto* node = province->GetUnits().GetHead(); node; node = node->next) {
            if (node->value->IsNavy() && static_cast<const CNavy*>(node->value)->CanLoadUnit(*this))
                return true;
        }
        return false;
    }
    const CProvince* location = GetLocationProvince();
    // An expelled army may still move through the land of the owner it stands in, or it could not
    // walk out.
    if (IsExpelled() && location && location->GetOwner().GetIndex() == province->GetOwner().GetIndex())
        return true;
    return CUnit::MayStayIn(province);
}

bool CNavy::MayStayIn(const CProvince* province) const
{
    if (!province)
        return false;
    if (province->IsLand()) {
        const CCountry* owner = GetOwnerCountry();
        const CCountryTag& controller = province->GetController();
        // On land a fleet needs an owned province with a port and a working naval base, held by a
        // friend who does not block its passage. The general access test still follows.
        if (province->GetOwner().IsNull() || !province->GetPort() || !HasNavalBase(*province))
            return false;
        if (!owner || owner->IsEnemy(controller) || !owner->IsFriend(controller, false) ||
            province->IsPassageBlockedFor(GetOwner()))
            return false;
    }
    return CUnit::MayStayIn(province);
}

bool CUnit::CanMoveTo(const CProvince& province) const
{
    if (!MayStayIn(&province))
        return false;
    const auto* army = IsArmy() ? static_cast<const CArmy*>(this) : nullptr;
    // From the sea an army can go only to a land province next to it, not to another sea zone.
    if (army && m_location && !m_location->IsLand() &&
        (!province.IsLand() || !FindAdjacency(*m_location, province.GetId())))
        return false;
    if (IsInCombat() && !CanRetreatInto(province))
        return false;
    const CCountry* owner = GetOwnerCountry();
    if (army && owner && owner->IsEnemy(province.GetController())) {
        // The tests in this block apply to attacks alone: a weak, unsupplied or dry army may still
        // move through land that no enemy holds.
        if (GetStrengthRatio() < GetShatterThreshold())
            return false;
        // Empty stores do not matter to an army on a transport, nor to one that consumes less than
        // 0.001.
        if (!army->IsOnTransport() && m_supplies == CFixedPoint() && GetSupplyConsumption() >= kLeastConsumption)
            return false;
        if (GetStatistics().GetStatistic(kStatFuelConsumption) > CFixedPoint() && m_fuel == CFixedPoint())
            return false;
    }
    // Refuses the province the unit is already fighting its way into. IsMoving comes first, before
    // the head of the path is read.
    return !(IsMoving() && IsInCombat() && m_path.GetHeadData() == province.GetId());
}

// Ports count as their sea zones; a fleet whose cargo moves on its own
// stays.
bool CNavy::CanMoveTo(const CProvince& province) const
{
    if (!CUnit::CanMoveTo(province))
        return false;
    const CProvince* start = SeaSideOf(GetLocationProvince());
    const CProvince* target = SeaSideOf(&province);
    if (start && target && target->IsLand() && !start->IsSeaConnectionOpen(GetOwner(), *target))
        return false;
    for (const auto* node = GetLoadedUnits().GetHead(); node; node = node->next) {
        if (node->value->IsMoving())
            return false;
    }
    return true;
}

// Armies go by the owner areas, but not into one where a move found no way
// within two days; a fleet needs a sea route.
bool CUnit::CanReach(const CProvince& province, bool safe, bool notIntoEnemy) const
{
    // Comes before the other tests, so a retreating or empty unit still reaches the place it is
    // in.
    if (m_location == &province)
        return true;
    if (!m_location || m_retreating || m_subUnits.IsEmpty() || (!IsNavy() && !CUnit::CanFight()) ||
        !CanMoveTo(province))
        return false;
    // CanMoveTo is enough for an air group; no path is searched.
    if (IsAir())
        return true;
    CList<int> path;
    auto* target = const_cast<CProvince*>(&province);
    // Only whether a route exists is used; the path found is thrown away.
    if (IsNavy())
        return safe ? CPathFind::FindPath(CSafePathFind(), this, m_location, target, path)
                    : CPathFind::FindPath(CPathFind(), this, m_location, target, path);
    const CCountry* owner = GetOwnerCountry();
    if ((IsInCombat() && HasEnemyArmyIn(province)) || !owner)
        return false;
    if (notIntoEnemy && owner->IsEnemy(province.GetController()))
        return false;
    // The remembered failure is tested first, which saves the reach test for a target that has
    // just proved closed.
    return !IsRecentlyFailedMove(province) && CanReachProvince(*owner, *m_location, province, safe, m_expelled);
}

// One failure is kept: a newer one replaces it, and the older target is no longer held back.
void CUnit::RecordFailedMove(int provinceId, const CKovDate& date)
{
    m_failedMoveProvince = provinceId;
    m_failedMoveDate = date;
}

// Within two calendar days of a move that found no path into the target's
// owner area.
bool CUnit::IsRecentlyFailedMove(const CProvince& target) const
{
    const CProvince* failed = GetCurrentGameState().GetProvince(m_failedMoveProvince);
    if (!failed || !failed->GetOwnerArea() || failed->GetOwnerArea() != target.GetOwnerArea())
        return false;
    // Whole days are compared, not hours: a failure late on day 100 blocks days 100 and 101 and is
    // forgotten when day 102 begins.
    return GetCurrentGameState().GetDate().GetTotalDays() - m_failedMoveDate.GetTotalDays() < 2;
}

bool CUnit::IsDestinationHostile() const
{
    const CCountry* owner = GetOwnerCountry();
    if (m_path.IsEmpty() || !owner)
        return false;
    // The end of the path decides; enemy land crossed on the way does not count.
    const CProvince* last = GetCurrentGameState().GetProvince(m_path.GetTailData());
    return last && owner->IsEnemy(last->GetController());
}
