#include "source/units/trait.h"

const CTrait* CTraitDataBase::GetTrait(const CString&) const
{
    return GetNullTrait();
}

CTraitDataBase& GetTraitDataBase()
{
    static CTraitDataBase database;
    return database;
}

const CTrait* GetNullTrait()
{
    static const CNullTrait nullTrait;
    return &nullTrait;
}
