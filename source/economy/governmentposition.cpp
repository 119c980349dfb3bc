#include "source/economy/governmentposition.h"

CString CGovernmentPositionDataBase::GetKey(int) const
{
    return CString();
}

int CGovernmentPositionDataBase::Find(const CString&) const
{
    return -1;
}

CGovernmentPositionDataBase& GetGovernmentPositionDataBase()
{
    static CGovernmentPositionDataBase database;
    return database;
}
