#pragma once

#include "source/views/typesort.h"

// The sort buttons of the brigade lists, in the order their names are
// tested.
inline constexpr int kBrigadeSortButtonCount = 19;
extern const CTypeSortButton kBrigadeSortButtons[kBrigadeSortButtonCount];
