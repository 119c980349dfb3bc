#pragma once

#include "morvanelib/core/string.h"

// Whether a file name matches a listing pattern as the data files write
// them: '*' stands for any run of characters, '?' for one, letters match in
// either case, and a pattern ending in ".*" also takes names without a dot
// ("*.*" takes every name).
bool MatchesFilePattern(const CString& name, const CString& pattern);
