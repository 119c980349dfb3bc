#pragma once

#include "morvanelib/core/list.h"

// What a host keeps of a machine it admitted: where it is, the identities
// of its latest commands and the last one it accepted in sequence.
struct CMachineRecord
{
    static constexpr int kRecentIdentityLimit = 100;

    // Keeps the newest kRecentIdentityLimit identities.
    void RememberIdentity(int identity)
    {
        recentIdentities.AddTail(identity);
        if (recentIdentities.GetSize() > kRecentIdentityLimit)
            recentIdentities.RemoveHead();
    }

    unsigned int address = 0;
    unsigned short port = 0;
    CList<int> recentIdentities;
    int lastIdentity = 0;
    int machineId = 0;
};

// Machine tables file their records under the machine id.
struct CMachineKey
{
    int machineId;
    friend bool operator==(CMachineKey, CMachineKey) = default;
};

inline unsigned int GetKeyHash(CMachineKey key)
{
    return static_cast<unsigned int>(key.machineId);
}

struct CMachineIdOf
{
    CMachineKey operator()(const CMachineRecord& record) const { return {record.machineId}; }
};
