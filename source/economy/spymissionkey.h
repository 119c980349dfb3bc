#pragma once

#include "morvanelib/core/string.h"

// The key of a spy mission ("SPYMISSION_TECH"); empty for a number of no
// mission.
CString GetSpyMissionKey(int mission);
