#include "source/units/leader.h"

CLeader* FindLeader(unsigned int id)
{
    return dynamic_cast<CLeader*>(LookupPersistentObject(CID{CLeader::kIdType, id}));
}
