#pragma once

#include <cstdint>

// The province id of pixel x of a row of the map's 16-bit id bitmap, low
// byte first.
inline int GetRowProvinceId(const std::uint8_t* row, int x)
{
    return row[2 * x] | row[2 * x + 1] << 8;
}
