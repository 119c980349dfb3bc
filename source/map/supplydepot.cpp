/*
 * Answers no for any province, without looking at it.
 */
#include "source/map/supplydepot.h"

bool IsSupplyDepot(const CProvince&)
{
    return false;
}
