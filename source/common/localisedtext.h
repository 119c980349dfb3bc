#pragma once

#include <initializer_list>
#include <utility>

#include "morvanelib/core/string.h"

class CSourceLocation;

// The text of a key in the player's language, without variables; the
// location names the asking code in the report of a missing key.
CString GetLocalisedText(const CSourceLocation& location, const CString& key);

// The same with one variable of the text set to a value.
CString GetLocalisedText(const CSourceLocation& location, const CString& key,
                         const CString& variable, const CString& value);

// The same with several variables set.
CString GetLocalisedText(const CSourceLocation& location, const CString& key,
                         std::initializer_list<std::pair<const char*, CString>> variables);
