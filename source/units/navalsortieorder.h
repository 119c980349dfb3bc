#pragma once

#include <vector>

#include "source/game/ref.h"
#include "source/units/navalorder.h"

class CPathFind;

// Sends a fleet out along sea waypoints and back, turning on enemies found
// next to its course. The first waypoint is the target; move commands given
// to the fleet while the sortie runs add the others.
class CNavalSortieOrder : public CNavalOrder
{
public:
    // A target province is the first waypoint; the loader builds the order
    // without one.
    CNavalSortieOrder(CUnit* unit, CProvince* target);

    // The naval keys, "start", one "provinces" per waypoint and "current".
    void WriteFields(CTokenWriter& writer) override;
    // A province off the map refuses the save with its file and line.
    void ReadField(CTokenReader& reader, int key) override;

    // Out of battle, at sea, within the range of the base.
    bool CanExecute() override;
    void OnStart() override { PlanRoute(); }
    // Finished at the last waypoint.
    bool HourlyUpdate() override;
    int GetType() const override;

    // Appends the waypoint and plans the remaining route anew.
    void AddWaypoint(CProvince* province);
    CProvince* GetHome() const { return m_home; }
    CProvince* GetCurrentWaypoint() const { return m_current; }
    const std::vector<CProvince*>& GetWaypoints() const { return m_waypoints; }

private:
    // From where the fleet stands through the waypoints from the current one
    // and, when the last has no naval base, home to the base.
    void PlanRoute();
    // Appends the leg's path, or replaces the fleet's with the first leg.
    bool AddLeg(const CPathFind& strategy, CProvince* from, CProvince* to, bool first);
    void AdvanceWaypoint();
    void TurnOnEnemies();

    CProvince* m_home = nullptr;
    CProvince* m_current = nullptr;
    std::vector<CProvince*> m_waypoints;
    CRef m_lastChased;
};
