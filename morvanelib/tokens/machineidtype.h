#pragma once

#include "morvanelib/tokens/cid.h"

// The machine's ids take its own type from now on (a joining machine learns
// it from the host); the counter and the identity tables stay.
void SetIDMachineType(int machineType);
// Whether the id is of the type a machine of the type makes.
bool IsIDOfMachine(const CID& id, int machineType);
// The last id this machine gave out or reserved, also when its object is
// gone; number 0 before the first.
CID GetLastIDOfMachine();
