#pragma once

#include "morvanelib/core/list.h"

class CCountryTag;
class CUnit;

// Turns the units round by one, then moves those not of the local country
// to the end in their order: clicks on a base or a port thus step through
// the local player's units first.
void TurnLocalUnitsFirst(CList<CUnit*>& units, const CCountryTag& local);
