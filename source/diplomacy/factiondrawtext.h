#pragma once

#include "morvanelib/core/string.h"
#include "source/diplomacy/diplomaticnotice.h"

class CFaction;

// The texts that aligning and influencing share.

// The align-towards value of the faction's "align_towards_" modifier, with
// two decimals; empty when there is none.
CString GetAlignTowardsText(const CFaction& faction);
// The days of the period define in whole days, or the localised
// "UNLIMITED" when it is negative and that is asked for.
CString GetPeriodText(int define, bool unlimitedWhenNegative);
// VAL, TIME and FACTION of the faction, after the notice's own.
void AddDrawVariables(CNoticeVariables& variables, const CFaction& faction, const CString& time);
