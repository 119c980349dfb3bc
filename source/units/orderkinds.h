#pragma once

#include "morvanelib/core/string.h"

// The kinds of order, by display index 0 to 32; an index that is no kind's
// stands for "no order".
constexpr int kOrderKindCount = 33;

// The keyword id of the type token of a display index; the index must be
// below kOrderKindCount.
int GetOrderTypeToken(int index);
// The display index of a type token; kOrderKindCount for any other token.
int GetOrderTypeIndex(int token);
// The localised name and description of a display index; empty for any
// other index.
CString OrderNameKey(int index);
CString OrderDescKey(int index);

// Stances of an order: 0 aggressive, 1 defensive, 2 passive.
// The localised name of a stance; empty, with a log line, for any other.
CString GetStanceName(int stance);
