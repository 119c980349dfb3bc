#include "source/units/deployment.h"

#include "morvanelib/tokens/keywordids.h"

int CUnitDeployment::GetType() const
{
    return kKeywordUnitDeployment;
}

int CBuildingDeployment::GetType() const
{
    return kKeywordBuildingDeployment;
}
