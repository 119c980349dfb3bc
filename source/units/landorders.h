#pragma once

#include "source/units/order.h"

// A step into a neighbouring province (an army) or a plain move within
// range of the base (any other unit), from the planned start on.
class CMoveOrder : public COrder
{
public:
    using COrder::COrder;

    bool IsTargetInRange() const override;
    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    CString GetStatusText() const override;
    int GetType() const override;
};

// Joins the land battle in a neighbouring enemy province: waits for one,
// moves in, fights, and ends with the fight or when the battle ends first.
class CSupportAttackOrder : public COrder
{
public:
    using COrder::COrder;

    // The base keys, then "combat" = yes once fought.
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    CString GetStatusText() const override;
    int GetType() const override;
    bool HasFought() const { return m_fought; }

private:
    bool m_fought = false;
};

// A long move behind the front along a very safe route within the unit's
// supply network, planned again whenever the unit stands still short of it.
class CStrategicRedeploymentOrder : public COrder
{
public:
    using COrder::COrder;

    bool CanExecute() override;
    void OnStart() override;
    bool HourlyUpdate() override;
    CString GetStatusText() const override;
    int GetType() const override;

private:
    // True while waiting for the start or when a route was given.
    bool Plan();
};
