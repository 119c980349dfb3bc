#pragma once

#include "morvanelib/core/list.h"
#include "source/config/selection.h"

class CUnit;

// The selected units in selection order; the other selected objects are
// left out.
CList<CUnit*> SelectedUnits(const CSelection& selection);
