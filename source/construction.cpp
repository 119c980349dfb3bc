/*
 * Tells the kinds of construction apart by letting each class return its own keyword as type.
 */
#include "source/construction.h"

#include "source/keywords.h"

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
