#pragma once

#include "morvanelib/core/string.h"

class CCountryTag;
class CEventScope;

// The text of an event, decision or mission key with the variables of the
// scope filled in: the countries it speaks of, the year and the province.
// The owner tag, when set, names OWNERNAME in place of the province's owner.
CString FormatEventText(CEventScope scope, const CString& key, const CCountryTag& ownerTag);
