#pragma once

class CUnit;

// The unit's shortfall of the sub-unit type by its last recount; 0 for a
// type it has not counted.
int GetTypeShortfall(const CUnit& unit, int typeIndex);

// The unit under the given one (itself included) that best receives the
// deployed unit, by whole-number ratings that every machine computes alike:
// a headquarters with free command slots, or, for a lone sub-unit, a unit
// with room for it; each weighs the shortfalls the deployed unit fills.
// Null when no candidate rates above 0.
CUnit* RateHeadquartersForDeployment(CUnit& unit, const CUnit& deployed);
CUnit* RateUnitForSingleSubUnit(CUnit& unit, const CUnit& deployed);
