#include "source/game/reservedids.h"

#include <algorithm>
#include <limits>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/machineidtype.h"

namespace
{

// A reserved id that names nothing yet.
bool IsFreeId(const CID& id)
{
    return !(id == CID()) && !LookupPersistentObject(id);
}

} // namespace

// Every id of every block names nothing yet, no two blocks share one and
// none runs past the last number: each id becomes one object everywhere.
bool AreIdsFree(std::vector<CReservedIds> blocks)
{
    std::sort(blocks.begin(), blocks.end(), [](const CReservedIds& a, const CReservedIds& b) {
        return a.first.type != b.first.type ? a.first.type < b.first.type : a.first.number < b.first.number;
    });
    for (size_t index = 0; index < blocks.size(); ++index) {
        const CID& first = blocks[index].first;
        if (first.number > std::numeric_limits<unsigned int>::max() - blocks[index].extra)
            return false;
        const CReservedIds* previous = index > 0 ? &blocks[index - 1] : nullptr;
        if (previous && previous->first.type == first.type &&
            first.number <= previous->first.number + previous->extra)
            return false;
        for (unsigned int offset = 0; offset <= blocks[index].extra; ++offset) {
            if (!IsFreeId(CID{first.type, first.number + offset}))
                return false;
        }
    }
    return true;
}

// Ids the sending machine made: another machine's could be taken by its own
// orders.
bool AreIdsOfSender(const std::vector<CReservedIds>& blocks, const CCommandSender& sender)
{
    return std::all_of(blocks.begin(), blocks.end(),
                       [&sender](const CReservedIds& block) { return IsIDOfMachine(block.first, sender.machineId); });
}
