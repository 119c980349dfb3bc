#pragma once

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"

class CCountryTag;
class CProvince;
class CSubUnitDefinition;
class CUnit;

// Totals and tests over a list of units, each unit asked once in list order.
class CUnitList
{
public:
    explicit CUnitList(const CList<CUnit*>& units) : m_units(units) {}

    CFixedPoint GetTotalStrength() const;
    CFixedPoint GetTotalCombatWidth() const;
    int GetTotalTransportWeight() const;
    int GetTotalTransportCapacity() const;
    int GetSubUnitCount() const;
    int GetArmySubUnitCount() const;
    int GetNavySubUnitCount() const;
    int GetAirSubUnitCount() const;
    int CountArmies() const;
    // Land units of more than one sub-unit.
    int CountDivisions() const;
    // Over every sub-unit of the list; 0 without any.
    CFixedPoint GetAverageOrganisation() const;
    // A fleet counts its ships of the type, any other unit the strength of
    // its sub-units of the type.
    CFixedPoint GetTotalOfType(const CSubUnitDefinition& type) const;
    // The AIR_ATTACK of the units whose owner is the country's friend.
    CFixedPoint GetFriendlyAirAttack(const CCountryTag& country) const;
    // The strength of the country's enemies' land units and air groups, cut
    // to whole units.
    CFixedPoint GetEnemyStrengthWithoutFleets(const CCountryTag& country) const;
    // The same over fleets and air groups.
    CFixedPoint GetEnemyStrengthWithoutArmies(const CCountryTag& country) const;
    // The men lost.
    CFixedPoint ApplyPendingDamage() const;
    CFixedPoint ApplyPendingDamageOf(const CSubUnitDefinition& type) const;
    // Every unit whose country may no longer enter its location is expelled.
    void ExpelFromInaccessibleProvinces() const;

    // Every unit of the list can fight the unit in the province, in the air
    // or on the surface; false for an empty list.
    bool CanAllEngage(const CUnit& unit, bool air, const CProvince& province) const;
    // Each unit loses its sunk ships and, unless spared, its destroyed
    // brigades and wings; a fleet then drops the cargo it can no longer
    // carry.
    void RemoveDestroyedSubUnits(bool spareBrigades) const;

private:
    template <class TValue>
    TValue Sum(TValue (*value)(const CUnit&)) const;
    CFixedPoint GetEnemyStrength(const CCountryTag& country, bool (*counts)(const CUnit&)) const;

    const CList<CUnit*>& m_units;
};
