#pragma once

#include "morvanelib/core/string.h"

class CSourceLocation;

// The text of a key in the player's language, without variables; the
// location names the asking code in the report of a missing key.
CString GetLocalisedText(const CSourceLocation& location, const CString& key);

// The same with one variable of the text set to a value.
CString GetLocalisedText(const CSourceLocation& location, const CString& key,
                         const CString& variable, const CString& value);
