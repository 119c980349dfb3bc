#pragma once

#include "morvanelib/core/string.h"

class CKovApplication;

// A game started from the command line, past the menus: "-start TAG" plays
// the country (without a tag the first bookmark's first country), "-seed N"
// seeds a new game (else the clock does), "-load NAME" loads
// "save games/NAME.brel" and plays its player's country, or the tag's.
struct CQuickStart
{
    bool requested = false;
    CString country;
    bool seeded = false;
    int seed = 0;
    // Empty for a new game.
    CString load;
};

CQuickStart ParseQuickStart(const CString& commandLine);

// Sets up the game in the game state: loaded, seeded, the player's country
// taken. False, with the reason logged, when the save cannot be read or no
// country fits.
bool PrepareQuickStart(CKovApplication& application, const CQuickStart& options);
// The game set up, and the in-game screen made the application's next idler.
bool RunQuickStart(CKovApplication& application, const CQuickStart& options);
