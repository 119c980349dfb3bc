#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/string.h"

class CCountryTag;

// The variables that fill a game message's text, in their order.
using CMessageVariables = std::vector<std::pair<CString, CString>>;

// The country of this machine's player is the tag's.
bool IsLocalPlayerCountry(const CCountryTag& tag);
// The text variables of the local player's country (its name, ruler and
// cabinet), or with ministersOnly its cabinet alone; none without a player.
CMessageVariables GetLocalPlayerVariables(bool ministersOnly);
