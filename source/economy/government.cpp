#include "source/economy/government.h"

bool CGovernment::IsReal() const
{
    return this != GetNullGovernment();
}

CGovernment* GetNullGovernment()
{
    static CGovernment nullGovernment{CString()};
    return &nullGovernment;
}

CGovernment* GetGovernmentByName(const CString&)
{
    return nullptr;
}
