/*
 * Starts a game without the usual set-up, either from a row of a fixed table or from the command
 * line. For the command line, ParseQuickStart gathers the options, PrepareQuickStart loads the
 * save, picks the country and posts the set-up commands, and RunQuickStart then installs the
 * in-game idler, with a launch record for a multiplayer game. PrepareQuickStartRow instead takes a
 * session and a table row and sets up the player directly. Both paths change the shared state
 * returned by GetCurrentGameState.
 */
#include "source/frontend/quickstart.h"

#include <cstdint>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/app/bookmarklist.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/game/ingamelobby.h"
#include "source/game/playercommands.h"
#include "source/game/savegamefile.h"
#include "source/game/setupcommands.h"
#include "source/frontend/networkswitches.h"
#include "source/frontend/startswitches.h"
#include "source/history/bookmark.h"

namespace
{

void LogFailure(const CString& text)
{
    CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Quick start: " << text << "\n";
}

// The word after the switch, if it has one that is not another switch.
bool TakeValue(const std::vector<CString>& words, size_t index, CString& value)
{
    // A leading dash marks the next switch, so in "-start -host" the first has no value. A value
    // such as -5 is therefore not taken either, nor is an empty word.
    if (index + 1 >= words.size() || words[index + 1].IsEmpty() || words[index + 1].GetAt(0) == '-')
        return false;
    value = words[index + 1];
    return true;
}

CCountryTag FirstBookmarkCountry()
{
    for (auto* node = CBookmarkList::GetInstance().GetBookmarks().GetHead(); node != nullptr; node = node->next) {
        if (!node->value.GetCountries().IsEmpty())
            return node->value.GetCountries().GetHead()->value;
    }
    return CCountryTag();
}

// The country named, or the save's player country, or the bookmark's.
CCountryTag ChooseCountry(const CQuickStart& options, const CCurrentGameState& state)
{
    // A named country is final: if the lookup fails, the start is refused and neither the save's
    // country nor the bookmark's steps in.
    if (!options.country.IsEmpty())
        return LookupCountryTag(options.country);
    if (!options.load.IsEmpty() && !state.GetPlayerCountry().IsNull())
        return state.GetPlayerCountry();
    return FirstBookmarkCountry();
}

// The program's generator takes the seed at once; every machine takes it
// from the command.
void PostNewSeed(CSession& session)
{
    const int seed = NewGameSeed();
    // The count goes back to 0 with the seed, as in the command, so that this machine and the
    // others begin at the same point of the sequence.
    SetGlobalRandomSeed(seed);
    SetGlobalRandomCount(0);
    session.PostCommand(new CSetRandomSeed(seed, 0));
}

// A joining player needs a name, and a machine either hosts or joins.
bool IsPlayable(const CQuickStart& options)
{
    if (options.IsJoining() && options.playerName.IsEmpty()) {
        LogFailure("-join needs -name NAME");
        return false;
    }
    if (options.IsJoining() && !options.hostPlayers.empty()) {
        LogFailure("-host and -join go one without the other");
        return false;
    }
    return true;
}

// A row's date is how far PrepareQuickStartRow runs the history, and the five flags in braces are
// automation areas, numbered by their position from 0.
const std::array<CQuickStartRow, 4> kQuickStartRows = {{
    {"quickstart_usa", CKovDate(1936, 1, 1, 1), "USA", {true, false, false, false, false}, true, true},
    {"quickstart_ger", CKovDate(1939, 9, 1, 1), "GER", {true, true, true, true, true}, false, false},
    {"quickstart_sov", CKovDate(1941, 6, 22, 1), "SOV", {true, false, true, true, true}, false, false},
    {"quickstart_jap", CKovDate(1941, 12, 7, 1), "JAP", {true, true, true, true, true}, true, false},
}};

} // namespace

int NewGameSeed()
{
    const CString value = GetStartSwitchValue(GetStartCommandLine(), "-seed");
    if (!value.IsEmpty())
        return value.ToInt();
    // Without a -seed value the clock is used. The casts keep the low 32 bits, so a time beyond
    // the range of int wraps: 4294967301 would give 5.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(GetTimeInSeconds())));
}

const std::array<CQuickStartRow, 4>& GetQuickStartRows()
{
    return kQuickStartRows;
}

const CQuickStartRow* FindQuickStartRow(const CString& button)
{
    for (const CQuickStartRow& row : kQuickStartRows) {
        if (button == row.button)
            return &row;
    }
    return nullptr;
}

bool IsQuickStartPlayable(const CQuickStartRow& row)
{
    const CCountry* country = LookupCountryTag(row.tag).GetCountry();
    return country != nullptr && country->GetNumberOfOwnedProvinces() > 0;
}

bool PrepareQuickStartRow(CSession& session, const CQuickStartRow& row)
{
    // Checked before anything is changed, so a refused row leaves the game state and the session
    // as they were.
    if (!IsQuickStartPlayable(row)) {
        LogFailure(CString("the country ") + row.tag + " owns no province");
        return false;
    }
    CCurrentGameState& state = GetCurrentGameState();
    RunHistoryTo(row.date);
    CPlayer player(CString("Human"), session.GetMachineId());
    player.tag = LookupCountryTag(row.tag);
    // The row decides whether the seed is posted before or after the controller is set; exactly
    // one of the two tests posts it.
    if (!row.seedAfterController)
        PostNewSeed(session);
    state.SetController(player.tag, CGameState::kLocalController);
    if (row.seedAfterController)
        PostNewSeed(session);
    for (std::size_t area = 0; area < row.automated.size(); ++area) {
        if (row.automated[area])
            player.SetAutomationFlag(static_cast<int>(area), 1);
    }
    if (row.militaryToComputer)
        player.delegationLevel = 0;
    state.AddPlayer(player);
    return true;
}

CString CQuickStart::GetLocalPlayerName() const
{
    // The first -host name is the local player; PrepareQuickStart adds the others from index 1 on.
    if (!hostPlayers.empty())
        return hostPlayers.front();
    return IsJoining() ? playerName : CString("Player");
}

CQuickStart ParseQuickStart(const CString& commandLine)
{
    CQuickStart options;
    // The switch is the one the multiplayer menu reads, but the default here is the in-game
    // lobby's port.
    options.lobbyPort = GetGamePortSwitch(commandLine, kIngameLobbyPort);
    const std::vector<CString> words = commandLine.Split(' ');
    for (size_t index = 0; index < words.size(); ++index) {
        CString value;
        if (words[index] == "-host") {
            options.requested = true;
            // For "-host Ann Bob -start" the loop takes Ann and Bob and stops at the dash; the
            // outer loop then goes on with -start. The other switches leave their value to be
            // visited next, which matches nothing, as a value has no leading dash.
            for (; TakeValue(words, index, value); ++index)
                options.hostPlayers.push_back(value);
        } else if (words[index] == "-join" && TakeValue(words, index, value)) {
            options.requested = true;
            options.joinAddress = value;
        } else if (words[index] == "-name" && TakeValue(words, index, value)) {
            options.playerName = value;
        } else if (words[index] == "-start") {
            options.requested = true;
            if (TakeValue(words, index, value))
                options.country = value;
        } else if (words[index] == "-seed" && TakeValue(words, index, value)) {
            // A seed, a name or a port doesn't ask for a quick start by itself: requested stays
            // false.
            options.seeded = true;
            options.seed = value.ToInt();
        } else if (words[index] == "-load" && TakeValue(words, index, value)) {
            options.requested = true;
            options.load = value;
        }
    }
    return options;
}

bool PrepareQuickStart(CKovApplication& application, const CQuickStart& options)
{
    CCurrentGameState& state = GetCurrentGameState();
    CSession* session = application.GetSession();
    if (session == nullptr)
        return false;
    // Contradictory options are refused before a save is loaded or a command posted.
    if (!IsPlayable(options))
        return false;
    if (!options.load.IsEmpty()) {
        // The name becomes part of a path: one that would leave the folder
        // is refused.
        if (!IsPlainName(options.load)) {
            LogFailure("refused the save name " + options.load);
            return false;
        }
        if (!state.LoadSaveFile(GetSaveGamePath(kSaveGameFolder, options.load))) {
            LogFailure("could not load the saved game " + options.load);
            return false;
        }
    }
    const CCountryTag country = ChooseCountry(options, state);
    if (country.IsNull() || country.GetCountry() == nullptr) {
        LogFailure("no country " + options.country);
        return false;
    }
    const int machineId = session->GetMachineId();
    // A machine id of -1 in the answer means that no player has this machine. A loaded save may
    // already hold the local player, who then isn't added a second time.
    if (state.FindPlayer(machineId).machineId == -1)
        session->PostCommand(new CAddPlayer(options.GetLocalPlayerName(), machineId, true));
    // The others' machines are bound when they arrive in the lobby; no
    // command adds a player without a machine.
    for (size_t index = 1; index < options.hostPlayers.size(); ++index)
        state.AddPlayer(CPlayer(options.hostPlayers[index], -1));
    // A joining machine's id is the host's to give; its country would be
    // bound to the wrong machine.
    if (!options.IsJoining())
        session->PostCommand(new CSetCountryControllerCommand(country, CCountryTag(), machineId));
    // A loaded game gets no new seed, even when -seed is given.
    if (!state.IsLoadedFromSave()) {
        session->PostCommand(new CSetRandomSeed(options.seeded ? options.seed : NewGameSeed(), 0));
    }
    session->Update();
    return true;
}

CInGameIdler* RunQuickStart(CKovApplication& application, const CQuickStart& options)
{
    // The idler is created after the preparation has succeeded, so a refusal returns null and
    // leaves the application's idler as it was.
    if (!PrepareQuickStart(application, options))
        return nullptr;
    auto* idler = new CInGameIdler(application, options.IsMultiplayer());
    if (options.IsMultiplayer()) {
        CLaunchRecord launch = MakeQuickStartLaunch(options, application.GetVersion());
        // The host took its country before its game had a network session:
        // taken again on the lobby's, it reaches the machines that join.
        if (!options.IsJoining())
            launch.country = GetCurrentGameState().GetPlayerCountry().GetLetters();
        idler->SetLaunchRecord(launch);
    }
    application.SetIdler(idler);
    return idler;
}

CLaunchRecord MakeQuickStartLaunch(const CQuickStart& options, const CVersion& version)
{
    const CString address = options.IsJoining() ? options.joinAddress : CString("localhost");
    const int mode = options.IsJoining() ? kSessionModeClient : kSessionModeServer;
    CLaunchRecord launch;
    launch.playerName = options.GetLocalPlayerName();
    launch.configuration = CSessionConfiguration("ingame_session", address, options.lobbyPort, "game", 0,
                                                 CIngameLobby::kSessionType, mode, 0, version, false);
    launch.lobbyPort = options.lobbyPort;
    // The country named on the command line travels with a joining player, since PrepareQuickStart
    // posted no controller command for it. A host's country is filled in by RunQuickStart.
    if (options.IsJoining())
        launch.country = options.country;
    return launch;
}
