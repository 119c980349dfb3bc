#pragma once

#include <functional>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"

class CCountry;
class CSubUnit;
class CUnit;

// Walks from the tail past sub-units of a lower type priority: the list runs
// from the highest priority down, equal priorities in insertion order.
void InsertSubUnitSorted(CList<CSubUnit*>& list, CSubUnit* subUnit);
// The same by unit level, lowest number first (army groups before armies
// before corps before divisions).
void InsertUnitByLevel(std::vector<CUnit*>& units, CUnit* unit);
// Hands every descendant whose army test equals the unit's own to select,
// depth first; a child of the other kind is skipped with its descendants.
void SelectSameKindDescendants(const CUnit& unit, const std::function<void(CUnit&)>& select);
// The air units based on the fleet's carriers, ship by ship in the fleet's
// order; none for a unit without carriers.
std::vector<CUnit*> ListCarrierBasedAir(const CUnit& fleet);
// What the fleet or air group carries; none for any other unit.
const CList<CUnit*>* GetCarriedUnits(const CUnit& unit);
// The dig-in a unit of the country may reach: the define and its technology.
CFixedPoint GetDigInCap(const CCountry& owner);
