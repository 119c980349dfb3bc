// The headless game driver: starts a new game on a game folder, leaves every
// country to the AI, runs the game at the fastest speed for a number of game
// days without screens and writes the saved game. It can host the game for
// drivers that join it over the network, each playing a country of its own,
// or play its game in the program's window (gamedriverwindow.h).

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberscan.h"
#include "morvanelib/io/safepath.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/net/largefile.h"
#include "morvanelib/net/tcplink.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "source/app/headlessapplication.h"
#include "source/app/kovapplication.h"
#include "source/app/programobjects.h"
#include "source/combat/combat.h"
#include "source/combat/combatmanager.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/game/commandschedule.h"
#include "source/game/commandtable.h"
#include "source/game/controlcommands.h"
#include "source/game/gamestate.h"
#include "source/country/countrytag.h"
#include "source/diplomacy/declarewaraction.h"
#include "source/game/kovdate.h"
#include "source/game/lostplayers.h"
#include "source/game/headlessgame.h"
#include "source/game/playercommands.h"
#include "source/game/savegamefile.h"
#include "source/game/savetransfer.h"
#include "source/game/setupcommands.h"
#include "source/game/worldload.h"
#include "source/game/yearreport.h"
#include "source/views/consolecommands.h"
#include "tools/gamedriverlobby.h"
#include "tools/gamedriverwindow.h"

namespace
{

constexpr const char* kUsage =
    "Usage: gamedriver [options] [game-folder]\n"
    "\n"
    "Starts a new game on the game folder (default: \"game\", the sample world,\n"
    "relative to the working directory), or goes on with a saved one, leaves every\n"
    "country to the AI, runs it at the fastest speed without screens and writes\n"
    "the saved game.\n"
    "\n"
    "Options:\n"
    "  --days N     game days to run (default 365)\n"
    "  --seed N     seed of a new game's random numbers (default 1936)\n"
    "  --save PATH  the saved game to write (default: \"save games/driver.brel\"\n"
    "               in the game folder)\n"
    "  --host PORT  host the game on the port (0: any) for --players drivers\n"
    "  --players N  drivers that join the hosted game (default 1)\n"
    "  --load NAME  go on with the saved game \"save games/NAME.brel\" instead of\n"
    "               a new one; when hosting, the joining drivers get it over the\n"
    "               file link\n"
    "  --file-port PORT  the port of the file link (0: any, which the host\n"
    "               prints); a joining driver given it receives the saved game\n"
    "  --join ADDRESS:PORT  join a hosted game\n"
    "  --country TAG  the country a joining driver plays; without --join, the\n"
    "               driver plays it alone as its human player\n"
    "  --foreign-command TAG  a command it sends for a country not its own\n"
    "  --declare-war ACTOR RECIPIENT DATE  the host declares ACTOR's war on\n"
    "               RECIPIENT at the date (\"1936.2.1\")\n"
    "  --commands FILE  dated commands in their written form\n"
    "               (\"1936.3.1 = { rename_unit = { ... } }\"), each posted at its\n"
    "               date by the driver that controls its country (the host for\n"
    "               the AI's)\n"
    "  --chat TEXT  a joining driver's player writes the line in the chat on its\n"
    "               first day\n"
    "  --console DATE LINE  the driver types the line into the developer console\n"
    "               at the date (\"1936.2.1\"); the console's replies are printed\n"
    "  --allow-cheats  the host lets the console's cheats run in its game\n"
    "  --autosave N  the autosave interval of the settings (0 never, 1 monthly,\n"
    "               2 half-yearly, 3 yearly, the default, 4 every fifth year);\n"
    "               each autosave the game asks for is printed\n"
    "  --mod NAME   play with the mod \"mod/NAME.mod\" of the game folder\n"
    "  --report FILE  write the game's statistics by country and year to the\n"
    "               file at the end: IC, runnable IC, research, units built and\n"
    "               deployed, provinces held, dissent, the stockpile, missions,\n"
    "               provinces conquered and gained by peace, the longest wait\n"
    "               to place a unit and the stockpile in years of use\n"
    "  --help       this text\n";

// A line typed into the developer console at its date.
struct CConsoleEntry
{
    CKovDate date;
    std::string line;
};

// A declaration of war that the host posts when the game reaches its date.
struct CDeclaration
{
    std::string actor;
    std::string recipient;
    CKovDate date;
};

struct COptions
{
    std::filesystem::path folder = "game";
    int days = 365;
    int seed = 1936;
    std::optional<int> autosave;
    std::filesystem::path save;
    std::optional<int> hostPort;
    int players = 1;
    std::string joinAddress;
    int joinPort = 0;
    std::string country;
    std::string foreignCountry;
    std::string load;
    std::string mod;
    std::optional<int> filePort;
    std::optional<CDeclaration> declaration;
    std::filesystem::path commands;
    std::filesystem::path report;
    CLobbyDriverOptions lobby;
    CWindowDriverOptions window;
    std::string chat;
    std::vector<CConsoleEntry> console;
    bool allowCheats = false;
};

// Every wait for another machine ends.
constexpr std::chrono::seconds kNetworkWait{60};
// Frames of a networked game wait this long for traffic.
constexpr int kServiceWaitMilliseconds = 1;
constexpr int kDisconnectWaitMilliseconds = 3000;
// The session type that a game host answers.
constexpr int kGameHostType = 3;
// Yearly, as the settings have it.
constexpr int kDefaultAutosave = 3;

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

bool SplitAddress(const std::string& text, COptions& options)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    const std::optional<int> port = ParseInt(text.substr(colon + 1));
    if (!port || *port < 1 || *port > 65535)
        return false;
    options.joinAddress = text.substr(0, colon);
    options.joinPort = *port;
    return true;
}

// A value of an option; false after reporting a bad one.
bool ReadOption(const std::string& argument, const std::string& value, COptions& options)
{
    if (argument == "--save") {
        options.save = value;
        return true;
    }
    if (argument == "--join")
        return SplitAddress(value, options);
    if (argument == "--commands" || argument == "--report") {
        (argument == "--commands" ? options.commands : options.report) = value;
        return !value.empty();
    }
    if (argument == "--chat") {
        options.chat = value;
        return !value.empty();
    }
    if (argument == "--load" || argument == "--mod") {
        (argument == "--load" ? options.load : options.mod) = value;
        return IsPlainName(CString(value.c_str()));
    }
    if (argument == "--country" || argument == "--foreign-command") {
        (argument == "--country" ? options.country : options.foreignCountry) = value;
        return value.size() == 3;
    }
    const std::optional<int> number = ParseInt(value);
    if (!number)
        return false;
    if (argument == "--days")
        options.days = *number;
    else if (argument == "--seed")
        options.seed = *number;
    else if (argument == "--host")
        options.hostPort = *number;
    else if (argument == "--file-port")
        options.filePort = *number;
    else if (argument == "--autosave")
        options.autosave = *number;
    else
        options.players = *number;
    const bool isPort = argument == "--host" || argument == "--file-port";
    return (argument != "--days" || *number >= 0) && (!isPort || (*number >= 0 && *number <= 65535)) &&
           (argument != "--players" || *number >= 1) &&
           (argument != "--autosave" || !AutosaveIntervalToText(*number).IsEmpty());
}

bool IsOptionWithValue(const std::string& argument)
{
    for (const char* option :
         {"--days", "--seed", "--save", "--host", "--players", "--join", "--country", "--foreign-command", "--load",
          "--file-port", "--commands", "--chat", "--mod", "--autosave", "--report"}) {
        if (argument == option)
            return true;
    }
    return false;
}

// A date text that reads back as written.
std::optional<CKovDate> ReadDate(const std::string& date)
{
    const CKovDate parsed(CString(date.c_str()));
    if (parsed.ToString() != CString((date + ".0").c_str()))
        return std::nullopt;
    return parsed;
}

// Two tags and a date text that reads back as written.
std::optional<CDeclaration> ReadDeclaration(const std::string& actor, const std::string& recipient,
                                            const std::string& date)
{
    const std::optional<CKovDate> parsed = ReadDate(date);
    if (actor.size() != 3 || recipient.size() != 3 || !parsed)
        return std::nullopt;
    return CDeclaration{actor, recipient, *parsed};
}

// A joining driver or one that plays alone plays a country, and only one
// that plays sends a foreign command; a joining driver takes the host's game rather than
// loading one.
bool AreConsistent(const COptions& options)
{
    const bool joins = !options.joinAddress.empty() || options.lobby.IsSet();
    if ((options.hostPort && joins) || !options.lobby.IsComplete())
        return false;
    return (joins || (options.chat.empty() && (options.country.empty() || !options.hostPort))) &&
           (!options.country.empty() || options.foreignCountry.empty()) &&
           !(joins && !options.load.empty()) && !(joins && options.declaration) &&
           !(options.lobby.IsSet() && !options.report.empty());
}

// The window plays a new game alone, hosting on a port of its own or
// joining as a country, with none of the headless driver's extras.
bool IsConsistentWindow(const COptions& options)
{
    const bool joins = !options.joinAddress.empty();
    const bool extras = options.lobby.IsSet() || !options.load.empty() || !options.mod.empty() ||
                        !options.commands.empty() || !options.chat.empty() || !options.console.empty() ||
                        options.declaration || !options.foreignCountry.empty() || options.filePort ||
                        options.allowCheats || options.autosave || !options.report.empty();
    return options.window.requested && !extras && !(options.hostPort && joins) &&
           (!options.hostPort || *options.hostPort > 0) && (options.window.name.empty() || joins) &&
           (!joins || !options.country.empty());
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
        if (argument == "--allow-cheats") {
            options.allowCheats = true;
            continue;
        }
        if (argument == "--console") {
            const std::optional<CKovDate> date = index + 2 < argc ? ReadDate(argv[index + 1]) : std::nullopt;
            if (!date) {
                std::cerr << "gamedriver: --console wants a date and a line\n";
                return std::nullopt;
            }
            options.console.push_back({*date, argv[index + 2]});
            index += 2;
            continue;
        }
        if (argument == "--declare-war") {
            if (index + 3 >= argc || !(options.declaration = ReadDeclaration(argv[index + 1], argv[index + 2],
                                                                              argv[index + 3]))) {
                std::cerr << "gamedriver: --declare-war wants two country tags and a date\n";
                return std::nullopt;
            }
            index += 3;
        } else if (std::optional<bool> read = ReadLobbyOption(argc, argv, index, options.lobby);
                   read || (read = ReadWindowOption(argc, argv, index, options.window))) {
            if (!*read) {
                std::cerr << "gamedriver: " << argument << " wants a good value\n";
                return std::nullopt;
            }
        } else if (IsOptionWithValue(argument)) {
            if (index + 1 >= argc) {
                std::cerr << "gamedriver: " << argument << " wants a value\n";
                return std::nullopt;
            }
            if (!ReadOption(argument, argv[++index], options)) {
                std::cerr << "gamedriver: " << argument << " does not take " << argv[index] << "\n";
                return std::nullopt;
            }
        } else if (argument.rfind("--", 0) != 0 && !folderGiven) {
            options.folder = argument;
            folderGiven = true;
        } else {
            std::cerr << "gamedriver: unknown argument " << argument << "\n";
            return std::nullopt;
        }
    }
    if (options.window.IsSet() && !IsConsistentWindow(options)) {
        std::cerr << "gamedriver: --replay and --name go with --window, which goes with --host PORT (not 0) and "
                     "--players, or --join, --country and --name, and with --country, --seed, --days and --save\n";
        return std::nullopt;
    }
    if (!options.window.IsSet() && !AreConsistent(options)) {
        std::cerr << "gamedriver: --country goes without --host, --chat with --join or --lobby, --load and "
                     "--declare-war without them, --host goes with neither, and --lobby wants --user and --password-file "
                     "and goes without --report\n";
        return std::nullopt;
    }
    if (options.save.empty())
        options.save = options.folder / kSaveGameFolder / "driver.brel";
    return options;
}

void Fail(const std::string& text)
{
    throw CException(__LINE__, __FILE__, CString(text.c_str()));
}

// The air battles and bombing raids begun since the last count, found by
// looking at the running battles every hour. A battle met again with fewer
// hours fought than before is a new one in the old one's place.
class CAirActivity
{
public:
    void Look(const CCombatManager& manager)
    {
        std::vector<std::pair<const CCombat*, int>> running;
        for (const auto* node = manager.GetCombats().GetHead(); node; node = node->next) {
            const CCombat* battle = node->value;
            if (battle->GetKind() < kCombatAir)
                continue;
            running.emplace_back(battle, battle->GetElapsed());
            if (IsNew(*battle))
                ++(battle->GetKind() == kCombatAir ? m_battles : m_raids);
        }
        m_running = std::move(running);
    }

    // " air battles N raids M", and the count starts again.
    std::string TakeLine()
    {
        std::string line = " air battles " + std::to_string(m_battles) + " raids " + std::to_string(m_raids);
        m_battles = 0;
        m_raids = 0;
        return line;
    }

private:
    bool IsNew(const CCombat& battle) const
    {
        for (const auto& [seen, elapsed] : m_running) {
            if (seen == &battle)
                return battle.GetElapsed() <= elapsed;
        }
        return true;
    }

    std::vector<std::pair<const CCombat*, int>> m_running;
    int m_battles = 0;
    int m_raids = 0;
};

// Prints the date and the month's air battles and raids at the start of
// every game month, and notes the end of the connection to the host.
class CDriverGame : public CHeadlessGame, private CSessionInfoObserver
{
public:
    CDriverGame() { GetGameSession().AddObserver(this); }
    explicit CDriverGame(const CSessionParameters& session) : CHeadlessGame(session)
    {
        GetGameSession().AddObserver(this);
    }
    ~CDriverGame() override { GetGameSession().RemoveObserver(this); }

    bool OnMonth() override
    {
        std::cout << GetState().GetDate().ToString().GetString() << m_airActivity.TakeLine() << "\n" << std::flush;
        return CHeadlessGame::OnMonth();
    }
    bool OnDay() override
    {
        if (m_report)
            m_report->CountDay();
        return CHeadlessGame::OnDay();
    }
    bool OnYear() override
    {
        if (m_report)
            m_report->CloseYear();
        return CHeadlessGame::OnYear();
    }
    // The statistics count from today when a report is asked for.
    void StartReport(const COptions& options)
    {
        if (!options.report.empty())
            m_report = std::make_unique<CYearReport>(CString("Statistics of the game of seed ") +
                                                     CString::FromInt(options.seed));
    }
    void WriteReport(const COptions& options)
    {
        if (!m_report)
            return;
        m_report->Finish();
        m_report->Write(CString(options.report.string().c_str()));
        std::cout << "Wrote the report to " << options.report.string() << "\n";
    }
    void SetAutosaveRequest(bool on) override
    {
        if (on)
            std::cout << "Autosave on " << GetState().GetDate().ToString().GetString() << "\n" << std::flush;
        CHeadlessGame::SetAutosaveRequest(on);
    }
    // The scheduled commands this machine may send are posted on their date.
    bool OnHour() override
    {
        m_airActivity.Look(GetState().GetCombatManager());
        CSession& session = GetGameSession();
        for (auto& command : m_schedule.TakeDue(GetState().GetDate(), {session.GetMachineId(), session.IsHost()}))
            session.PostCommand(command.release());
        PostChat();
        TypeConsoleLines();
        return true;
    }
    // The line goes out once this machine's player is in the game.
    void SetChat(const std::string& text) { m_chat = text; }
    void AddConsoleLine(const CString& text) override
    {
        std::cout << "Console: " << text.GetString() << "\n" << std::flush;
    }
    // The dated commands and console lines; a loaded game has run those due
    // by the hour it was saved at. A file that cannot be read ends the driver.
    void SchedulePlay(const std::filesystem::path& commands, const std::vector<CConsoleEntry>& lines)
    {
        if (!commands.empty() && !m_schedule.Load(CString(commands.string().c_str())))
            Fail("could not read the commands " + commands.string());
        const CKovDate& today = GetState().GetDate();
        const bool loaded = GetState().IsLoadedFromSave();
        if (loaded)
            m_schedule.PassOver(today);
        for (const CConsoleEntry& line : lines) {
            if (!loaded || today < line.date)
                m_consoleLines.push_back(line);
        }
        std::stable_sort(m_consoleLines.begin(), m_consoleLines.end(),
                         [](const CConsoleEntry& a, const CConsoleEntry& b) { return a.date < b.date; });
    }

    // Session updates until done holds; a failure after kNetworkWait.
    template <class Done>
    void WaitFor(const char* what, Done done)
    {
        const auto end = std::chrono::steady_clock::now() + kNetworkWait;
        while (!done()) {
            if (m_hostLost || std::chrono::steady_clock::now() > end)
                Fail(std::string("no ") + what);
            GetGameSession().Update();
        }
    }

    // Commands the host's AI posted in its last frame ran there at the end
    // date, but reach the joined machines only after they reached it. A
    // forced pause the host sends after them, run in order everywhere, holds
    // each machine at the same step, and each closes the game as the pause
    // runs: an update may run later commands after it, such as those of a
    // player that left once it had saved. The closing is set before the last
    // hours run, as a joined machine may run the pause in the frame that
    // reaches the date.
    void CloseAt(const CKovDate& end, std::function<void()> close)
    {
        m_end = end;
        m_close = std::move(close);
    }
    // The pause forces itself whatever holds the game, so that a message's
    // pause does not pass it over.
    void SettleAtEnd()
    {
        if (GetGameSession().IsHost())
            GetGameSession().PostCommand(new CPauseGame(CString(), true, false));
        WaitFor("the closing pause", [this] { return !m_close; });
    }
    bool OnPauseCommand(bool force, const CString& playerName, double hostClock) override
    {
        const bool result = CHeadlessGame::OnPauseCommand(force, playerName, hostClock);
        if (m_close && GetPauseRequests().IsForced() && !(GetState().GetDate() < m_end))
            std::exchange(m_close, nullptr)();
        return result;
    }

    // Frames until the date, as long as the host is there.
    void FollowUntil(const CKovDate& date)
    {
        while (GetState().GetDate() < date) {
            if (m_hostLost)
                Fail("the host was lost on " + std::string(GetState().GetDate().ToString().GetString()));
            RunFrame();
        }
    }

private:
    void OnSessionEvent(int event) override
    {
        if (event == kSessionEventConnectionEnded)
            m_hostLost = true;
        else if (event == kSessionEventPeersDeparted && GetGameSession().IsHost())
            HandOverLostPlayers();
    }

    // Without a window the host answers a lost player as a player at the
    // screen may: "AI", and the game goes on.
    void HandOverLostPlayers()
    {
        CSession& session = GetGameSession();
        CList<int> departed;
        session.TakeDepartedMachines(departed);
        for (const CPlayer& player : FindLostPlayers(GetState(), departed)) {
            for (std::unique_ptr<CCommand>& command : MakeLostPlayerCommands(player))
                session.PostCommand(command.release());
            session.PostCommand(new CStartAICommand(player.tag));
            std::cout << "Lost " << player.name.GetString() << " on " << GetState().GetDate().ToString().GetString()
                      << ": the AI plays " << player.tag.GetLetters() << "\n"
                      << std::flush;
        }
    }

    void PostChat()
    {
        const CString& player = GetState().FindPlayer(GetGameSession().GetMachineId()).name;
        if (m_chat.empty() || player.IsEmpty())
            return;
        GetGameSession().PostCommand(new CChatBuffer::CWriteToChatBuffer(&GetChat(), player, m_chat.c_str()));
        m_chat.clear();
    }

    // The lines whose date has come are typed, in the order given.
    void TypeConsoleLines()
    {
        const CKovDate& today = GetState().GetDate();
        while (!m_consoleLines.empty() && !(today < m_consoleLines.front().date)) {
            const CString line = CString(m_consoleLines.front().line.c_str()).Trim();
            m_consoleLines.erase(m_consoleLines.begin());
            RunConsoleWords(SplitConsoleLine(line), [this](const CString& reply) { AddConsoleLine(reply); });
        }
    }

    bool m_hostLost = false;
    CKovDate m_end;
    std::function<void()> m_close;
    CCommandSchedule m_schedule;
    std::string m_chat;
    std::vector<CConsoleEntry> m_consoleLines;
    CAirActivity m_airActivity;
    std::unique_ptr<CYearReport> m_report;
};

// The version record carries the checksum of the game files: a driver
// whose files differ from the host's is refused.
CSessionParameters NetworkSession(int mode, const std::string& address, int port, const CVersion& version)
{
    CSessionParameters parameters;
    parameters.name = "SESSION";
    parameters.address = address.c_str();
    parameters.mode = mode;
    parameters.port = port;
    parameters.peerLimit = 32;
    parameters.version = version;
    return parameters;
}

CKovDate GetEndDate(CDriverGame& game, const COptions& options)
{
    CKovDate end = game.GetState().GetDate();
    end.AddDays(options.days);
    if (end < game.GetState().GetDate())
        Fail("no date lies " + std::to_string(options.days) + " days ahead");
    std::cout << "Running " << options.days << " game days from " << game.GetState().GetDate().ToString().GetString()
              << " with seed " << options.seed << "\n";
    return end;
}

// The game's end: its save, then its report.
void SaveAndReport(CDriverGame& game, const COptions& options)
{
    WriteSaveGame(game.GetState(), options.save.c_str());
    std::cout << "Saved the game of " << game.GetState().GetDate().ToString().GetString() << " to "
              << options.save.string() << "\n";
    game.WriteReport(options);
}

CCountryTag FindCountry(const std::string& letters)
{
    const CCountryTag tag = LookupCountryTag(letters.c_str());
    if (tag.IsNull() || tag.GetCountry() == nullptr)
        Fail("no country " + letters);
    return tag;
}

// The game to its end, with the declaration posted on its date when that
// comes before the end; a loaded game that has passed the date made it.
bool RunToEnd(CDriverGame& game, const COptions& options, const CKovDate& end)
{
    if (options.declaration && options.declaration->date < end &&
        !(options.declaration->date < game.GetState().GetDate())) {
        const CDeclaration& declaration = *options.declaration;
        if (!game.RunUntil(declaration.date))
            return false;
        CDeclareWarAction action(FindCountry(declaration.actor), FindCountry(declaration.recipient),
                                 game.GetState().GetDate());
        game.GetGameSession().PostCommand(action.CreateCommand().release());
    }
    return game.RunUntil(end);
}

// The new game's scenario is read first: a save holds only what it changed.
void StartOrLoad(CDriverGame& game, const COptions& options)
{
    game.StartNewGame();
    if (!options.load.empty() &&
        !game.GetState().LoadSaveFile(GetSaveGamePath(kSaveGameFolder, CString(options.load.c_str()))))
        Fail("could not load the saved game " + options.load);
}

// This machine's player takes the country.
void TakeCountry(CDriverGame& game, const std::string& country)
{
    CSession& session = game.GetGameSession();
    const int machineId = session.GetMachineId();
    session.PostCommand(new CAddPlayer(CString("Player") + CString::FromInt(machineId), machineId, true));
    session.PostCommand(new CSetCountryControllerCommand(FindCountry(country), CCountryTag(), machineId));
}

// The host's leave for the console's cheats, kept for machines that join
// later.
void AllowCheats(CDriverGame& game)
{
    CArray<int> settings;
    settings.Add(game.GetState().GetGamePlaySettings().GetDifficulty());
    settings.Add(1);
    game.GetGameSession().PostCommand(new CSetGamePlayOptions(settings));
}

void RunGame(const COptions& options)
{
    CDriverGame game;
    StartOrLoad(game, options);
    game.SchedulePlay(options.commands, options.console);
    if (!options.country.empty())
        TakeCountry(game, options.country);

    game.SetUp(options.seed);
    game.StartReport(options);
    const CKovDate end = GetEndDate(game, options);
    if (!RunToEnd(game, options, end))
        Fail("the game was paused on " + std::string(game.GetState().GetDate().ToString().GetString()));
    SaveAndReport(game, options);
}

// Every client machine's player holds a country.
bool HavePlayersTakenCountries(CDriverGame& game)
{
    for (auto* node = game.GetGameSession().GetMachines().GetHead(); node != nullptr; node = node->next) {
        if (node->value != game.GetGameSession().GetMachineId() &&
            game.GetState().FindPlayer(node->value).tag.IsNull())
            return false;
    }
    return true;
}

// Session updates with the transfers' work until done holds; a failed
// transfer ends the driver.
template <class Done>
void TransferUntil(CDriverGame& game, CSaveTransfers& transfers, const char* what, Done done)
{
    game.WaitFor(what, [&] {
        transfers.Update();
        if (transfers.HasFailed())
            Fail(std::string("no ") + what + ": the transfer failed");
        return done();
    });
}

// The host sends its loaded game to every player that joins; the game
// starts once each has it.
void SendLoadedGame(CDriverGame& game, const COptions& options)
{
    CSession& session = game.GetGameSession();
    const CString name = options.load.c_str();
    SetLargeFilePort(static_cast<unsigned short>(options.filePort.value_or(CTcpLink::kDefaultPort)));
    CSaveTransfers transfers(session);
    std::cout << "Files on port " << transfers.OpenLink() << "\n" << std::flush;
    game.WaitFor("players joining", [&] { return session.GetMachines().GetSize() == options.players + 1; });
    if (!transfers.SendSaveGame(name))
        Fail("could not send the saved game " + options.load);
    TransferUntil(game, transfers, "saved game delivered", [&] { return transfers.HaveAllReceived(); });
}

// A joining driver takes the host's saved game before it follows the host.
void ReceiveLoadedGame(CDriverGame& game, const COptions& options)
{
    SetLargeFilePort(static_cast<unsigned short>(*options.filePort));
    CSaveTransfers transfers(game.GetGameSession());
    TransferUntil(game, transfers, "saved game received", [&] { return transfers.HasLoaded(); });
    std::cout << "Loaded the host's game of " << game.GetState().GetDate().ToString().GetString() << "\n"
              << std::flush;
}

// The host waits for its players before the set-up, runs the year and
// ends once they have left.
void RunHostedGame(const COptions& options, const CVersion& version)
{
    CDriverGame game(NetworkSession(kSessionModeServer, "localhost", *options.hostPort, version));
    CSession& session = game.GetGameSession();
    session.GetConnection().SetServiceWait(kServiceWaitMilliseconds);
    if (!session.Connect(0))
        Fail("could not host on port " + std::to_string(*options.hostPort));
    std::cout << "Hosting on port " << session.GetPort() << "\n" << std::flush;
    StartOrLoad(game, options);
    game.SchedulePlay(options.commands, options.console);
    if (options.allowCheats)
        AllowCheats(game);
    if (!options.load.empty()) {
        SendLoadedGame(game, options);
    } else {
        game.WaitFor("players joining", [&] { return session.GetMachines().GetSize() == options.players + 1; });
        game.WaitFor("countries taken", [&] { return HavePlayersTakenCountries(game); });
    }
    game.SetUp(options.seed);
    game.StartReport(options);
    const CKovDate end = GetEndDate(game, options);
    game.CloseAt(end, [&] { SaveAndReport(game, options); });
    if (!RunToEnd(game, options, end))
        Fail("the game was paused on " + std::string(game.GetState().GetDate().ToString().GetString()));
    game.SettleAtEnd();
    game.WaitFor("players leaving", [&] { return session.GetMachines().GetSize() == 1; });
    session.Disconnect(kDisconnectWaitMilliseconds);
}

// Checks the host's version, joins before the set-up, replays what the host
// has run, takes its country and follows the host's clock for the year.
void RunJoinedGame(const COptions& options, const CVersion& version)
{
    CDriverGame game(NetworkSession(kSessionModeClient, options.joinAddress, options.joinPort, version));
    CSession& session = game.GetGameSession();
    session.GetConnection().SetServiceWait(kServiceWaitMilliseconds);
    game.StartNewGame();
    const int type = session.QueryRemoteType();
    if (session.GetState() == kSessionVersionMismatch)
        Fail("the host runs another version");
    if (type != kGameHostType)
        Fail("no game host at " + options.joinAddress + ":" + std::to_string(options.joinPort));
    if (!session.Connect(0) || session.GetState() != kSessionSynchronising)
        Fail("could not join the game");
    session.SynchronizeWithServer();
    if (options.filePort)
        ReceiveLoadedGame(game, options);
    game.SchedulePlay(options.commands, options.console);
    game.SetChat(options.chat);
    const int machineId = session.GetMachineId();
    if (!options.country.empty())
        TakeCountry(game, options.country);
    if (!options.foreignCountry.empty())
        session.PostCommand(new CStartAICommand(FindCountry(options.foreignCountry)));
    std::cout << "Joined as machine " << machineId << " playing "
              << (options.country.empty() ? std::string("no country") : options.country) << "\n" << std::flush;
    game.StartReport(options);
    const CKovDate end = GetEndDate(game, options);
    game.CloseAt(end, [&] { SaveAndReport(game, options); });
    game.FollowUntil(end);
    game.SettleAtEnd();
    session.Disconnect(kDisconnectWaitMilliseconds);
}

// The game folder is the working directory while the game runs, as the
// program has it. The application loads the world as the program's does,
// on the platform without a display, and runs no main loop.
void RunWithApplication(const COptions& options)
{
    const std::unique_ptr<CKovApplication> application = StartHeadlessApplication(GetSystemInterface(), GetSettings());
    const CVersion& version = application->GetVersion();
    if (options.lobby.IsSet())
        RunLobbyGame(options.lobby, {options.days, options.seed, options.save, options.country, options.players,
                                     version});
    else if (options.hostPort)
        RunHostedGame(options, version);
    else if (!options.joinAddress.empty())
        RunJoinedGame(options, version);
    else
        RunGame(options);
}

int Run(COptions options)
{
    options.save = std::filesystem::absolute(options.save);
    if (!options.commands.empty())
        options.commands = std::filesystem::absolute(options.commands);
    if (!options.report.empty())
        options.report = std::filesystem::absolute(options.report);
    std::filesystem::current_path(options.folder);
    SetSystemInterface(new CSystem());
    InitIDSystem(0, 1);
    RegisterAllCommands();
    CreateDirectorySettings();
    if (!options.mod.empty()) {
        if (!GetDirectorySettings()->LoadMod(CString(options.mod.c_str())))
            Fail("could not load the mod " + options.mod);
        GetSettings()->m_modName = CString(options.mod.c_str());
    }
    LoadTexts(GetSettings()->GetGuiBlock().m_language);
    GetSettings()->SetAutosaveInterval(options.autosave.value_or(kDefaultAutosave));
    RunWithApplication(options);
    SetTextDatabase(nullptr);
    DestroyDirectorySettings();
    ShutdownIDSystem();
    return 0;
}

// The window's game, played in the game folder as the program plays there.
int RunWindow(const COptions& options)
{
    CWindowDriverOptions window = options.window;
    if (!window.replay.empty())
        window.replay = std::filesystem::absolute(window.replay);
    CWindowGameOptions game;
    game.days = options.days;
    game.seed = options.seed;
    game.save = std::filesystem::absolute(options.save);
    game.country = options.country;
    game.hostPort = options.hostPort;
    game.players = options.players;
    game.joinAddress = options.joinAddress;
    game.joinPort = options.joinPort;
    std::filesystem::current_path(options.folder);
    return RunWindowGame(window, game);
}

void StartLogs(const COptions& options, CCategoryLogOutput& errors)
{
    SetLogManager(new CLogRouter());
    RegisterLogOutput(LOG_ERROR, &errors);
    // The game's news: events fired and answered, messages shown.
    RegisterLogOutput(LOG_GAME, &errors);
    // What the machines of a networked game tell each other, for whoever
    // follows it from a terminal.
    if (options.hostPort || !options.joinAddress.empty() || options.lobby.IsSet())
        RegisterLogOutput(LOG_MESSAGING_DEBUG, &errors);
}

} // namespace

int main(int argc, char** argv)
{
    bool help = false;
    const std::optional<COptions> options = ParseOptions(argc, argv, help);
    if (help) {
        std::cout << kUsage << kLobbyDriverUsage << kWindowDriverUsage;
        return 0;
    }
    if (!options) {
        std::cerr << kUsage << kLobbyDriverUsage << kWindowDriverUsage;
        return 2;
    }
    // Outlives the program's objects, whose release ends the log.
    CCategoryLogOutput errors;
    const CProgramObjects programObjects;
    try {
        // The window's program keeps logs of its own in the game folder.
        if (options->window.requested)
            return RunWindow(*options);
        StartLogs(*options, errors);
        return Run(*options);
    } catch (const CException& failure) {
        std::cerr << "gamedriver: " << failure.GetText() << "\n";
    } catch (const std::exception& failure) {
        std::cerr << "gamedriver: " << failure.what() << "\n";
    }
    return 1;
}
