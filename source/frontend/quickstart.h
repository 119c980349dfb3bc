#pragma once

#include <array>

#include "morvanelib/core/string.h"
#include "source/game/kovdate.h"

class CKovApplication;
class CSession;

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

// One of the easy-mode panel's quick starts: a country on a date, with the
// areas (0 to 4) the computer runs for the player.
struct CQuickStartRow
{
    const char* button;
    CKovDate date;
    const char* tag;
    std::array<bool, 5> automated;
    bool militaryToComputer;
    bool seedAfterController;
};

const std::array<CQuickStartRow, 4>& GetQuickStartRows();
// The row of the panel's button of that name, or null.
const CQuickStartRow* FindQuickStartRow(const CString& button);
// Whether the row's country exists and owns a province.
bool IsQuickStartPlayable(const CQuickStartRow& row);
// Sets the game state up for the row directly, so single player only: the
// history run to the date, the player "Human" of this machine leading the
// country, and the seed posted. False, logged, for an unplayable row.
bool PrepareQuickStartRow(CSession& session, const CQuickStartRow& row);

// The seed of a new game: "-seed N" of the start command line, else the low
// 32 bits of the platform clock's whole seconds.
int NewGameSeed();
