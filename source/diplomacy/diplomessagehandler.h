#pragma once

#include "morvanelib/core/string.h"

// The interface position types of the diplomatic offer icons: where the first
// icon stands, and the step from one icon to the next.
extern const CString kDiploMessageIconStart;
extern const CString kDiploMessageIconOffset;
