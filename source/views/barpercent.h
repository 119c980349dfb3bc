#pragma once

#include <algorithm>
#include <cstdint>

#include "morvanelib/core/fixedpoint.h"

// A bar's whole per cent of the value against its maximum, or against the
// value when that is larger: never above 100; 0 of 0 is 0.
inline int GetBarPercent(CFixedPoint value, CFixedPoint maximum)
{
    const std::int64_t top = std::max(value.GetRaw(), maximum.GetRaw());
    return top > 0 ? static_cast<int>(std::int64_t{100} * value.GetRaw() / top) : 0;
}
