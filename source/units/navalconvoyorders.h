#pragma once

#include "source/game/ref.h"
#include "source/units/navalorder.h"

class CConvoy;

// Keeps a fleet sailing the sea route of one convoy, end to end and back,
// until the convoy is gone.
class CConvoyEscortOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;
    // The escort of the convoy, whose id becomes the order's target id.
    CConvoyEscortOrder(CUnit* unit, CProvince* target, CConvoy& convoy);

    // The naval keys, "province" with the waypoint, "direction" and
    // "convoy".
    void WriteFields(CTokenWriter& writer) override;
    // A "province" before the naval keys is the target, one after them the
    // waypoint: -1 or a province of the map, else the save is refused; a
    // "convoy" naming no convoy is refused too.
    void ReadField(CTokenReader& reader, int key) override;

    // "ORDER_CONVOY_ESCORT_NTYPE" with the route's ends while the convoy
    // exists.
    CString GetName() const override;
    // Out of battle, at sea, within the range of the base.
    bool CanExecute() override;
    void OnStart() override;
    // Finished once the convoy is gone.
    bool HourlyUpdate() override;
    CString GetStatusText() const override;
    int GetType() const override;
    bool IsEngagementMission() const override { return true; }

    // The escorted convoy; rebuilt from the target id when the reference
    // names none.
    CConvoy* GetConvoy() const;
    int GetWaypoint() const { return m_waypoint; }
    bool GetDirection() const { return m_direction; }

private:
    // Sails to the route's sea province nearest by sea to the base.
    void GoToRoute(const CConvoy& convoy);
    void TurnAround(const CConvoy& convoy);
    // At the waypoint: on to the next province of the route, or back.
    void FollowRoute(const CConvoy& convoy);

    mutable CRef m_convoy;
    int m_waypoint = -1;
    bool m_direction = false;
    // Read past "other", the last naval key.
    bool m_navalKeysRead = false;
};

// Tours a sea area and, every twelve hours at sea out of battle, raids the
// convoys passing through the fleet's province. The tour's place and the
// hours to the next raid are saved.
class CConvoyRaid : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    // The naval keys, "attack" and "tour_index".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // Out of battle, at sea, within the range of the base.
    bool CanExecute() override;
    void OnStart() override { TourTargetArea(m_tourIndex, true); }
    // Finished at the end date, unless it equals the start date.
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsEngagementMission() const override { return true; }
    int GetAttackCountdown() const { return m_attackCountdown; }

private:
    int m_tourIndex = 0;
    int m_attackCountdown = 0;
};
