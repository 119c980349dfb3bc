#include "source/game/idcounters.h"

#include <array>

namespace
{

constexpr unsigned int kConvoyIdType = 42;
constexpr unsigned int kTheatreIdType = 45;
constexpr unsigned int kUnitIdType = 41;

std::array<int, kIdCounterCount> g_next = {1, 1, 1, 1, 1};

CID TakeNextId(EIdCounter counter, unsigned int type)
{
    return CID{type, static_cast<unsigned int>(g_next[counter]++)};
}

} // namespace

int GetNextId(EIdCounter counter)
{
    return g_next[counter];
}

void SetNextId(EIdCounter counter, int next)
{
    g_next[counter] = next;
}

CID NewConvoyId()
{
    return TakeNextId(kConvoyIds, kConvoyIdType);
}

CID NewTheatreId()
{
    return TakeNextId(kTheatreIds, kTheatreIdType);
}

CID NewUnitId()
{
    return TakeNextId(kUnitIds, kUnitIdType);
}

void ResetIdCounters()
{
    for (EIdCounter counter : {kRebelIds, kConvoyIds, kTheatreIds, kUnitIds})
        g_next[counter] = 1;
}
