#include "source/economy/faction.h"

CFaction* GetNullFaction()
{
    static CFaction nullFaction;
    return &nullFaction;
}
