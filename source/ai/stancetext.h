#pragma once

#include "morvanelib/core/string.h"

// The localised name and description of a unit plan's stance (0 prepare to
// 3 blitz); a stance outside that range takes defend's.
CString GetStanceKey(int stance);
CString GetStanceDescKey(int stance);
