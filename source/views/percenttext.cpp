/*
 * Turns a fraction in thousandths into percent text: 0.750, raw 750, becomes raw 75000.
 */
#include "source/views/percenttext.h"

#include <cstdint>

CString GetPercentText(const CFixedPoint& fraction, int decimals)
{
    const std::int64_t percent = static_cast<std::int64_t>(fraction.GetRaw()) * 100000 / 1000;
    return CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(percent), decimals);
}
