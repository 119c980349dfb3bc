#pragma once

#include "source/views/typesort.h"

// The air wing builder's sort buttons, in the order their names are tested.
inline constexpr int kAirSortButtonCount = 20;
extern const CTypeSortButton kAirSortButtons[kAirSortButtonCount];
