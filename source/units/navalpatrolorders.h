#pragma once

#include "source/game/ref.h"
#include "source/units/navalorder.h"

// The missions that keep a fleet in a sea area and keep an enemy unit in
// view: its reference is saved under "provinces".
class CNavalWatchOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    void ReadField(CTokenReader& reader, int key) override;
    // Out of battle, at sea, within the range of the base.
    bool CanExecute() override;
    bool RefreshTargetUnit() override { return GetTargetUnit() != nullptr; }
    // The unit watched while it exists.
    CUnit* GetTargetUnit() const { return m_targetUnit.ResolveUnit(); }

protected:
    void WriteTarget(CTokenWriter& writer) const;
    void SetTargetUnit(CUnit* unit);

private:
    mutable CRef m_targetUnit;
};

// Tours a sea province and its sea neighbours and shadows the first enemy
// fleet it meets, chosen anew every hour. The tour's place is saved, so a
// loaded patrol goes on where the running one would.
class CPatrolOrder : public CNavalWatchOrder
{
public:
    using CNavalWatchOrder::CNavalWatchOrder;

    // The naval keys, "provinces" with the shadowed fleet and "tour_index".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    void OnStart() override { PatrolStep(); }
    // Never finishes by itself.
    bool HourlyUpdate() override;
    // "ORDER_PATROL_S", shadowing or searching.
    CString GetStatusText() const override;
    int GetType() const override;
    bool IsEngagementMission() const override { return true; }
    int GetTourIndex() const { return m_tourIndex; }

private:
    void PatrolStep();
    void FollowTarget(const CUnit& target);
    void SearchShadow();
    bool MayShadow(const CUnit& other) const;
    void ReportShadow(const CUnit& shadowed) const;

    int m_tourIndex = 0;
};

// Waits at the base until an enemy fleet shows up in or next to the target
// sea province, hunts it, and goes home for good once it is lost.
class CNavalInterceptOrder : public CNavalWatchOrder
{
public:
    using CNavalWatchOrder::CNavalWatchOrder;

    // The naval keys and, while the hunted unit exists, "provinces".
    void WriteFields(CTokenWriter& writer) override;

    void OnStart() override;
    // Never finishes by itself.
    bool HourlyUpdate() override;
    // "ORDER_INTERCEPT_S": attacking, returning or waiting.
    CString GetStatusText() const override;
    int GetType() const override;
    bool IsEngagementMission() const override { return true; }

private:
    void Hunt();
    void LookForTarget();
    void Chase(CUnit& target);
};
