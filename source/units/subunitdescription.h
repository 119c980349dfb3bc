#pragma once

#include "morvanelib/core/string.h"

class CSubUnit;

// The text that describes a sub-unit on its counter's tooltip. Until the
// counters' tooltips come with the unit views, it is the sub-unit's name.
CString GetSubUnitDescriptionText(const CSubUnit& subUnit);
