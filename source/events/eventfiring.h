#pragma once

#include "morvanelib/core/list.h"

class CCountryTag;
class CEvent;
class CEventScope;

// Fires the event in the scope on every machine: the AI's choice is posted
// as a command from the machine that runs the country's AI, the local
// player's from the event window that opens on the player's machine, and the
// immediate effects run at once. Neither trigger nor triggered-only flag is
// looked at. The firing is recorded until its option command consumes it.
void FireEvent(CEvent& event, const CEventScope& scope);

// The country an event in the scope happens to: the scope's own country,
// else its province's owner.
CCountryTag GetEventCountry(const CEventScope& scope);

// The option the AI takes for a draw from 0 to 99: shares of the weights in
// whole percent, the first option whose running total reaches the draw;
// option 0 when the weights add up to nothing or no total reaches it.
int ChooseAIOption(CEvent& event, CEventScope& scope, int draw);

// A firing not yet answered, known by event id, scope seed and country.
struct CFiring
{
    int eventId;
    int seed;
    int countryIndex;
};

bool IsFiringPending(int eventId, int seed, const CCountryTag& country);
void ConsumeFiring(int eventId, int seed, const CCountryTag& country);
void ClearPendingFirings();
// In the order of firing; saved with the game.
const CList<CFiring>& GetPendingFirings();
void AddPendingFiring(const CFiring& firing);
