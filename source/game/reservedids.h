#pragma once

#include <vector>

#include "morvanelib/tokens/cid.h"

struct CCommandSender;

// A block of ids reserved for an order: the first and the extra ones that
// follow it.
struct CReservedIds
{
    CID first;
    unsigned int extra = 0;
};

// Every id of every block names nothing yet, no two blocks share one and
// none runs past the last number: each id becomes one object everywhere.
bool AreIdsFree(std::vector<CReservedIds> blocks);
// Ids the sending machine made: another machine's could be taken by its own
// orders.
bool AreIdsOfSender(const std::vector<CReservedIds>& blocks, const CCommandSender& sender);
