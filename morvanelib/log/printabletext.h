#pragma once

#include "morvanelib/core/string.h"

// The text with every control byte but the tab and the line feed shown as
// "?": a log line never carries the raw bytes of a damaged or binary file.
CString PrintableText(const CString& text);
