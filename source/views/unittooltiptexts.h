#pragma once

#include "morvanelib/core/string.h"
#include "source/common/textline.h"

class CSubUnit;
class CUnit;

// Texts the unit panel's rows share in their tooltips.

// The counter sprite of the sub-unit's type inside a text, a blank and the
// sub-unit's name.
CString GetSubUnitLabel(const CSubUnit& subUnit);
// One labelled line per sub-unit of the unit.
CString GetCounterTypeText(const CUnit& unit);
// The level's name and description; a brigade's for echelon size 0.
CTextLine GetCounterSizeTooltip(const CUnit& unit);
// The key's text, the value in the neutral colour and a line break.
CString GetBarLine(const char* key, const CString& value);
// The mean organisation, and the strength as a share of its maximum in
// per cent (-0.1 without a maximum).
CString GetOrganisationBarText(const CUnit& unit);
CString GetStrengthBarText(const CUnit& unit);
// The display text of the game date that many hours from now.
CString GetDateAfterHours(int hours);
// The name of the next province of the unit's path; empty without a path.
CString GetFirstPathProvinceName(const CUnit& unit);
// When the moving unit reaches its next province.
CString GetArrivalText(const CUnit& unit);
// How long until the unit may attack again.
CString GetAttackDelayText(const CUnit& unit);
