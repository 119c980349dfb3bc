#pragma once

#include "morvanelib/fixedpoint.h"
#include "morvanelib/string.h"
#include "source/countrytag.h"

// The counter type key of a unit whose counter shows no brigade type.
extern const CString kUnknownCounterType;
// The type names of a land unit, a fleet and an air group without a typed
// first sub-unit.
extern const CString kDefaultLandTypeName;
extern const CString kDefaultNavalTypeName;
extern const CString kDefaultAirTypeName;
// The graphical culture of a unit without sub-units.
extern const CString kDefaultGraphicalCulture;

class CProvince;

// The kinds of unit.
enum EUnitKind
{
    kUnitArmy,
    kUnitNavy,
    kUnitAir,
};

// An army, fleet or air group. So far only the values the provinces read,
// set by hand; the unit subsystem computes them from the sub-units.
class CUnit
{
public:
    CUnit(EUnitKind kind, const CCountryTag& owner) : m_kind(kind), m_owner(owner) {}
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;
    virtual ~CUnit() = default;

    const CCountryTag& GetOwner() const { return m_owner; }
    bool IsArmy() const { return m_kind == kUnitArmy; }
    bool IsNavy() const { return m_kind == kUnitNavy; }
    bool IsAir() const { return m_kind == kUnitAir; }

    bool IsInCombat() const { return m_inCombat; }
    void SetInCombat(bool inCombat) { m_inCombat = inCombat; }
    bool IsRetreating() const { return m_retreating; }
    void SetRetreating(bool retreating) { m_retreating = retreating; }
    int GetSubUnitCount() const { return m_subUnitCount; }
    void SetSubUnitCount(int count) { m_subUnitCount = count; }

    CFixedPoint GetStrength() const { return m_strength; }
    CFixedPoint GetMaxStrength() const { return m_maxStrength; }
    void SetStrength(CFixedPoint strength, CFixedPoint maxStrength);
    CFixedPoint GetSuppression() const { return m_suppression; }
    void SetSuppression(CFixedPoint suppression) { m_suppression = suppression; }
    CFixedPoint GetSupplyConsumption() const { return m_supplyConsumption; }
    CFixedPoint GetFuelConsumption() const { return m_fuelConsumption; }
    void SetConsumption(CFixedPoint supplies, CFixedPoint fuel);
    // The radio value of the definition of the unit's first sub-unit.
    CFixedPoint GetFirstSubUnitRadioValue() const { return m_radioValue; }
    void SetFirstSubUnitRadioValue(CFixedPoint value) { m_radioValue = value; }

    // Not fighting, not retreating, not empty, and owned by an enemy of the
    // province's controller.
    bool CanBlockade(const CProvince& province) const;

private:
    EUnitKind m_kind;
    CCountryTag m_owner;
    bool m_inCombat = false;
    bool m_retreating = false;
    int m_subUnitCount = 0;
    CFixedPoint m_strength;
    CFixedPoint m_maxStrength;
    CFixedPoint m_suppression;
    CFixedPoint m_supplyConsumption;
    CFixedPoint m_fuelConsumption;
    CFixedPoint m_radioValue;
};
