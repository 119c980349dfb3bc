/*
 * Plays one game in the program's window from a replay script. ReadWindowOption fills the options;
 * RunWindowGame then makes a temporary folder, has WriteScript put the steps and a closing runfor
 * step in it, and passes RunOnDesktop a command line that names the script. CollectOutput copies
 * what was left in the folder to the place of the save. The copy has to come before RunWindowGame
 * returns, because the folder is deleted with the CScriptFolder that owns it.
 */
#include "tools/gamedriverwindow.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "morvanelib/core/string.h"
#include "source/app/desktophost.h"

const char kWindowDriverUsage[] =
    "  --window     play the game in the program's window instead, on the\n"
    "               settings of the game folder: alone, or with --host PORT\n"
    "               (not 0) and --players N, or with --join ADDRESS:PORT; with\n"
    "               --country, which a joining driver needs, --seed, --days and\n"
    "               --save. The host's player is \"Host\"; it starts the game\n"
    "               once its players are there, each holding a country.\n"
    "  --replay FILE  input steps of the program's replay script played in\n"
    "               the window; their shots and dumps go beside the save\n"
    "  --name NAME  a joining window's player, one the host waits for:\n"
    "               Player1 to PlayerN (default Player1)\n";

namespace
{

constexpr const char* kHostPlayer = "Host";
constexpr const char* kDefaultJoiningPlayer = "Player1";

// A name the program's command line keeps as one word and the host may
// list.
bool IsPlayerName(const std::string& name)
{
    return !name.empty() && name[0] != '-' && name.find_first_of(" \t\r\n") == std::string::npos;
}

constexpr const char* kScriptName = "window.replay";
constexpr const char* kSaveName = "window.brel";

// A folder of its own in the temporary folder, removed with it.
class CScriptFolder
{
public:
    CScriptFolder()
    {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string, and
        // it holds the real path afterwards. The blank is looked for first, so that refusal leaves
        // no folder behind.
        std::string pattern = (std::filesystem::temp_directory_path() / "gamedriver-XXXXXX").string();
        if (pattern.find(' ') != std::string::npos || mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder without blanks for the window's replay");
        m_path = pattern;
    }
    ~CScriptFolder()
    {
        // The overload with an error code reports a failed removal instead of throwing, which
        // would end the program from inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Each object deletes its folder, so a copy would delete it a second time, possibly while the
    // first is still in use.
    CScriptFolder(const CScriptFolder&) = delete;
    CScriptFolder& operator=(const CScriptFolder&) = delete;

    const std::filesystem::path& GetPath() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The replay's steps, then the step that runs the game on for its days and
// saves it.
std::filesystem::path WriteScript(const CWindowDriverOptions& window, const CWindowGameOptions& game,
                                  const std::filesystem::path& folder)
{
    const std::filesystem::path script = folder / kScriptName;
    std::ofstream out(script, std::ios::binary);
    if (!window.replay.empty()) {
        std::ifstream steps(window.replay, std::ios::binary);
        if (!steps)
            throw std::runtime_error("cannot read the replay " + window.replay.string());
        // The added line end keeps the runfor step on a line of its own when the replay's last
        // line has none.
        out << steps.rdbuf() << "\n";
    }
    out << "1 runfor " << game.days << " " << kSaveName << "\n";
    if (!out)
        throw std::runtime_error("cannot write the replay " + script.string());
    return script;
}

// The save and the replay's shots and dumps beside the save.
void CollectOutput(const std::filesystem::path& folder, const CWindowGameOptions& game)
{
    std::filesystem::create_directories(game.save.parent_path());
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        const std::filesystem::path name = entry.path().filename();
        if (name == kScriptName)
            continue;
        // Only the save is renamed. With a save of /out/a.brel, window.brel becomes /out/a.brel
        // and a file shot.bmp becomes /out/shot.bmp; files already there under those names are
        // replaced.
        std::filesystem::copy_file(entry.path(), name == kSaveName ? game.save : game.save.parent_path() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace

std::optional<bool> ReadWindowOption(int argc, char** argv, int& index, CWindowDriverOptions& options)
{
    const std::string argument = argv[index];
    if (argument == "--window") {
        options.requested = true;
        return true;
    }
    if (argument != "--replay" && argument != "--name")
        return std::nullopt;
    // A missing value is a bad option, not an unknown one, so the answer is false and not nullopt.
    if (index + 1 >= argc)
        return false;
    const std::string value = argv[++index];
    if (argument == "--replay") {
        options.replay = value;
        return !value.empty();
    }
    options.name = value;
    return IsPlayerName(value);
}

// Two players give "Host Player1 Player2"; zero gives "Host" alone. A joining window without
// --name calls itself Player1, which is the first name waited for here.
std::string GetWindowHostPlayers(int players)
{
    std::string names = kHostPlayer;
    for (int player = 1; player <= players; ++player)
        names += " Player" + std::to_string(player);
    return names;
}

std::string MakeWindowCommandLine(const CWindowGameOptions& game, const std::filesystem::path& script,
                                  const std::string& name)
{
    std::ostringstream line;
    line << "gamedriver";
    // A host port wins over a join address when both are set; with neither, the game is played
    // alone and no network option is written.
    if (game.hostPort)
        line << " -host " << GetWindowHostPlayers(game.players) << " -port " << *game.hostPort;
    else if (!game.joinAddress.empty())
        line << " -join " << game.joinAddress << " -name " << name << " -port " << game.joinPort;
    line << " -start";
    if (!game.country.empty())
        line << " " << game.country;
    line << " -seed " << game.seed << " -replay " << script.string();
    return line.str();
}

int RunWindowGame(const CWindowDriverOptions& window, const CWindowGameOptions& game)
{
    const CScriptFolder folder;
    const std::filesystem::path script = WriteScript(window, game, folder.GetPath());
    const std::string line =
        MakeWindowCommandLine(game, script, window.name.empty() ? kDefaultJoiningPlayer : window.name);
    std::cout << "Playing " << game.days << " game days in the window: " << line << "\n" << std::flush;
    ReadMessageBoxSwitch();
    const int status = RunOnDesktop(CString(line.c_str()));
    // Whether the save exists is noted before the copying, but judged after it, so shots and dumps
    // are kept even from a run that failed. A status other than 0 is returned ahead of the check
    // for a missing save.
    const bool saved = std::filesystem::exists(folder.GetPath() / kSaveName);
    CollectOutput(folder.GetPath(), game);
    if (status != 0)
        return status;
    if (!saved) {
        std::cerr << "gamedriver: the window ended without saving the game\n";
        return 1;
    }
    std::cout << "Saved the game to " << game.save.string() << "\n";
    return 0;
}
