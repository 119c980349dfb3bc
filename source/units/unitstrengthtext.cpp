/*
 * Builds the strength text of a unit box in one of two forms, one for armies and one for other
 * units.
 */
#include "source/units/unitstrengthtext.h"

#include <algorithm>
#include <cstdint>

#include "source/common/colourmark.h"
#include "source/units/subunit.h"
#include "source/units/unit.h"

CString GetUnitBoxStrengthText(const CUnit& unit)
{
    if (unit.IsArmy()) {
        const CString men = FormatStrengthText(unit.GetStrength());
        const bool shattering =
            unit.GetMaxStrength() > CFixedPoint() && unit.GetStrengthFraction() < unit.GetShatterThreshold();
        return shattering ? kColourBad + men : men;
    }
    // Strength above its maximum still reads 100%. The division truncates, so raw 400 of 600 gives
    // 66.
    const std::int64_t maximum = std::max(unit.GetMaxStrength().GetRaw(), unit.GetStrength().GetRaw());
    const std::int64_t percent = maximum > 0 ? std::int64_t{100} * unit.GetStrength().GetRaw() / maximum : 0;
    return CString::FromInt(static_cast<int>(percent)) + "%";
}
