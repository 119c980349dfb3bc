#include "source/economy/construction.h"

#include "source/common/keywords.h"

int CBuildingConstruction::GetType() const
{
    return kKeywordBuildingConstruction;
}

int CMilitaryConstruction::GetType() const
{
    return kKeywordMilitaryConstruction;
}

int CConvoyConstruction::GetType() const
{
    return kKeywordConvoyConstruction;
}
