/*
 * Sails a fleet through a list of sea waypoints, taking its decisions once an hour. m_current
 * marks where the remaining route begins: HourlyUpdate moves it on when the fleet stands in it,
 * and PlanRoute builds the path from there through the waypoints that follow. Enemies in
 * neighbouring sea provinces can pull the fleet off that path, and once it stands still again
 * outside battle the route is planned anew from its position. A saved order restores the waypoints
 * in the order in which they were written.
 */
#include "source/units/navalsortieorder.h"

#include <algorithm>

#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gamestate.h"
#include "source/map/pathfind.h"
#include "source/map/province.h"
#include "source/map/provincetemplate.h"
#include "source/units/unit.h"
#include "source/units/unitbase.h"

namespace {

CProvince* GetBaseProvince(const CUnit& unit)
{
    return unit.GetBase() ? unit.GetBase()->GetProvince() : nullptr;
}

} // namespace

// Home is the base's province, or the fleet's present location when it has no base; without a unit
// it stays null until ReadField sets it.
CNavalSortieOrder::CNavalSortieOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target)
{
    if (unit) {
        CProvince* base = GetBaseProvince(*unit);
        m_home = base ? base : unit->GetLocationProvince();
    }
    // A null target must leave the list empty, because ReadField appends the saved waypoints and
    // would otherwise put them after an extra one.
    if (target)
        m_waypoints.push_back(target);
}

void CNavalSortieOrder::WriteFields(CTokenWriter& writer)
{
    CNavalOrder::WriteFields(writer);
    if (m_home)
        writer.WriteInt(kKeywordStart, m_home->GetId());
    for (const CProvince* waypoint : m_waypoints)
        writer.WriteInt(kKeywordProvinces, waypoint->GetId());
    if (m_current)
        writer.WriteInt(kKeywordCurrent, m_current->GetId());
}

void CNavalSortieOrder::ReadField(CTokenReader& reader, int key)
{
    switch (key) {
    case kKeywordStart:
        m_home = ReadOrderProvince(reader);
        break;
    case kKeywordProvinces:
        m_waypoints.push_back(ReadOrderProvince(reader));
        break;
    case kKeywordCurrent:
        m_current = ReadOrderProvince(reader);
        break;
    default:
        CNavalOrder::ReadField(reader, key);
        break;
    }
}

bool CNavalSortieOrder::CanExecute()
{
    const CProvince* target = GetTargetProvince();
    return target && !GetUnit()->IsInCombat() && !target->IsLand() && IsTargetInRange();
}

int CNavalSortieOrder::GetType() const
{
    return kKeywordSortie;
}

void CNavalSortieOrder::AddWaypoint(CProvince* province)
{
    if (!province)
        return;
    m_waypoints.push_back(province);
    PlanRoute();
}

// A failed search leaves the fleet's path untouched and returns false, so the caller knows that
// the path has not been replaced yet.
bool CNavalSortieOrder::AddLeg(const CPathFind& strategy, CProvince* from, CProvince* to, bool first)
{
    CUnit& fleet = *GetUnit();
    CList<int> path;
    if (!from || !CPathFind::FindPath(strategy, &fleet, from, to, path))
        return false;
    fleet.AddMovementProgress(path, first);
    return true;
}

void CNavalSortieOrder::PlanRoute()
{
    CUnit& fleet = *GetUnit();
    // A returning fleet keeps its path home, even when AddWaypoint asks for a new plan.
    if (IsReturningToBase() || m_waypoints.empty())
        return;
    if (!m_current)
        m_current = m_waypoints.front();
    auto from = std::find(m_waypoints.begin(), m_waypoints.end(), m_current);
    CProvince* start = fleet.GetLocationProvince();
    // Stays true until a leg has been found, so that leg replaces the old path and later ones are
    // appended. With the fleet standing in the first of two waypoints, the first leg is skipped
    // and the leg to the second does the replacing.
    bool first = true;
    for (auto waypoint = from; waypoint != m_waypoints.end(); ++waypoint) {
        CProvince* to = *waypoint;
        if (!StandsIn(to) && fleet.CanMoveTo(*to)) {
            // The leg to the current waypoint uses the safe naval search; the later legs use the
            // plain one.
            const bool found = waypoint == from ? AddLeg(CSafeNavalPathFind(), start, to, first)
                                                : AddLeg(CPathFind(), start, to, first);
            first = first && !found;
        }
        start = to;
    }
    CProvince* base = GetBaseProvince(fleet);
    if (!HasNavalBase(*m_waypoints.back()) && base && !StandsIn(base) && fleet.CanMoveTo(*base))
        AddLeg(CPathFind(), start, base, first);
}

void CNavalSortieOrder::AdvanceWaypoint()
{
    auto current = std::find(m_waypoints.begin(), m_waypoints.end(), m_current);
    if (current == m_waypoints.end() || current + 1 == m_waypoints.end())
        return;
    m_current = *(current + 1);
    // The new base is set as soon as the last waypoint becomes the current one, before the fleet
    // arrives there.
    if (m_current == m_waypoints.back() && HasNavalBase(*m_current))
        GetUnit()->SetBase(m_current->GetNavalBase());
}

void CNavalSortieOrder::TurnOnEnemies()
{
    CUnit& fleet = *GetUnit();
    const CProvince* location = fleet.GetLocationProvince();
    if (!location)
        return;
    // The strongest target among all sea neighbours wins, and a tie keeps the earlier one:
    // strengths 3, 5, 5 choose the second.
    CUnit* strongest = nullptr;
    for (const CAdjacency& adjacency : location->GetTemplate()->GetAdjacencies()) {
        const CProvince* neighbour = GetCurrentGameState().GetProvince(adjacency.province);
        CUnit* found = neighbour && !neighbour->IsLand() ? FindInterceptTarget(fleet, *neighbour) : nullptr;
        if (found && (!strongest || strongest->GetStrength() < found->GetStrength()))
            strongest = found;
    }
    if (!strongest)
        return;
    m_lastChased = CRef(strongest);
    SailTo(strongest->GetLocationProvince());
}

bool CNavalSortieOrder::HourlyUpdate()
{
    CUnit& fleet = *GetUnit();
    if (!fleet.GetBase())
        return false;
    if (fleet.IsInCombat())
        return true;
    if (!m_waypoints.empty() && StandsIn(m_waypoints.back())) {
        if (!HasNavalBase(*m_waypoints.front()))
            ReturnToBase();
        return false;
    }
    if (ShouldRetreat()) {
        RetreatToNearestNavalBase();
        return true;
    }
    // Advancing comes before the planning below, so that a new route starts with the next waypoint
    // and not the one just reached.
    if (m_current && StandsIn(m_current))
        AdvanceWaypoint();
    TurnOnEnemies();
    // A fleet still under way, on its route or in a chase, keeps its path.
    if (!fleet.IsMoving() && !fleet.IsInCombat())
        PlanRoute();
    return true;
}
