#pragma once

#include <functional>

#include "morvanelib/core/string.h"

// The key of the ordinal suffix of a number: "ST", "ND", "RD" by its last
// digit, "TH" for the others and for 11, 12 and 13 themselves.
const char* GetOrdinalSuffixKey(int number);

// The first of the names for 1, 2, 3 ... that is not taken. A pattern whose
// text stops changing with the number (a missing key, no number in it)
// gives that text instead of being searched without end.
CString FindGeneratedName(const std::function<CString(int)>& render,
                          const std::function<bool(const CString&)>& isTaken);

struct CGeneratedName
{
    CString name;
    // The number a later search may start from: every lower one's name was
    // in use and differed from the name before it.
    int nextStart = 1;
};

// FindGeneratedName from the number first, when every lower number's name is
// known to be in use and to differ from the one before it: the same name,
// without rendering those again.
CGeneratedName FindGeneratedNameFrom(const std::function<CString(int)>& render,
                                     const std::function<bool(const CString&)>& isTaken,
                                     const std::function<bool(const CString&)>& isInUse, int first);
