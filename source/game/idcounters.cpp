/*
 * Hands out the numbers of the game's own id types from one process-wide table and gives units an
 * identity when a save or a command brings them in. The New functions pair a counter with its
 * fixed type number, so identities of different types may share a number. The plain getter and
 * setter expose the next free number, which lets it be stored and restored.
 */
#include "source/game/idcounters.h"

#include <array>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/referenceobject.h"
#include "source/game/gamestate.h"

namespace
{

constexpr unsigned int kConvoyIdType = 42;
constexpr unsigned int kTheatreIdType = 45;
constexpr unsigned int kUnitIdType = 41;
constexpr unsigned int kRebelIdType = 39;

// Indexed by EIdCounter, one start value each; a counter added to the enum needs its own 1 here,
// or it starts at 0.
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

CID NewUnitIdBlock(unsigned int extra)
{
    // With the counter at 10 and extra 3, this returns 10 and leaves 14, so 10 to 13 belong to the
    // caller.
    const CID first = NewUnitId();
    g_next[kUnitIds] += static_cast<int>(extra);
    return first;
}

CID NewRebelId()
{
    return TakeNextId(kRebelIds, kRebelIdType);
}

void RegisterUnitIdentity(CReferenceObject& object)
{
    if (IsCheckingSaveGame() || object.IsRegistered())
        return;
    const CID id = object.GetID();
    if (id == CID()) {
        object.SetID(NewUnitId());
        return;
    }
    const CReferenceObject* holder = LookupPersistentObject(id);
    if (holder && holder != &object) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR)
            << "Identity " << id.number << " " << id.type << " is held already; a new one is given\n";
        object.SetID(NewUnitId());
        return;
    }
    object.SetID(id);
}

void ResetIdCounters()
{
    for (EIdCounter counter : {kRebelIds, kConvoyIds, kTheatreIds, kUnitIds})
        g_next[counter] = 1;
}
