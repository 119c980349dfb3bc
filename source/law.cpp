#include "source/law.h"

bool CLaw::IsReal() const
{
    return this != GetNullLaw();
}

CLaw* GetNullLaw()
{
    static CLaw nullLaw{CString()};
    return &nullLaw;
}

CString CLawDataBase::GetLawGroupAt(int) const
{
    return CString();
}

int CLawDataBase::FindLawGroup(const CString&) const
{
    return -1;
}

CLaw* CLawDataBase::GetLawAt(int, const CString&) const
{
    return nullptr;
}

CLawDataBase& GetLawDataBase()
{
    static CLawDataBase database;
    return database;
}
