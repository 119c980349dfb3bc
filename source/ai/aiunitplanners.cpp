// The planners of the unit agent's hour. Stand-ins until each comes: they
// plan nothing and post nothing. The land deployment planner ends the first
// pass all the same, so that the agent's later hours keep their own times.

#include "source/ai/aiunit.h"

bool CAITacticalUnit::PlanDeployment(bool)
{
    m_firstPass = false;
    return false;
}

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

bool CAITacticalUnit::PlanAttacks(bool)
{
    return false;
}
