// The headless game driver: starts a new game on a game folder, leaves every
// country to the AI, runs the game at the fastest speed for a number of game
// days without screens and writes the saved game.

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberscan.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/id.h"
#include "source/app/programobjects.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/game/commandtable.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/savegamefile.h"
#include "source/game/worldload.h"

namespace
{

constexpr const char* kUsage =
    "Usage: gamedriver [options] [game-folder]\n"
    "\n"
    "Starts a new game on the game folder (default: \"game\", the sample world,\n"
    "relative to the working directory), leaves every country to the AI, runs it\n"
    "at the fastest speed without screens and writes the saved game.\n"
    "\n"
    "Options:\n"
    "  --days N     game days to run (default 365)\n"
    "  --seed N     seed of the game's random numbers (default 1936)\n"
    "  --save PATH  the saved game to write (default: \"save games/driver.brel\"\n"
    "               in the game folder)\n"
    "  --help       this text\n";

struct COptions
{
    std::filesystem::path folder = "game";
    int days = 365;
    int seed = 1936;
    std::filesystem::path save;
};

// One to nine decimal digits with an optional minus sign, so always within
// the 32-bit range.
std::optional<int> ParseInt(const std::string& text)
{
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == first || text.size() - first > 9 ||
        text.find_first_not_of("0123456789", first) != std::string::npos)
        return std::nullopt;
    return ReadDecimalInt(text.c_str());
}

// The options, or nothing after a usage error, which is reported.
std::optional<COptions> ParseOptions(int argc, char** argv, bool& help)
{
    COptions options;
    bool folderGiven = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--help") {
            help = true;
            return options;
        }
        const bool takesValue = argument == "--days" || argument == "--seed" || argument == "--save";
        if (takesValue && index + 1 >= argc) {
            std::cerr << "gamedriver: " << argument << " wants a value\n";
            return std::nullopt;
        }
        if (argument == "--save") {
            options.save = argv[++index];
        } else if (takesValue) {
            const std::optional<int> value = ParseInt(argv[++index]);
            if (!value || (argument == "--days" && *value < 0)) {
                std::cerr << "gamedriver: " << argument << " wants a number, not " << argv[index] << "\n";
                return std::nullopt;
            }
            if (argument == "--days")
                options.days = *value;
            else
                options.seed = *value;
        } else if (argument.rfind("--", 0) != 0 && !folderGiven) {
            options.folder = argument;
            folderGiven = true;
        } else {
            std::cerr << "gamedriver: unknown argument " << argument << "\n";
            return std::nullopt;
        }
    }
    if (options.save.empty())
        options.save = options.folder / kSaveGameFolder / "driver.brel";
    return options;
}

// Prints the date at the start of every game month.
class CDriverGame : public CHeadlessGame
{
public:
    void OnMonth() override { std::cout << GetState().GetDate().ToString().GetString() << "\n" << std::flush; }
};

void RunGame(const COptions& options)
{
    CDriverGame game;
    game.StartNewGame();
    game.SetUp(options.seed);
    CKovDate end = game.GetState().GetDate();
    end.AddDays(options.days);
    if (end < game.GetState().GetDate()) {
        const std::string text = "no date lies " + std::to_string(options.days) + " days ahead";
        throw CException(__LINE__, __FILE__, CString(text.c_str()));
    }
    std::cout << "Running " << options.days << " game days from " << game.GetState().GetDate().ToString().GetString()
              << " with seed " << options.seed << "\n";
    if (!game.RunUntil(end))
        throw CException(__LINE__, __FILE__, "the game was paused on " + game.GetState().GetDate().ToString());
    WriteSaveGame(game.GetState(), options.save.c_str());
    std::cout << "Saved the game of " << game.GetState().GetDate().ToString().GetString() << " to "
              << options.save.string() << "\n";
}

// The game folder is the working directory while the game runs, as the
// program has it.
int Run(COptions options)
{
    options.save = std::filesystem::absolute(options.save);
    std::filesystem::current_path(options.folder);
    SetSystemInterface(new CSystem());
    InitIDSystem(0, 1);
    RegisterAllCommands();
    CreateDirectorySettings();
    LoadWorld(GetSettings()->GetGuiBlock().m_language);
    RunGame(options);
    ReleaseWorld();
    DestroyDirectorySettings();
    ShutdownIDSystem();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool help = false;
    const std::optional<COptions> options = ParseOptions(argc, argv, help);
    if (help) {
        std::cout << kUsage;
        return 0;
    }
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    // Outlives the program's objects, whose release ends the log.
    CCategoryLogOutput errors;
    const CProgramObjects programObjects;
    SetLogManager(new CLogRouter());
    RegisterLogOutput(LOG_ERROR, &errors);
    try {
        return Run(*options);
    } catch (const CException& failure) {
        std::cerr << "gamedriver: " << failure.GetText() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "gamedriver: " << failure.what() << "\n";
    }
    return 1;
}
