#pragma once

#include "morvanelib/core/list.h"

class CUnit;

// A country's list of units is in the order its units were made, which the
// jobs that walk it follow; the save writes units by their place in the
// command tree instead. Each saved unit carries its place in the list, and
// a loaded country puts its list back in that order.

// The places of the list's units, for the units written next.
void RecordUnitListPlaces(const CList<CUnit*>& units);
void ForgetUnitListPlaces();
// The unit's place, or -1 when none was recorded.
int GetUnitListPlace(const CUnit& unit);
// A place read with the unit.
void SetReadUnitListPlace(const CUnit& unit, int place);
// Puts the units read with a place in the order of their places, before
// those read without one, which keep their order.
void RestoreUnitListOrder(CList<CUnit*>& units);
