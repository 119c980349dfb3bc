#pragma once

#include "morvanelib/core/string.h"

// Data files and the names written in them use '\'; the program uses '/'.
CString ToSystemPath(const CString& path);

// The path as the file system has it: separators converted, then every
// component that does not exist as written is matched without regard to
// letter case, since data files name each other with varying case. From the
// first component that matches nothing on, the rest is kept as written, so
// the result also serves to create a new file.
CString FindPathIgnoringCase(const CString& path);
