/*
 * Answers the category lookup with null for now, and hands out two function-local statics, each
 * built on first use.
 */
#include "source/technology.h"

CTechnologyCategory* CTechnologyDataBase::GetCategoryByName(const CString&) const
{
    return nullptr;
}

CTechnologyDataBase& GetTechnologyDataBase()
{
    static CTechnologyDataBase dataBase;
    return dataBase;
}

const CTechnologyCategory* GetNullTechnologyCategory()
{
    static const CTechnologyCategory nullCategory;
    return &nullCategory;
}
