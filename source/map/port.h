#pragma once

#include "morvanelib/core/list.h"
#include "source/config/selectable.h"

class CUnit;

// The harbour of a land province, opening onto one sea province: the
// fleets docked there, in order of arrival. Clicked on the map, it steps
// through the fleets, the local player's first.
// The members, those the order holds first and in its order, the others
// after them in their own.
CList<CUnit*> InOrderOf(const CList<CUnit*>& order, const CList<CUnit*>& members);

class CPort : public CSelectable
{
public:
    static constexpr int kSelectablePort = 4;

    explicit CPort(int seaZone) : m_seaZone(seaZone) {}
    CPort(const CPort&) = delete;
    CPort& operator=(const CPort&) = delete;

    int GetSeaZone() const { return m_seaZone; }
    void AddUnit(CUnit* unit) { m_units.AddTail(unit); }
    void RemoveUnit(CUnit* unit) { m_units.Remove(unit); }
    // The docked fleets in the order's order, those it does not hold after.
    void FollowOrder(const CList<CUnit*>& order);
    const CList<CUnit*>& GetUnits() const { return m_units; }

    int GetSelectableType() const override { return kSelectablePort; }
    // Never while empty; else as its first fleet.
    bool CanBeSelected() const override;
    // The first fleet's; "PORT" while empty.
    CString GetTooltip() const override;
    // Leaves the selection for its one fleet, or for the first fleet after
    // the fleets went round by one, the local player's ahead. The fleets go
    // round in an order of the port's own: the docked list keeps its order,
    // which battles read alike on every machine.
    void OnSelect(CSelection& selection) override;
    void OnDeselect() override {}
    void ShowOrders(CProvince*, int) override {}
    CString GetName() const override { return "port"; }

private:
    // The order of the last click, with the fleets that left dropped (their
    // pointers are compared, never followed) and those that came appended.
    void FollowDockedFleets();

    CList<CUnit*> m_units;
    CList<CUnit*> m_clickOrder;
    int m_seaZone;
};
