#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/string.h"

// The player's neutrality against the most at which the player may declare
// war on the selected country: red above it, green otherwise. The player's
// own country shows the neutrality alone.
CString GetOurNeutralityText(CFixedPoint neutrality, CFixedPoint maxForWar, bool ownCountry);
// Wrapped status lines: a line without a colour code takes the colour of the
// last coded line, yellow when that held yellow, else white.
std::vector<CString> CarryColourCodes(const std::vector<CString>& lines);
