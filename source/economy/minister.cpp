#include "source/economy/minister.h"

#include "source/economy/ideology.h"

namespace {

unsigned int g_highestMinisterId = 0;

} // namespace

bool CMinister::IsReal() const
{
    return this != GetNullMinister();
}

CIdeology* CMinister::GetIdeology() const
{
    return GetNullIdeology();
}

CMinister* GetNullMinister()
{
    static CMinister nullMinister;
    return &nullMinister;
}

CMinister* FindMinister(unsigned int id)
{
    return dynamic_cast<CMinister*>(LookupPersistentObject(CID{CMinister::kIdType, id}));
}

unsigned int GetHighestMinisterId()
{
    return g_highestMinisterId;
}

void RaiseHighestMinisterId(unsigned int id)
{
    if (id > g_highestMinisterId)
        g_highestMinisterId = id;
}
