#include "source/units/subunitdatabase.h"

const CSubUnitDefinition* CSubUnitDataBase::GetSubUnit(const CString&) const
{
    return nullptr;
}

const CSubUnitDefinition* CSubUnitDataBase::GetByIndex(int) const
{
    return nullptr;
}

CSubUnitDataBase& GetSubUnitDataBase()
{
    static CSubUnitDataBase database;
    return database;
}
