/*
 * Divides present by full strength, with no check for zero.
 */
#include "source/units/strengthshare.h"

#include "source/units/unit.h"

CFixedPoint GetStrengthShare(const CUnit& unit)
{
    return unit.GetStrength() / unit.GetMaxStrength();
}
