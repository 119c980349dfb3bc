#pragma once

#include <cstdint>

#include "morvanelib/core/string.h"

// One tooltip or list line: its text, a second text, two small values and a
// flag.
struct CTextLine
{
    CString text;
    CString second;
    std::int16_t values[2] = {0, 0};
    bool flag = true;
};
