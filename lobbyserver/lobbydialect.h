#pragma once

#include "morvanelib/core/string.h"

class CLobbyStatement;

// The template a database adapter runs: a reader of the "last row" gets its
// rows in the order of their ids, before any closing semicolon.
CString GetOrderedTemplate(const CLobbyStatement& statement);
// The value of a number parameter; numbers are the decimal text of an int
// or an unsigned int.
long long GetNumberValue(const CString& text);
