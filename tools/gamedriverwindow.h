#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A game driver that plays its game in the program's window: alone, hosting
// or joining, a country, a seed and a span of days as the headless driver
// plays them, quick-started past the menus and saved at the end. The window
// takes only these options; the rest are the headless driver's.

struct CWindowDriverOptions
{
    bool requested = false;
    // Steps played in the window before and while the game runs.
    std::filesystem::path replay;
    // The joining player's name.
    std::string name;

    // --replay and --name go only with --window.
    bool IsSet() const { return requested || !replay.empty() || !name.empty(); }
};

// What the window plays; the paths are absolute.
struct CWindowGameOptions
{
    int days = 0;
    int seed = 0;
    std::filesystem::path save;
    std::string country;
    std::optional<int> hostPort;
    int players = 1;
    std::string joinAddress;
    int joinPort = 0;
};

extern const char kWindowDriverUsage[];

// The option at argv[index] when it is a window one: true once it is read,
// with index on its value when it has one, false when the value is bad;
// nothing when the argument is no window option.
std::optional<bool> ReadWindowOption(int argc, char** argv, int& index, CWindowDriverOptions& options);

// The names the host lists: its own player's first, then those of the
// players it waits for.
std::string GetWindowHostPlayers(int players);

// The program's command line for the game, its player named so when it
// joins; the script's path holds no blank.
std::string MakeWindowCommandLine(const CWindowGameOptions& game, const std::filesystem::path& script,
                                  const std::string& name);

// Plays the game in the window, in the working directory, with the
// replay's steps and a last one that saves the game once its days have
// passed; the program's exit code, 1 when no save was written. The
// program's command line splits at blanks, so the script is played from a
// temporary folder, and what the steps wrote there goes beside the save.
int RunWindowGame(const CWindowDriverOptions& window, const CWindowGameOptions& game);
