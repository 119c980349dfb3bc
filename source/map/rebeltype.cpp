#include "source/map/rebeltype.h"

CRebelType* CRebelTypeDataBase::Find(const CString&) const
{
    return nullptr;
}

CRebelTypeDataBase& GetRebelTypeDataBase()
{
    static CRebelTypeDataBase dataBase;
    return dataBase;
}
