/*
 * Adds up figures over a borrowed list of units and passes orders on to its members. Plain totals
 * go through Sum with a function per unit; totals that depend on a country or a type walk the list
 * themselves, because a plain function pointer cannot carry that argument. The methods are const
 * since the wrapper itself does not change, yet the damage, expulsion and removal walks do change
 * the units. The list is held by reference and must outlive the wrapper.
 */
#include "source/units/unitlist.h"

#include "source/country/country.h"
#include "source/units/subunit.h"
#include "source/units/subunitdefinition.h"
#include "source/units/unit.h"

namespace {

int SubUnitsOfArmy(const CUnit& unit)
{
    return unit.IsArmy() ? unit.GetSubUnitCount() : 0;
}

int SubUnitsOfNavy(const CUnit& unit)
{
    return unit.IsNavy() ? unit.GetSubUnitCount() : 0;
}

int SubUnitsOfAir(const CUnit& unit)
{
    return unit.IsAir() ? unit.GetSubUnitCount() : 0;
}

} // namespace

// Starts from a value-initialised total, which is what an empty list returns. Callers have to name
// TValue: a lambda is not converted to a function pointer while the type is being deduced.
template <class TValue>
TValue CUnitList::Sum(TValue (*value)(const CUnit&)) const
{
    TValue sum{};
    for (const auto* node = m_units.GetHead(); node; node = node->next)
        sum += value(*node->value);
    return sum;
}

CFixedPoint CUnitList::GetTotalStrength() const
{
    return Sum<CFixedPoint>([](const CUnit& unit) { return unit.GetStrength(); });
}

CFixedPoint CUnitList::GetTotalCombatWidth() const
{
    return Sum<CFixedPoint>([](const CUnit& unit) { return unit.GetCombatWidth(); });
}

int CUnitList::GetTotalTransportWeight() const
{
    return Sum<int>([](const CUnit& unit) { return unit.GetTransportWeight(); });
}

int CUnitList::GetTotalTransportCapacity() const
{
    return Sum<int>([](const CUnit& unit) { return unit.GetTransportCapacity(); });
}

int CUnitList::GetSubUnitCount() const
{
    return Sum<int>([](const CUnit& unit) { return unit.GetSubUnitCount(); });
}

int CUnitList::GetArmySubUnitCount() const
{
    return Sum<int>(SubUnitsOfArmy);
}

int CUnitList::GetNavySubUnitCount() const
{
    return Sum<int>(SubUnitsOfNavy);
}

int CUnitList::GetAirSubUnitCount() const
{
    return Sum<int>(SubUnitsOfAir);
}

int CUnitList::CountArmies() const
{
    return Sum<int>([](const CUnit& unit) { return unit.IsArmy() ? 1 : 0; });
}

int CUnitList::CountDivisions() const
{
    return Sum<int>([](const CUnit& unit) { return unit.IsArmy() && unit.GetSubUnitCount() > 1 ? 1 : 0; });
}

CFixedPoint CUnitList::GetAverageOrganisation() const
{
    const int count = GetSubUnitCount();
    if (count == 0)
        return CFixedPoint();
    // Each unit's average is weighted by its sub-units. Three sub-units at 60 and one at 20 give
    // (180 + 20) / 4 = 50, where a plain mean of the two units would give 40.
    const CFixedPoint sum = Sum<CFixedPoint>(
        [](const CUnit& unit) { return CFixedPoint(unit.GetSubUnitCount()) * unit.GetAverageOrganisation(); });
    return sum / CFixedPoint(count);
}

CFixedPoint CUnitList::GetTotalOfType(const CSubUnitDefinition& type) const
{
    CFixedPoint total;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        const CUnit& unit = *node->value;
        // In a mixed list the total adds ship counts to strengths, so it has a single meaning only
        // when the list holds fleets alone or no fleets.
        total += unit.IsNavy() ? CFixedPoint(unit.CountSubUnitsOfType(type)) : unit.GetStrengthOfType(type);
    }
    return total;
}

CFixedPoint CUnitList::GetFriendlyAirAttack(const CCountryTag& country) const
{
    CFixedPoint total;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        const CCountry* owner = node->value->GetOwnerCountry();
        if (owner && owner->IsFriend(country, false))
            total += node->value->GetStatistics().GetStatistic(kStatAirAttack);
    }
    return total;
}

CFixedPoint CUnitList::GetEnemyStrength(const CCountryTag& country, bool (*counts)(const CUnit&)) const
{
    CFixedPoint total;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        const CCountry* owner = node->value->GetOwnerCountry();
        if (counts(*node->value) && owner && owner->IsEnemy(country))
            total += node->value->GetStrength();
    }
    // The fraction is cut from the total and not from each unit: 1.600 and 1.600 make 3.200 and
    // give 3, where cutting first would give 2.
    return CFixedPoint(total.GetTruncated());
}

CFixedPoint CUnitList::GetEnemyStrengthWithoutFleets(const CCountryTag& country) const
{
    return GetEnemyStrength(country, [](const CUnit& unit) { return !unit.IsNavy(); });
}

CFixedPoint CUnitList::GetEnemyStrengthWithoutArmies(const CCountryTag& country) const
{
    return GetEnemyStrength(country, [](const CUnit& unit) { return !unit.IsArmy(); });
}

// A shattered unit may leave the list: the walk steps past it first.
CFixedPoint CUnitList::ApplyPendingDamage() const
{
    CFixedPoint men;
    for (const auto* node = m_units.GetHead(); node;) {
        CUnit& unit = *node->value;
        node = node->next;
        men += unit.ApplyPendingDamage();
    }
    return men;
}

CFixedPoint CUnitList::ApplyPendingDamageOf(const CSubUnitDefinition& type) const
{
    CFixedPoint men;
    // The node is read again after the call, so unlike ApplyPendingDamage this walk needs the unit
    // to stay in the list while its damage is applied.
    for (const auto* node = m_units.GetHead(); node; node = node->next)
        men += node->value->ApplyPendingDamageOf(type);
    return men;
}

void CUnitList::ExpelFromInaccessibleProvinces() const
{
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        CUnit& unit = *node->value;
        const CCountry* owner = unit.GetOwnerCountry();
        // The flag is set here and not cleared: a unit that has access keeps the value it had.
        // Units without an owner country or a location are passed over.
        if (owner && unit.GetLocationProvince() && !owner->HasAccessToProvince(*unit.GetLocationProvince()))
            unit.SetExpelled(true);
    }
}

bool CUnitList::CanAllEngage(const CUnit& unit, bool air, const CProvince& province) const
{
    // Without this test the loop below would find nobody to object and answer true.
    if (m_units.IsEmpty())
        return false;
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        if (!node->value->CanEngage(unit, air, province))
            return false;
    }
    return true;
}

void CUnitList::RemoveDestroyedSubUnits(bool spareBrigades) const
{
    for (const auto* node = m_units.GetHead(); node; node = node->next) {
        // The sub-units go before the cargo is looked at, so that the fleet drops cargo by the
        // ships it has left.
        node->value->RemoveDestroyedSubUnits(spareBrigades);
        if (node->value->IsNavy())
            static_cast<CNavy*>(node->value)->DropExcessCargo();
    }
}
