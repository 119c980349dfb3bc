#pragma once

#include "morvanelib/string.h"

// The names of the message-log categories of game messages, by category.
constexpr int kMessageCategoryCount = 6;
constexpr int kMessageCategoryOther = 5;
extern const CString MessageCategoryNames[kMessageCategoryCount];

// The category of the name, compared exactly over its whole length; "other"
// for a name that is not in the table.
int FindMessageCategory(const CString& name);
