#pragma once

#include "morvanelib/core/string.h"

class CUnit;

// The strength shown in a unit box: an army's men with thousands grouping,
// red below its shatter threshold; a fleet's or air group's strength in
// whole per cent of its maximum.
CString GetUnitBoxStrengthText(const CUnit& unit);
