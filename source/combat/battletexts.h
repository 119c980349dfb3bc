#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"

class CCountryTag;
class CUnit;

// A unit's or sub-unit's inline icon before its name: "@", the owner's tag,
// the type's icon code and key.
CString FormatIconPrefix(const CCountryTag& owner, const CString& typeKey);
// The names joined as the language lists them: "A, B AND C".
CString JoinNames(const std::vector<CString>& names);
// The countries of a side, each once in the units' order; rebels by their
// faction.
CString FormatSideNames(const CList<CUnit*>& units);
// The local player's country variables, to which a message adds its own.
std::vector<std::pair<CString, CString>> GetPlayerTextVariables(const CCountryTag& player);
