#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

class CCountry;
class CProvince;
class CUnit;

// A province a unit plan is to take or hold.
class CObjective : public CPersistent
{
public:
    CObjective() = default;
    CObjective(int province, int priority, bool hold, int invasion);

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    int GetProvince() const { return m_province; }
    int GetPriority() const { return m_priority; }
    int GetInvasion() const { return m_invasion; }
    bool IsHold() const { return m_hold; }

private:
    int m_province = 0;
    int m_priority = 0;
    int m_invasion = 0;
    bool m_hold = false;
};

// What a unit is meant to do: its stance, the area it operates in, the
// provinces to take or hold and the forces it needs per sub-unit type. Plans
// change only through commands, so that every machine changes them alike.
class CUnitPlan : public CPersistent
{
public:
    static constexpr int kStancePrepare = 0;
    static constexpr int kStanceDefend = 1;
    static constexpr int kStanceAttack = 2;
    static constexpr int kStanceBlitz = 3;

    // The priority of an objective that the player toggles in.
    static constexpr int kToggledPriority = 400;

    // The force vectors get one zero per type of the sub-unit database.
    CUnitPlan();
    // Every list and vector is copied element by element, never shared.
    CUnitPlan(const CUnitPlan& other) = default;
    CUnitPlan& operator=(const CUnitPlan& other) = default;

    void WriteFields(CTokenWriter& writer) override;
    // Bad province ids, force vectors of the wrong length and incomplete
    // objective triples are logged and skipped or fitted; the plan then
    // reports the read as faulty.
    void ReadField(CTokenReader& reader, int key) override;
    // Whether every value read since the plan was made fitted.
    bool WasReadCleanly() const { return m_readCleanly; }

    bool IsActive() const { return m_active; }
    // Whether anything differs from a new plan: such a plan is saved, active
    // or not.
    bool HoldsData() const;
    // Switching the plan off clears it first: no area, no objectives, stance
    // defend, no powers, no landing and no forces wanted.
    void SetActive(bool active);
    int GetStance() const { return m_stance; }
    void SetStance(int stance) { m_stance = stance; }
    const CList<CProvince*>& GetOperationsArea() const { return m_operationsArea; }
    const CList<CObjective>& GetObjectives() const { return m_objectives; }
    CList<CObjective>& GetObjectives() { return m_objectives; }
    const CList<int>& GetPath() const { return m_path; }
    const CList<int>& GetPath2() const { return m_path2; }
    const CArray<int>& GetMinForce() const { return m_minForce; }
    const CArray<int>& GetOptForce() const { return m_optForce; }
    void SetMinForce(const CArray<int>& counts) { m_minForce = counts; }
    void SetOptForce(const CArray<int>& counts) { m_optForce = counts; }
    CFixedPoint GetOurPower() const { return m_ourPower; }
    CFixedPoint GetTheirPower() const { return m_theirPower; }
    void SetOurPower(CFixedPoint power) { m_ourPower = power; }
    void SetTheirPower(CFixedPoint power) { m_theirPower = power; }
    int GetEmbark() const { return m_embark; }
    int GetDebark() const { return m_debark; }
    void SetTransportState(int embark, int debark)
    {
        m_embark = embark;
        m_debark = debark;
    }
    // The area becomes the provinces of the ids, in order; ids of no
    // province are left out.
    void SetOpsArea(const CList<int>& provinces);
    // A copy of each objective, in order.
    void SetObjectives(const CList<CObjective>& objectives) { m_objectives = objectives; }
    // Removes the objective of the province, or adds one to be held at the
    // toggled priority. While the objectives are walked a removal only
    // marks the objective, which is then no longer found.
    void ToggleObjective(int province);
    // The objective of the province that is not marked for removal; null
    // when none.
    const CObjective* FindObjective(int province) const;

    // The two axes, each replaced by a copy of the list.
    void SetFirstAxis(const CList<int>& path) { m_path = path; }
    void SetSecondAxis(const CList<int>& path) { m_path2 = path; }
    // The priority of the first objective of the province; 0 for none.
    int GetObjectiveWeight(const CProvince& province) const;
    // Own force over enemy force; the own force when no enemy is counted.
    CFixedPoint GetForceRatio() const;
    // The force totals of the last recount, in thousandths.
    int GetOwnForce() const { return m_ownForce; }
    int GetEnemyForce() const { return m_enemyForce; }
    // The unit's and the enemy's forces around its operations area, and the
    // brigades and wings the unit lacks against them, by type.
    void Recount(const CUnit& unit);

private:
    void ZeroForces();
    void ReadOperationsArea(CTokenReader& reader);
    void ReadObjectiveTriples(CTokenReader& reader);
    void ReadForce(CTokenReader& reader, CArray<int>& counts);
    void ReportProblem(CTokenReader& reader, const CString& problem);

    bool m_active = false;
    int m_stance = kStanceDefend;
    CList<CProvince*> m_operationsArea;
    CList<CObjective> m_objectives;
    CList<int> m_path;
    CList<int> m_path2;
    CArray<int> m_minForce;
    CArray<int> m_optForce;
    CFixedPoint m_ourPower;
    CFixedPoint m_theirPower;
    int m_embark = 0;
    int m_debark = 0;
    int m_ownForce = 0;
    int m_enemyForce = 0;
    bool m_readCleanly = true;
};

// The weight of a unit in the command hierarchy: 3 per level above the
// division, nothing for fleets and air units; a theatre weighs its children,
// at least 9.
int GetCommandSizeWeight(const CUnit& unit);

// How ready a country's plans stand: full at war, else by its highest
// threat and antagonism, from 0.1 to 1.
CFixedPoint GetPlanReadiness(const CCountry& country);

// The localised name and description of a stance; empty for a value that
// names no stance.
CString GetPlanStanceName(int stance);
CString GetPlanStanceDescription(int stance);
