/*
 * Runs the hourly steps of three air missions: a patrol that goes round its target provinces and
 * chases enemies, an interception that starts from the base, and the standing duty of a carrier's
 * group. The patrol and the interception run their own step first and then
 * CAirOrder::HourlyUpdate, which handles the way home and decides whether the mission goes on.
 * Their enemy is held as a CRef and resolved again in each step, so the steps must cope with null.
 * The current target in CAirOrder records where the group was last sent.
 */
#include "source/units/airfighterorders.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/country/country.h"
#include "source/diplomacy/diplomacystatus.h"
#include "source/game/gamestate.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

// Lies below zero, so that even a group of strength 0 beats it and can become the first candidate.
const CFixedPoint kNoStrength(-10000);
// How far ahead on an enemy's path the interception looks.
constexpr int kPathLookAhead = 3;

CProvince* ProvinceOf(int id)
{
    return GetCurrentGameState().GetProvince(id);
}

// The first province of the unit's path when it differs from where it
// stands; null otherwise.
CProvince* GetNextProvince(const CUnit& unit)
{
    if (!unit.IsMoving())
        return nullptr;
    CProvince* next = ProvinceOf(unit.GetPath().GetHeadData());
    return next == unit.GetLocationProvince() ? nullptr : next;
}

// Unlike GetNextProvince, this also returns the head of the path when the unit already stands
// there.
CProvince* GetPathHead(const CUnit& unit)
{
    return unit.IsMoving() ? ProvinceOf(unit.GetPath().GetHeadData()) : nullptr;
}

void WriteTarget(CTokenWriter& writer, CRef& target)
{
    // Resolving first leaves a target that no longer resolves out of the save.
    if (target.ResolveUnit())
        target.Write(writer, kKeywordTargetUnit);
}

} // namespace

bool IsEnemyAirGroup(const CUnit& unit, const CCountryTag& country)
{
    if (!unit.IsAir() || unit.GetOwner() == country)
        return false;
    // The relation is read from the other owner towards the country, not the other way round.
    // Without an owner country or a relation the group does not count as an enemy.
    const CCountry* owner = unit.GetOwnerCountry();
    const CDiplomacyStatus* relation = owner ? owner->GetRelation(country) : nullptr;
    return relation && relation->GetWar();
}

void CAirPatrol::WriteFields(CTokenWriter& writer)
{
    CAirOrder::WriteFields(writer);
    WriteTarget(writer, m_targetUnit);
    if (m_waypoint)
        writer.WriteInt(kKeywordWaypoint, m_waypoint->GetId());
}

void CAirPatrol::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordTargetUnit)
        m_targetUnit.Read(reader);
    else if (key == kKeywordWaypoint)
        m_waypoint = ReadOrderProvince(reader);
    else
        CAirOrder::ReadField(reader, key);
}

bool CAirPatrol::CanExecute()
{
    return GetTargetProvince() && GetUnit()->CanEnter(*GetTargetProvince());
}

void CAirPatrol::OnStart()
{
    CAirOrder::OnStart();
    Patrol();
}

bool CAirPatrol::HourlyUpdate()
{
    // Without a base the mission ends before the patrol step, which relies on having somewhere to
    // return to.
    if (!GetUnit()->GetBase())
        return false;
    Patrol();
    return CAirOrder::HourlyUpdate();
}

int CAirPatrol::GetType() const
{
    return kKeywordAirSuperiority;
}

CUnit* CAirPatrol::FindTarget() const
{
    const CUnit& unit = *GetUnit();
    CUnit* target = nullptr;
    CFixedPoint best = kNoStrength;
    for (CProvince* province : GetTargetProvinces()) {
        // An enemy is seen only where the unit may enter and its owner's intel level is above 1.
        if (!unit.CanEnter(*province) || province->GetIntelLevel(unit.GetOwner()) <= 1)
            continue;
        for (const auto* node = province->GetUnits().GetHead(); node; node = node->next) {
            CUnit& other = *node->value;
            if (IsEnemyAirGroup(other, unit.GetOwner()) && best < other.GetStrength()) {
                target = &other;
                best = other.GetStrength();
            }
        }
    }
    return target;
}

// Runs one hour of the patrol. It settles first whether the group may act at all, then which enemy
// it has, then which waypoint is next, and leaves the flying to Chase. The order matters, because
// the waypoint moves on by itself only when there is neither an enemy nor a current target.
void CAirPatrol::Patrol()
{
    CUnit& unit = *GetUnit();
    if (IsReturningToBase())
        return;
    if (!IsReady())
        ReturnToBase();
    if (unit.IsInCombat() || unit.IsMoving() || !HasFuel())
        return;
    if (IsPastEndDate())
        ReturnToBase();
    if (!unit.GetLocationProvince() || !CheckFlyingHours(*unit.GetLocationProvince()))
        return;
    CUnit* target = m_targetUnit.ResolveUnit();
    // An enemy that has left the target provinces is dropped, so that it cannot draw the group out
    // of its area.
    if (target && !HoldsTarget(target->GetLocationProvince())) {
        m_targetUnit = CRef();
        target = nullptr;
    }
    // In this step a new enemy is sought only from the base and when ready. Away from the base,
    // Chase picks the next one after the group has met the last.
    if (!target && IsInBaseProvince() && IsReady()) {
        target = FindTarget();
        m_targetUnit = CRef(target);
    }
    CProvince* current = GetCurrentTarget();
    if (current || target) {
        // Having arrived, the group moves on to the next target in the list and wraps at its end:
        // with targets A, B and C it flies A, B, C and then A again.
        if (current && unit.GetLocationProvince() == current) {
            m_waypoint = GetProvinceAfter(current);
            SetCurrentTarget(m_waypoint);
        }
    } else {
        // The round resumes after the last waypoint. With targets A, B and C a waypoint of B leads
        // to C, while C or null leads to A.
        m_waypoint = GetProvinceAfter(m_waypoint);
        SetCurrentTarget(m_waypoint);
    }
    Chase(target);
}

void CAirPatrol::Chase(CUnit* target)
{
    CUnit& unit = *GetUnit();
    // The location province is dereferenced without a check here, since Patrol has already
    // returned if it is null.
    const bool mayFly = AllowsFlyingAt(*unit.GetLocationProvince(), GetCurrentGameState().GetDate());
    if (target && target->GetLocationProvince() == unit.GetLocationProvince() && unit.GetBase()) {
        if (IsPastEndDate()) {
            ReturnToBase();
        } else if (mayFly) {
            // The group has met its enemy and searches again, which may yield the same enemy if it
            // is still the strongest. Clearing the current target lets the next step choose a
            // destination afresh.
            m_targetUnit = CRef(FindTarget());
            SetCurrentTarget(nullptr);
        }
        return;
    }
    // A target without a path has no next province that the current target
    // could already be: it is chased to where it stands.
    if (target && !(GetCurrentTarget() && GetCurrentTarget() == GetPathHead(*target))) {
        if (!mayFly)
            return;
        // A moving enemy is met ahead: if it stands in province 10 and its path is 11, 12, the
        // group flies to 11. The waypoint moves along with it, whereas the flight to a standing
        // enemy below leaves the waypoint alone.
        if (CProvince* next = GetNextProvince(*target)) {
            if (FlyTo(*next)) {
                SetCurrentTarget(next);
                m_waypoint = next;
            }
        } else if (FlyTo(*target->GetLocationProvince())) {
            SetCurrentTarget(target->GetLocationProvince());
        }
        return;
    }
    // Reached without an enemy, or when the current target already is the first province of the
    // enemy's path.
    if (GetCurrentTarget() && mayFly)
        FlyTo(*GetCurrentTarget());
}

void CAirInterceptOrder::WriteFields(CTokenWriter& writer)
{
    CAirOrder::WriteFields(writer);
    WriteTarget(writer, m_targetUnit);
    if (m_interceptProvince)
        writer.WriteInt(kKeywordInterceptProvince, m_interceptProvince->GetId());
}

void CAirInterceptOrder::ReadField(CTokenReader& reader, int key)
{
    if (key == kKeywordTargetUnit)
        m_targetUnit.Read(reader);
    else if (key == kKeywordInterceptProvince)
        m_interceptProvince = ReadOrderProvince(reader);
    else
        CAirOrder::ReadField(reader, key);
}

bool CAirInterceptOrder::CanExecute()
{
    return GetTargetProvince() && GetUnit()->CanEnter(*GetTargetProvince());
}

void CAirInterceptOrder::OnStart()
{
    CAirOrder::OnStart();
    // The coverage must exist before the first step, since FindTarget searches it and Intercept
    // tests the enemy against it.
    BuildCoverage();
    Intercept();
}

bool CAirInterceptOrder::HourlyUpdate()
{
    if (!GetUnit()->GetBase())
        return false;
    Intercept();
    return CAirOrder::HourlyUpdate();
}

int CAirInterceptOrder::GetType() const
{
    return kKeywordAirIntercept;
}

bool CAirInterceptOrder::Covers(const CProvince* province) const
{
    // Null is mapped to the size of the table, which the range check then rejects, so null is
    // never covered.
    const auto id = province ? static_cast<std::size_t>(province->GetId()) : m_covered.size();
    return id < m_covered.size() && m_covered[id] != 0;
}

void CAirInterceptOrder::AddToCoverage(CProvince* province)
{
    if (!province || Covers(province))
        return;
    const auto id = static_cast<std::size_t>(province->GetId());
    // BuildCoverage sizes the table by the number of provinces; an id beyond that makes it grow.
    if (id >= m_covered.size())
        m_covered.resize(id + 1, 0);
    // The table and the list change together: the table answers Covers without a search, and the
    // list keeps the order in which FindTarget looks.
    m_covered[id] = 1;
    m_coverage.push_back(province);
}

// Every neighbour's own neighbours are added, also for a neighbour that an
// earlier province brought in, so that the ring is whole.
void CAirInterceptOrder::BuildCoverage()
{
    m_coverage.clear();
    // The lower bound of 0 keeps a negative count from turning into a huge unsigned size. Both
    // containers start afresh, so the coverage can be rebuilt after loading.
    m_covered.assign(static_cast<std::size_t>(std::max(GetCurrentGameState().GetNumProvinces(), 0)), 0);
    for (CProvince* target : GetTargetProvinces()) {
        AddToCoverage(target);
        // For provinces joined in a row as 1, 2, 3, 4 with target 1, this adds 1, then its
        // neighbour 2, then 3 through 2. Province 4 is three steps away and stays out.
        for (const CAdjacency& first : target->GetTemplate()->GetAdjacencies()) {
            CProvince* neighbour = ProvinceOf(first.province);
            if (!neighbour)
                continue;
            AddToCoverage(neighbour);
            for (const CAdjacency& second : neighbour->GetTemplate()->GetAdjacencies())
                AddToCoverage(ProvinceOf(second.province));
        }
    }
}

void CAirInterceptOrder::SetTargetUnit(CUnit* unit)
{
    m_targetUnit = CRef(unit);
}

// Searches the whole coverage, but accepts an enemy only if it is in a target province or soon
// enters one. The intercept province changes only together with a new best enemy, so it belongs to
// the enemy returned. When nothing is found it keeps its former value.
CUnit* CAirInterceptOrder::FindTarget()
{
    const CUnit& unit = *GetUnit();
    CUnit* target = nullptr;
    CFixedPoint best = kNoStrength;
    for (CProvince* province : m_coverage) {
        if (!unit.CanEnter(*province) || province->GetIntelLevel(unit.GetOwner()) <= 1)
            continue;
        for (const auto* node = province->GetUnits().GetHead(); node; node = node->next) {
            CUnit& other = *node->value;
            if (!IsEnemyAirGroup(other, unit.GetOwner()))
                continue;
            if (HoldsTarget(other.GetLocationProvince())) {
                if (best < other.GetStrength()) {
                    target = &other;
                    best = other.GetStrength();
                    m_interceptProvince = nullptr;
                }
                continue;
            }
            int looked = 0;
            // With a path of 7, 8, 9, 10 only 7, 8 and 9 are looked at, so a target province 10 is
            // not noticed yet. If 8 and 9 are both targets, the enemy is met at 8, the first one.
            for (const auto* step = other.GetPath().GetHead(); step && looked < kPathLookAhead;
                 step = step->next, ++looked) {
                CProvince* ahead = ProvinceOf(step->value);
                if (!HoldsTarget(ahead))
                    continue;
                if (best < other.GetStrength()) {
                    target = &other;
                    best = other.GetStrength();
                    m_interceptProvince = ahead;
                }
                break;
            }
        }
    }
    return target;
}

void CAirInterceptOrder::FlyToTarget()
{
    CUnit& unit = *GetUnit();
    // The intercept province comes before the enemy's own position until the group stands in it.
    // Even without a path there, nothing else is tried in this call.
    if (m_interceptProvince && m_interceptProvince != unit.GetLocationProvince()) {
        if (FlyTo(*m_interceptProvince))
            SetCurrentTarget(m_interceptProvince);
        return;
    }
    CUnit* target = m_targetUnit.ResolveUnit();
    if (!target)
        return;
    // The group was already sent to the province the enemy enters next, so it gets no new path.
    if (GetCurrentTarget() && GetCurrentTarget() == GetPathHead(*target))
        return;
    if (CProvince* next = GetNextProvince(*target)) {
        if (FlyTo(*next))
            SetCurrentTarget(next);
        return;
    }
    if (target->GetLocationProvince() && FlyTo(*target->GetLocationProvince()))
        SetCurrentTarget(target->GetLocationProvince());
}

void CAirInterceptOrder::Intercept()
{
    CUnit& unit = *GetUnit();
    if (unit.IsMoving() || unit.IsInCombat() || !unit.GetLocationProvince())
        return;
    // Called for its effect, not its result: away from the base, a forbidden hour turns the group
    // home.
    CheckFlyingHours(*unit.GetLocationProvince());
    if (IsReturningToBase() || !HasFuel())
        return;
    if (IsPastEndDate())
        ReturnToBase();
    // At the meeting place the search is repeated, because the enemy may have changed its path or
    // a stronger one may have come. If nothing is found, the former enemy is kept.
    if (m_interceptProvince && unit.GetLocationProvince() == m_interceptProvince) {
        if (CUnit* found = FindTarget())
            SetTargetUnit(found);
        FlyToTarget();
    }
    CUnit* target = m_targetUnit.ResolveUnit();
    if (!target) {
        // With no enemy left, a group in the field goes home. Only from the base, and when ready,
        // does it look for a new one.
        if (!IsInBaseProvince()) {
            ReturnToBase();
        } else if (IsReady()) {
            if (CUnit* found = FindTarget())
                SetTargetUnit(found);
            FlyToTarget();
        }
        return;
    }
    // The wider coverage, not the target list, decides when to give up. An enemy that slips up to
    // two provinces out of the target area is still followed.
    if (!Covers(target->GetLocationProvince())) {
        m_targetUnit = CRef();
        ReturnToBase();
        return;
    }
    // Unlike the patrol, which picks another enemy on the spot, the interception heads home once
    // it shares the enemy's province.
    if (target->GetLocationProvince() == unit.GetLocationProvince() && unit.GetBase()) {
        ReturnToBase();
        return;
    }
    FlyToTarget();
}

// This does not pass on to CAirOrder::HourlyUpdate, so neither the end date nor the flying hours
// are looked at here. Only the loss of the base ends the duty.
bool CCarrierProtection::HourlyUpdate()
{
    CUnit& unit = *GetUnit();
    if (!unit.GetBase())
        return false;
    if (unit.IsInCombat() || unit.IsInBombing() || unit.IsMoving())
        return true;
    if (!IsInBaseProvince())
        ReturnToBase();
    // The base can move, so the target province is set again in each idle hour. AcceptsProvince
    // compares against it.
    SetTargetProvince(unit.GetBase()->GetProvince());
    return true;
}

int CCarrierProtection::GetType() const
{
    return kKeywordCarrierProtection;
}

bool CCarrierProtection::AcceptsProvince(const CProvince* province) const
{
    // The null check keeps a null province from matching a target province that is not set.
    return province && province == GetTargetProvince();
}
