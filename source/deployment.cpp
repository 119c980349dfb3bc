/*
 * Gives each kind of deployment the keyword for its type.
 */
#include "source/deployment.h"

#include "source/keywords.h"

int CUnitDeployment::GetType() const
{
    return kKeywordUnitDeployment;
}

int CBuildingDeployment::GetType() const
{
    return kKeywordBuildingDeployment;
}
