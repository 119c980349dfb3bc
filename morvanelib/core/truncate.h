#pragma once

// A float or double cut toward zero to a 32-bit int as the processor's
// conversion does it: out of range, and for NaN, the "integer indefinite"
// value -2147483648, which C++ leaves undefined. Every machine gets the same.
inline int TruncateToInt(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return static_cast<int>(0x80000000u);
    return static_cast<int>(value);
}
