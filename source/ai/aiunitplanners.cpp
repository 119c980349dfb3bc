// The sea, air and naval planners of the unit agent's hour. Stand-ins until
// each comes: they plan nothing and post nothing.

#include "source/ai/aiunit.h"

bool CAITacticalUnit::PlanSeaTransport(bool)
{
    return false;
}

bool CAITacticalUnit::PlanAir(bool)
{
    return false;
}

bool CAITacticalUnit::PlanNavy(bool)
{
    return false;
}
