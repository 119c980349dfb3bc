#pragma once

#include "morvanelib/core/string.h"

// A log line as the outputs print it: the channel's name, "[", the source
// file's base name, ":", the line, "]: " and the text. A channel that is not
// in the channel table shows as "UNKNOWN CATEGORY: " and its number.
CString FormatLogLine(unsigned int channel, const CString& file, int line, const CString& text);
