#pragma once

#include "morvanelib/core/string.h"

// The numeral shown after the names of unit models and technology levels.
// Only I, V, X and L are used: 90 is LXL and 100 LL. Zero and negative
// numbers give the empty text.
CString ToRomanNumeral(int number);
