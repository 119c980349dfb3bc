#pragma once

#include "morvanelib/core/string.h"

class CSubUnit;

// The name of the builder's model nearest to the sub-unit's levels, with
// "+*" when it is no exact match; empty when the builder has no model of the
// sub-unit's type.
CString GetSubUnitModelName(const CSubUnit& subUnit);
