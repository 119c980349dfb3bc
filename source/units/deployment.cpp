#include "source/units/deployment.h"

#include "source/common/keywords.h"

int CUnitDeployment::GetType() const
{
    return kKeywordUnitDeployment;
}

int CBuildingDeployment::GetType() const
{
    return kKeywordBuildingDeployment;
}
