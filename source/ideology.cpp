#include "source/ideology.h"

bool CIdeology::IsReal() const
{
    return this != GetNullIdeology();
}

CIdeology* GetNullIdeology()
{
    static CIdeology nullIdeology{CString()};
    return &nullIdeology;
}

CIdeology* CIdeologyDataBase::GetIdeologyByName(const CString&) const
{
    return nullptr;
}

CIdeologyDataBase& GetIdeologyDataBase()
{
    static CIdeologyDataBase database;
    return database;
}
