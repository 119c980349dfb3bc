#include "source/economy/construction.h"

#include "morvanelib/tokens/keywordids.h"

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
