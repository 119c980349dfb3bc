#pragma once

#include <array>
#include <vector>

#include "morvanelib/core/string.h"
#include "source/game/kovdate.h"
#include "source/game/launchrecord.h"

class CInGameIdler;
class CKovApplication;
class CSession;
class CVersion;

// A game started from the command line, past the menus: "-start TAG" plays
// the country (without a tag the first bookmark's first country), "-seed N"
// seeds a new game (else the clock does), "-load NAME" loads
// "save games/NAME.brel" and plays its player's country, or the tag's.
// "-host NAME..." hosts a multiplayer game of these players, the first this
// machine's; "-join ADDRESS -name NAME" joins the one hosted there. Both
// open the in-game lobby, on the port of "-port N" if given; a joining
// player takes the country of "-start TAG" once the host has let it in.
// Every machine needs the same "-seed N": a joining one replays only what
// the host ran once it hosted.
struct CQuickStart
{
    bool requested = false;
    CString country;
    bool seeded = false;
    int seed = 0;
    // Empty for a new game.
    CString load;
    std::vector<CString> hostPlayers;
    CString joinAddress;
    CString playerName;
    int lobbyPort = kIngameLobbyPort;

    bool IsMultiplayer() const { return !hostPlayers.empty() || !joinAddress.IsEmpty(); }
    bool IsJoining() const { return !joinAddress.IsEmpty(); }
    // The name of this machine's player.
    CString GetLocalPlayerName() const;
};

CQuickStart ParseQuickStart(const CString& commandLine);

// Sets up the game in the game state: loaded, seeded, the player's country
// taken. False, with the reason logged, when the save cannot be read or no
// country fits.
bool PrepareQuickStart(CKovApplication& application, const CQuickStart& options);
// The game set up, and the in-game screen made the application's next
// idler; null, with the reason logged, when the game could not be set up.
CInGameIdler* RunQuickStart(CKovApplication& application, const CQuickStart& options);
// What the in-game lobby of a multiplayer quick start is made from.
CLaunchRecord MakeQuickStartLaunch(const CQuickStart& options, const CVersion& version);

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
