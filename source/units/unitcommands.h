#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/tokens/cid.h"
#include "source/game/kovdate.h"
#include "source/units/unitcommand.h"

class COrder;
class CUnit;

// Sends a unit towards a province along a path searched now; a fleet held
// in battle only takes it as its withdrawal target. Only the machine that
// leads the unit's country may send it.
class CMoveCommand : public CUnitCommand
{
public:
    static constexpr int kType = 539;

    CMoveCommand() : CUnitCommand(kType) {}
    // With clear the route is replaced, else the new leg is appended; avoid
    // searches the very safe way, safe the safe way.
    CMoveCommand(CUnit& unit, int province, bool clear, bool safe, bool avoid);

    // The unit exists and can reach the province of the map.
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "province", "location", then "clear", "safe" and "avoid" when set.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    void SearchPath(CUnit& unit);

    int m_province = 0;
    int m_location = 0;
    bool m_clear = false;
    bool m_safe = false;
    bool m_avoid = false;
};

// Dissolves a unit out of battle: its men go back to the owner's manpower
// and a leader lost with it at sea leaves the owner's leaders. Only the
// machine that leads the unit's country may send it.
class CDisbandCommand : public CUnitCommand
{
public:
    static constexpr int kType = 841;

    CDisbandCommand() : CUnitCommand(kType) {}
    explicit CDisbandCommand(CUnit& unit) : CUnitCommand(kType, unit) {}

    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};

// Gives a unit a new order of a kind, towards a province and a target
// object, with its dates, stance, hours and organisation limit. Only the
// machine that leads the unit's country may send it; an order that cannot
// be given now is refused and the unit keeps its own.
class CSetOrderCommand : public CUnitCommand
{
public:
    static constexpr int kType = 1197;

    // Of the "none" kind, so that the empty command streams.
    CSetOrderCommand();
    // Stance defensive, any hour, the stance's organisation limit.
    CSetOrderCommand(CUnit& unit, int which, int province, const CKovDate& startDate, const CKovDate& deathDate,
                     const CID& target);

    void SetStance(int stance) { m_stance = stance; }
    void SetActivationDate(const CKovDate& date) { m_activationDate = date; }
    void SetEndDate(const CKovDate& date) { m_endDate = date; }
    void SetTime(int time) { m_time = time; }
    void SetStop(CFixedPoint stop) { m_stop = stop; }
    void AddObjective(int province) { m_objectives.AddTail(province); }

    // The unit exists, the kind is an order, the provinces are of the map, a
    // target id names a live object, and a fleet or air group has a base.
    bool IsValid() override;
    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;

protected:
    // "province", "which", "start_date", "death_date", "target", "stance",
    // "time", "activation_date", "end_date", one "objectives" per province,
    // "stop" when above 0.
    void WriteOwnFields(CTokenWriter& writer) override;
    bool ReadOwnField(CTokenReader& reader, int key) override;

private:
    // The order as the command describes it, not yet given.
    std::unique_ptr<COrder> MakeOrder(CUnit& unit);

    int m_which = 0;
    int m_province = 0;
    CKovDate m_startDate;
    CKovDate m_deathDate;
    CKovDate m_activationDate;
    CKovDate m_endDate;
    CID m_target;
    CList<int> m_objectives;
    int m_stance = 0;
    int m_time = 0;
    CFixedPoint m_stop;
};

// Stops a unit where it stands: it arrives in its own province again with a
// "none" order, leaves the battles it attacks in and drops its path.
class CCancelMovementCommand : public CUnitCommand
{
public:
    static constexpr int kType = 554;

    CCancelMovementCommand() : CUnitCommand(kType) {}
    explicit CCancelMovementCommand(CUnit& unit) : CUnitCommand(kType, unit) {}

    void Execute() override;
    std::unique_ptr<CCommand> Clone(const CString& name) const override;
};
