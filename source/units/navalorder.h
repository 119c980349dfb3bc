#pragma once

#include "source/game/ref.h"
#include "source/units/order.h"

class CNavy;
class CTokenReader;

// Whether the province has a working naval base.
bool HasNavalBase(const CProvince& province);

// The strongest unit in a sea province that the fleet is at war with, may
// engage and does not outclass in combat value; the earlier of equal
// strengths. Null for a land province or when none qualifies.
CUnit* FindInterceptTarget(const CUnit& fleet, const CProvince& province);

// Reads a reference that must name a unit (or nothing): one of another
// kind of object refuses the save, with its file and line.
void ReadUnitReference(CTokenReader& reader, CRef& reference);

// The base of the fleets' missions: the naval settings, the range test of
// the base and the naval status line. Its block repeats "return_to_base"
// and "priority" after the base keys with the naval values.
class CNavalOrder : public COrder
{
public:
    using COrder::COrder;

    // The base keys, then "return_to_base", "priority", "capital",
    // "sub_unit" and "other" with the naval values.
    void WriteFields(CTokenWriter& writer) override;
    // The first "return_to_base" and "priority" are the base's, a second
    // one the naval value, so a block reads back as it was written.
    void ReadField(CTokenReader& reader, int key) override;

    CString GetDescription() const override { return CString(); }
    bool IsTargetInRange() const override;
    // The kind's name, " :" and the target's name.
    CString GetStatusText() const override;
    // The priority, 0 to 3.
    int GetTarget() const override { return m_navalPriority; }
    void SetTarget(int priority) { m_navalPriority = priority; }
    bool IsNavalOrder() const override { return true; }
    bool IsNavalReturn() const { return m_navalReturn; }

    // Whether a human player's fleet should break off: at least as many
    // ships are damaged beyond the stance's limit as are sound. Never for a
    // computer player's fleet; always for a fleet without ships.
    bool ShouldRetreat() const;
    // Out of battle, at sea and standing, the fleet sails the safe way to
    // the naval base nearest by sea of its owner or its owner's faction.
    void RetreatToNearestNavalBase();
    // Resolves the kind's unit reference, for the kinds that keep one; true
    // while that unit exists.
    virtual bool RefreshTargetUnit() { return false; }

protected:
    // Clears the naval return flag while the fleet stands at its base.
    void ClearReturnAtBase();
    bool StandsIn(const CProvince* province) const;
    // The safe naval path to the province, when the fleet is elsewhere and
    // may move there.
    void SailTo(CProvince* province);
    // The plain path to the province, on the same terms.
    void SailPlainTo(CProvince* province);
    // One step of a tour of the target province's sea neighbours: in the
    // area and standing, on to the next neighbour or, after the last, back
    // to the target; outside it, to the target. The area is the target and
    // its neighbours; a fleet at base is outside when the flag says so.
    void TourTargetArea(int& index, bool baseIsOutside);

private:
    bool m_navalReturn = false;
    int m_navalPriority = 0;
    int m_capital = 0;
    int m_subUnit = 0;
    int m_other = 0;
    bool m_baseReturnRead = false;
    bool m_basePriorityRead = false;
};

// Moves the fleet's base to the target's naval base at once and sails
// there from the planned start.
class CRebaseOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    int GetType() const override;
};

// Sends the fleet home to a naval base of its own country to lie there.
class CReserveOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    int GetType() const override;
};

// Chases another fleet of the country and, once in its province, hands it
// the ships; a fleet whose target is gone goes home.
class CJoinFleetOrder : public CNavalOrder
{
public:
    using CNavalOrder::CNavalOrder;

    // The base keys, then "join_fleet" with the target fleet's id.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    bool CanExecute() override { return IsTargetInRange(); }
    // Takes the order's target id when its own names no fleet, then chases.
    void OnStart() override;
    bool HourlyUpdate() override;
    void DailyUpdate() override;
    // "ORDER_JOIN_FLEET_S" with the target's name; empty once it is gone.
    CString GetStatusText() const override;
    int GetType() const override;
    // The fleet to join while it exists; an id naming anything else is no
    // fleet.
    CNavy* GetTargetFleet() const;

private:
    // A new path when the fleet is not bound for where the target stands.
    void Chase();

    mutable CRef m_targetFleet;
};
