#pragma once

#include <vector>

#include "morvanelib/tokens/cid.h"
#include "morvanelib/tokens/persistent.h"

// One unit agent of a country AI as saved: its identity, its parent, its
// theatre and unit, and the figures and lists a later hour reads before it
// rewrites them. The record only carries numbers; the agent checks each one
// against the game when it takes it back.
class CSavedAgent : public CPersistent
{
public:
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    CID id;
    CID parent;
    CID theatre;
    CID unit;
    // Flags, counts, province ids and the bits of reals, in the agent's order.
    std::vector<int> scalars;
    // Lists of province ids, in the agent's order.
    std::vector<std::vector<int>> provinceLists;
    // Lists of identities, each as its type and number.
    std::vector<std::vector<int>> idLists;
    // Lists of (province id, value) pairs.
    std::vector<std::vector<int>> pairLists;
};
