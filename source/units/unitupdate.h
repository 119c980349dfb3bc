#pragma once

#include "morvanelib/core/list.h"

class CUnit;

// A country's units take their hour, then on a new day their day, each in
// list order. Units are only queued for deletion meanwhile, so the walk
// takes the next unit before each step and no unit leaves the list under it.
void RunHourlyUnitUpdates(const CList<CUnit*>& units);
void RunDailyUnitUpdates(const CList<CUnit*>& units);
