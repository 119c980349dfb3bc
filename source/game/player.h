#pragma once

#include <array>

#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"

// One player of the session: the machine it plays on and the country it
// leads. A plain record, copied into the game state's player list.
struct CPlayer
{
    static constexpr int kAutomationCount = 7;
    // The delegation level that delegates no units to the AI.
    static constexpr int kNoDelegation = 7;

    CPlayer() = default;
    CPlayer(const CString& playerName, int machine) : name(playerName), machineId(machine) {}

    int GetAutomationFlag(int index) const { return automation[index]; }
    // Stores only 0 or 1, and only for an index of the seven flags.
    void SetAutomationFlag(int index, int value);

    CString name;
    int machineId = -1;
    CCountryTag tag;
    bool primaryLocal = false;
    bool shieldShown = true;
    std::array<int, kAutomationCount> automation{};
    int delegationLevel = kNoDelegation;
};
