#pragma once

#include <source_location>

#include "morvanelib/string.h"

// The localised text of a key, rendered in the player's language. A missing
// key is reported with the caller's place in the program.
CString GetLocalisedText(const CString& key, std::source_location caller = std::source_location::current());

// The same with one variable of the text set to a value.
CString GetLocalisedText(const CString& key, const CString& variable, const CString& value,
                         std::source_location caller = std::source_location::current());
