#pragma once

#include "source/units/order.h"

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

protected:
    // Clears the naval return flag while the fleet stands at its base.
    void ClearReturnAtBase();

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
