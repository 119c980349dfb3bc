#pragma once

#include "morvanelib/tokens/persistent.h"

// What the events keep between days, saved with the game so that a loaded
// game fires and answers as the running one would: each country's candidate
// events of the month, and the firings awaiting their choice.
class CEventSaveBlock : public CPersistent
{
public:
    // "country" = { index count ids... } per landed country with candidates;
    // "seed" = { event seed country ... } per firing awaiting its choice.
    void WriteFields(CTokenWriter& writer) override;
    // Replaces both; entries naming no event or no country are logged and
    // skipped. A save only being checked reads the lists and keeps nothing:
    // the events' state is the running game's.
    void ReadField(CTokenReader& reader, int key) override;
};

// Forgets the candidates and the firings awaiting a choice, as a new game or
// a loaded one starts without those of the game before.
void ClearEventGameState();
