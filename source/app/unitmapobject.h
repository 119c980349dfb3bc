#pragma once

#include "source/config/selectable.h"

class CUnit;

// A unit as the player selects it on the map. Stands for the units' map
// objects until they come; its kind follows the unit: 0 army, 1 fleet, 2
// air unit.
class CUnitMapObject : public CSelectable
{
public:
    static constexpr int kArmy = 0;
    static constexpr int kFleet = 1;
    static constexpr int kAirUnit = 2;

    explicit CUnitMapObject(CUnit& unit) : m_unit(unit) {}

    CUnit& GetUnit() const { return m_unit; }

    int GetSelectableType() const override;
    bool CanBeSelected() const override { return true; }
    CString GetTooltip() const override { return CString(); }
    void OnSelect(CSelection&) override {}
    void OnDeselect() override {}
    void ShowOrders(CProvince*, int) override {}
    CString GetName() const override;

private:
    CUnit& m_unit;
};
