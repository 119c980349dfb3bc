#pragma once

#include "source/game/ref.h"
#include "source/units/airorder.h"

// Fighters that patrol their target provinces in turn and chase the
// strongest enemy air group found there. The enemy chased and the waypoint
// are saved.
class CAirPatrol : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    // The base keys, then "target_unit" and "waypoint" while set.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // The unit may enter the home province.
    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    int GetType() const override;
    bool FightsInAir() const override { return true; }
    // The strongest enemy air group standing in a watched target province;
    // the first of equal strengths.
    CUnit* FindTarget() const;
    CUnit* GetTargetUnit() { return m_targetUnit.ResolveUnit(); }
    CProvince* GetWaypoint() const { return m_waypoint; }

private:
    void Patrol();
    // Steps 8 to 10 of the patrol: chase the enemy or fly to the waypoint.
    void Chase(CUnit* target);

    CRef m_targetUnit;
    CProvince* m_waypoint = nullptr;
};

// Fighters waiting at their base for enemy air groups in, or about to fly
// into, their target provinces, watched over a ring two provinces wide.
// The enemy and where it is met are saved; the ring is rebuilt.
class CAirInterceptOrder : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    // The base keys, then "target_unit" and "intercept_province" while set.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;
    void AfterRead() override { BuildCoverage(); }

    // The unit may enter the home province.
    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    int GetType() const override;
    bool FightsInAir() const override { return true; }
    bool AttacksAirUnits() const override { return true; }

    // The target provinces and every province within two steps of one, in
    // the order they were found.
    void BuildCoverage();
    const std::vector<CProvince*>& GetCoverage() const { return m_coverage; }
    bool Covers(const CProvince* province) const;
    // The strongest enemy air group in a target province or whose next
    // three provinces enter one; where it is met becomes the intercept
    // province (cleared for one already there).
    CUnit* FindTarget();
    // Towards the intercept province or the enemy's next province.
    void FlyToTarget();
    CUnit* GetTargetUnit() { return m_targetUnit.ResolveUnit(); }
    CProvince* GetInterceptProvince() const { return m_interceptProvince; }

private:
    void Intercept();
    void AddToCoverage(CProvince* province);
    void SetTargetUnit(CUnit* unit);

    std::vector<CProvince*> m_coverage;
    // Membership of the coverage by province id.
    std::vector<char> m_covered;
    CRef m_targetUnit;
    CProvince* m_interceptProvince = nullptr;
};

// The standing duty of a group based on a carrier: it follows the carrier
// and strikes ships in the carrier's province.
class CCarrierProtection : public CAirOrder
{
public:
    using CAirOrder::CAirOrder;

    bool CanExecute() override { return true; }
    void OnStart() override {}
    bool HourlyUpdate() override;
    int GetType() const override;
    bool IsEngagementMission() const override { return false; }
    bool AcceptsTargetPick(bool adding) const override { return !adding; }
    bool AcceptsProvince(const CProvince* province) const override;
    bool AttacksShips() const override { return true; }
};

// A unit that is an air group with an order, of another country whose
// relation towards the country has its war flag.
bool IsEnemyAirGroup(const CUnit& unit, const CCountryTag& country);
