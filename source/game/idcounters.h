#pragma once

#include "morvanelib/tokens/cid.h"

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

// Starts the rebel, convoy, theatre and unit numbers again at 1. The leader
// numbers go on: the scenario history sets them.
void ResetIdCounters();
