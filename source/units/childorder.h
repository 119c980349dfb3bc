#pragma once

#include "morvanelib/core/list.h"

class CUnit;

// A unit carried by a fleet or based on a carrier is saved inside its
// carrier, not among its commander's units, and joins them only once every
// unit is read. It saves its place among them, so that the commander's
// units come back in the order the unit jobs walk them.

// The unit's place among its commander's units, -1 without a commander.
int GetChildPlace(const CUnit& unit);
// A place read with a carried unit.
void SetReadChildPlace(const CUnit& unit, int place);
// The place read with the unit while it waits for its commander, -1 when
// none was read.
int GetReadChildPlace(const CUnit& unit);
// Puts the carried units of the list back at their read places under their
// commanders, the others keeping their order around them.
void RestoreChildOrder(const CList<CUnit*>& units);
// Drops the places read with units that no list restored.
void ForgetReadChildPlaces();
