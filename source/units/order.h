#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

class CBuilding;
class CProvince;
class CTokenReader;
class CUnit;

// Stances of an order.
enum EOrderStance
{
    kStanceAggressive = 0,
    kStanceDefensive = 1,
    kStancePassive = 2,
};

// What a unit does each hour: every unit carries exactly one order, which
// it owns. Saved inside the unit's block under the kind's type keyword.
class COrder : public CPersistent
{
public:
    // The defaults: no target id, stance defensive, stop -1.000, default
    // dates, any hour.
    COrder(CUnit* unit, CProvince* target);
    COrder(const COrder&) = delete;
    COrder& operator=(const COrder&) = delete;

    // "province" (when set), "target" (when not null), "stance",
    // "start_date", "death_date" (the end date), "return_to_base", "time",
    // "priority", "stop"; kinds write their own keys after these.
    void WriteFields(CTokenWriter& writer) override;
    // The same keys in any order; a province outside the map refuses the
    // save (CFileException naming the file and line).
    void ReadField(CTokenReader& reader, int key) override;

    // The localised name of the kind.
    virtual CString GetName() const;
    virtual CString GetDescription() const;
    virtual bool IsTargetInRange() const { return true; }
    // Whether the order can be given to its unit now.
    virtual bool CanExecute() = 0;
    // The same against the target provinces a view offers.
    virtual bool CheckExecute(std::vector<CProvince*>) { return CanExecute(); }
    // Once, when the order becomes the unit's order.
    virtual void OnStart() = 0;
    // Every game hour; false when the order is finished.
    virtual bool HourlyUpdate() = 0;
    virtual CString GetStatusText() const = 0;
    // The keyword of the kind.
    virtual int GetType() const = 0;
    virtual int GetTarget() const { return 0; }
    virtual int GetStance() const { return m_stance; }
    virtual bool IsEngagementMission() const { return false; }
    virtual bool IsNavalOrder() const { return false; }
    virtual bool TakesTargetProvinces() const { return false; }
    virtual void DailyUpdate() {}
    // An inactive order is not saved, gets no day and leaves the unit's
    // status line to the unit.
    virtual bool IsActive() const { return true; }

    // What the order lets its unit fight; the orders of each mission say.
    virtual bool AttacksShips() const { return false; }
    virtual bool AttacksAirUnits() const { return false; }
    virtual bool FightsInAir() const { return false; }
    virtual bool CanFlyNow() const { return false; }
    // The province lies in the order's target area.
    virtual bool AcceptsProvince(const CProvince*) const { return false; }
    // What a bombing mission strikes: units on land, the province itself,
    // units at the front first, and which buildings and goods (by index)
    // of the province; the missions say.
    virtual bool AttacksLandUnits() const { return false; }
    virtual bool BombsProvince() const { return false; }
    virtual bool FocusesFrontline() const { return false; }
    virtual bool TargetsBuilding(const CBuilding&) const { return false; }
    virtual bool TargetsStockpile(int) const { return false; }
    virtual bool TargetsProduction(int) const { return false; }
    // The owner's efficiency for the order's kind, from its technologies;
    // 0 without an owner or for a kind outside the table.
    virtual CFixedPoint GetCountryOrderValue() const;

    CUnit* GetUnit() const { return m_unit; }
    // The order views ask one offered order of every selected unit.
    void SetUnit(CUnit* unit) { m_unit = unit; }
    CProvince* GetTargetProvince() const { return m_target; }
    const CID& GetTargetId() const { return m_targetId; }
    void SetTargetId(const CID& id) { m_targetId = id; }
    void SetStance(int stance) { m_stance = stance; }
    const CKovDate& GetStartDate() const { return m_startDate; }
    void SetStartDate(const CKovDate& date) { m_startDate = date; }
    const CKovDate& GetEndDate() const { return m_endDate; }
    void SetEndDate(const CKovDate& date) { m_endDate = date; }
    // 0 by day only, 1 by night only, any other value at any hour.
    int GetTime() const { return m_time; }
    void SetTime(int time) { m_time = time; }
    int GetPriority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    // The organisation limit of the stance.
    CFixedPoint GetStop() const { return m_stop; }
    void SetStop(CFixedPoint stop) { m_stop = stop; }
    bool IsReturningToBase() const { return m_returnToBase; }
    // Sets the return flag and, when the unit has a base elsewhere, gives it
    // the plain path there (none when there is none).
    void ReturnToBase();

protected:
    // The unit's planned start has come: the current date is not before it.
    bool HasStartCome() const;
    // The current date is the planned start, to the hour.
    bool IsStartHour() const;
    // Gives the unit the plain path to the target; none when none is found.
    void PlanMoveToTarget();
    // True while waiting for the planned start; at its hour the unit is sent
    // to the target; after it, true while the unit moves.
    bool MoveFromStartHour();
    void SetTargetProvince(CProvince* province) { m_target = province; }
    void SetReturningToBase(bool returning) { m_returnToBase = returning; }

private:
    CUnit* m_unit;
    CProvince* m_target;
    CID m_targetId;
    bool m_returnToBase = false;
    int m_priority = 0;
    int m_stance = kStanceDefensive;
    CFixedPoint m_stop = CFixedPoint(-1);
    CKovDate m_startDate;
    CKovDate m_endDate;
    int m_time = 2;
};

// The "none" order of an idle unit: it never finishes; an idle air group
// away from its base flies home.
class CNullOrder : public COrder
{
public:
    using COrder::COrder;

    CString GetDescription() const override { return CString(); }
    bool CanExecute() override { return true; }
    void OnStart() override {}
    bool HourlyUpdate() override;
    CString GetStatusText() const override { return GetName(); }
    int GetType() const override;
    bool IsActive() const override { return false; }
};

// A new order of the kind of the type keyword, for the unit and target
// (which may be null); null for a keyword that is no order kind.
COrder* CreateOrderByType(CUnit* unit, int type, CProvince* target);

// The province of a saved id; an id off the map refuses the save with a
// CFileException naming the file and line.
CProvince* ReadOrderProvince(CTokenReader& reader);
