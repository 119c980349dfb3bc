/*
 * Hands out one shared, default-built CFaction, so callers get a pointer that is never null.
 */
#include "source/faction.h"

CFaction* GetNullFaction()
{
    static CFaction nullFaction;
    return &nullFaction;
}
