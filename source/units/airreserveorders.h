#pragma once

#include "source/game/ref.h"
#include "source/units/airorder.h"

// Sits at an air base and, once a day, hands wings to the groups based
// there that have lost some.
class CAirReserveOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    // Out of battle, at an air base the group may enter.
    bool CanExecute() override;
    // The home province's air base becomes the base; the group flies there.
    void OnStart() override;
    // Lasts while the group stands at its base or is on its way there.
    bool HourlyUpdate() override;
    // The reinforcement of the groups at the base, by falling priority.
    void DailyUpdate() override;
    int GetType() const override;
    bool IsEngagementMission() const override { return false; }
    bool TakesTargetProvinces() const override { return false; }
};

// Flies a group split off a reserve to the group it reinforces and merges
// it in there. While it is on its way, the group awaits reinforcement.
class CJoinAirOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;
    // The mission to join the group, which from now on awaits it.
    CJoinAirOrder(CUnit* unit, CUnit& group, CProvince* province);
    // The group no longer awaits it.
    ~CJoinAirOrder() override;

    // The base keys, then "target" with the group.
    void WriteFields(CTokenWriter& writer) override;
    // A "target" naming no unit refuses the save.
    void ReadField(CTokenReader& reader, int key) override;
    // The group read awaits the mission again.
    void AfterRead() override;

    bool CanExecute() override { return true; }
    // Takes the order's target id when its reference names no unit.
    void OnStart() override;
    // Finished on merging, or when the group is gone.
    bool HourlyUpdate() override;
    // Follows a group that moved on.
    void DailyUpdate() override;
    // "ORDER_JOIN_AIR_SHORT_DESC" with the group's name; empty once it is
    // gone.
    CString GetStatusText() const override;
    int GetType() const override;
    bool IsEngagementMission() const override { return false; }
    bool TakesTargetProvinces() const override { return false; }
    CUnit* GetGroup() const { return m_group.ResolveUnit(); }

private:
    void FlyToGroup();
    // The group's flag, only for a mission of the running game.
    void MarkGroupAwaiting(bool awaiting) const;

    mutable CRef m_group;
};
