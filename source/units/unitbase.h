#pragma once

#include "morvanelib/core/list.h"
#include "source/config/selectable.h"

class CProvince;
class CUnit;

// A place where fleets or air groups are stationed: a province's naval or
// air base, or a carrier.
class CUnitBase
{
public:
    CUnitBase() = default;
    CUnitBase(const CUnitBase&) = delete;
    CUnitBase& operator=(const CUnitBase&) = delete;
    virtual ~CUnitBase() = default;

    virtual CProvince* GetProvince() const = 0;
    virtual bool IsCarrier() const = 0;

    // In order of arrival.
    CList<CUnit*>& GetUnits() { return m_units; }
    const CList<CUnit*>& GetUnits() const { return m_units; }

private:
    CList<CUnit*> m_units;
};

// A province seen as a base for units; each province owns two, its air base
// and its naval base. Clicked on the map, it steps through the local
// player's units stationed there.
class CUnitBaseProvince : public CUnitBase, public CSelectable
{
public:
    static constexpr int kSelectableBase = 4;

    explicit CUnitBaseProvince(CProvince* province) : m_province(province) {}

    CProvince* GetProvince() const override { return m_province; }
    bool IsCarrier() const override { return false; }

    int GetSelectableType() const override { return kSelectableBase; }
    bool CanBeSelected() const override { return true; }
    // The first stationed unit's.
    CString GetTooltip() const override;
    // Leaves the selection; the local player's unit that comes first after
    // the units went round by one, the player's own ahead, is selected.
    void OnSelect(CSelection& selection) override;
    void OnDeselect() override {}
    void ShowOrders(CProvince*, int) override {}
    CString GetName() const override;

    // Whether the outliner lists the units here: interface state, never
    // saved nor read by the game.
    bool IsOutlinerExpanded() const { return m_outlinerExpanded; }
    void ToggleOutlinerExpanded() { m_outlinerExpanded = !m_outlinerExpanded; }

private:
    CProvince* m_province;
    bool m_outlinerExpanded = false;
};

class CShip;

// The base a carrier ship offers to the air groups it carries; it stands
// where the ship's unit stands.
class CUnitBaseCarrier : public CUnitBase
{
public:
    explicit CUnitBaseCarrier(CShip* ship) : m_ship(ship) {}
    // The air groups based here are left without a base.
    ~CUnitBaseCarrier() override;

    CProvince* GetProvince() const override;
    bool IsCarrier() const override { return true; }
    CShip* GetShip() const { return m_ship; }

private:
    CShip* m_ship;
};
