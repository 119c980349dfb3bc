#pragma once

#include "source/views/typesort.h"

// The ship builder's sort buttons, in the order they are bound.
inline constexpr int kShipSortButtonCount = 25;
extern const CTypeSortButton kShipSortButtons[kShipSortButtonCount];
