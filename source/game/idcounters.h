#pragma once

#include "morvanelib/tokens/cid.h"

class CReferenceObject;

// Process-wide counters of the game's own id types, each the next free
// number; saved with the game so that numbering goes on after loading.
enum EIdCounter
{
    kRebelIds,   // type 39
    kConvoyIds,  // type 42
    kTheatreIds, // type 45
    kUnitIds,    // type 41
    kLeaderIds,  // type 37
    kIdCounterCount,
};

int GetNextId(EIdCounter counter);
void SetNextId(EIdCounter counter, int next);

// The next id of the type, which the counter then passes.
CID NewConvoyId();
CID NewTheatreId();
CID NewUnitId();
// The first of extra + 1 unit ids in a row, which the counter then passes.
CID NewUnitIdBlock(unsigned int extra);
// Rebel factions, their armies and regiments.
CID NewRebelId();
// Registers a unit's or sub-unit's identity as read, or the next unit id
// when it has none. An identity another object holds already is logged and
// replaced by the next unit id. Records read while a save is only checked
// take no identity.
void RegisterUnitIdentity(CReferenceObject& object);

// Starts the rebel, convoy, theatre and unit numbers again at 1. The leader
// numbers go on: the scenario history sets them.
void ResetIdCounters();
