#pragma once

#include "morvanelib/graphics/3dobject.h"
#include "source/config/selectable.h"

class CUnit;

// The model a unit's map object hangs under its province: hit by a ray
// through its unit sphere. Stands for the counters and unit models until
// they come.
class CUnitModel : public C3dObject
{
public:
    float GetHitDistance(const glm::mat4& view, const glm::vec3& ray, bool orthographic) const override;
};

// A unit as the player selects it on the map and as the map shows it. Stands
// for the units' map objects until they come; its kind follows the unit: 0
// army, 1 fleet, 2 air unit. While it lives it is the unit's map object
// (GetUnitMapObject).
class CUnitMapObject : public CSelectable
{
public:
    static constexpr int kArmy = 0;
    static constexpr int kFleet = 1;
    static constexpr int kAirUnit = 2;

    explicit CUnitMapObject(CUnit& unit);
    ~CUnitMapObject() override;
    CUnitMapObject(const CUnitMapObject&) = delete;
    CUnitMapObject& operator=(const CUnitMapObject&) = delete;

    CUnit& GetUnit() const { return m_unit; }
    C3dObject& GetModel() { return m_model; }
    const C3dObject& GetModel() const { return m_model; }
    // The frame's step of the counter or model; the stand-in has none.
    void Refresh(float, bool, int) {}

    int GetSelectableType() const override;
    bool CanBeSelected() const override { return true; }
    CString GetTooltip() const override { return CString(); }
    void OnSelect(CSelection&) override {}
    void OnDeselect() override {}
    void ShowOrders(CProvince*, int) override {}
    CString GetName() const override;

private:
    CUnit& m_unit;
    CUnitModel m_model;
};

// The unit's map object: the last made for it, while that lives; null
// otherwise.
CUnitMapObject* GetUnitMapObject(const CUnit& unit);
