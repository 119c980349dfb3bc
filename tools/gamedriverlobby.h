#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "morvanelib/net/version.h"

// A game driver that meets its players through the lobby server: it logs in,
// then either announces a game and hosts it, or joins the first game the
// lobby lists. The host tells the lobby of the launch and of the outcome.

struct CLobbyDriverOptions
{
    static constexpr int kDefaultGamePort = 1638;

    std::string address;
    int port = 0;
    std::string user;
    std::filesystem::path passwordFile;
    bool announce = false;
    int gamePort = kDefaultGamePort;

    bool IsSet() const { return !address.empty(); }
    // A lobby run needs its user and password file; no lobby option goes
    // without --lobby.
    bool IsComplete() const;
};

// What the driver plays once the game is found.
struct CLobbyGameOptions
{
    int days = 0;
    int seed = 0;
    std::filesystem::path save;
    std::string country;
    // Players the host waits for.
    int players = 1;
    // The game files' record: a player whose files differ is refused.
    CVersion version;
};

extern const char kLobbyDriverUsage[];

// The option at argv[index] when it is a lobby one: true once it is read,
// with index on its value when it has one, false when the value is bad;
// nothing when the argument is no lobby option.
std::optional<bool> ReadLobbyOption(int argc, char** argv, int& index, CLobbyDriverOptions& options);

// Runs the lobby game on the loaded world; throws CException on a failure.
void RunLobbyGame(const CLobbyDriverOptions& lobby, const CLobbyGameOptions& game);
