#pragma once

#include "morvanelib/core/string.h"

// A name that another machine sends fits one row: at most maxLength bytes
// and no line break.
inline bool IsOneLineOfAtMost(const CString& text, int maxLength)
{
    return text.GetLength() <= maxLength && text.Find('\n', 0) < 0 && text.Find('\r', 0) < 0;
}
