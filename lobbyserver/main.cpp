// morvane-lobbyd: the lobby server.
//   --settings FILE                        the settings file (lobbyserver/lobbyd.txt
//                                          is a sample); the options below
//                                          override it
//   --db sqlite:FILE | postgres:CONNINFO   the database (sqlite:lobby.db)
//   --port N                               the port to listen on (1638)
//   --game-port N                          the port players reach a game's
//                                          host on (1638)
//   --add-user NAME                        adds an account, its password read
//                                          from the first line of standard input
#include <csignal>
#include <iostream>
#include <string>

#include "lobbyserver/lobbyschema.h"
#include "lobbyserver/lobbyserver.h"
#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberscan.h"
#include "morvanelib/core/startupobjects.h"
#include "morvanelib/lobby/lobbymessagetable.h"
#include "morvanelib/lobby/lobbytables.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/log/categorylogoutput.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logrouter.h"
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/id.h"

namespace {

constexpr int kDefaultPort = 1638;
constexpr char kDefaultDatabase[] = "sqlite:lobby.db";
constexpr int kPasswordCost = 12;

// The signal handler writes this and Serve reads it; volatile sig_atomic_t is the type a handler
// may portably set.
volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

// An empty text or a zero port means the option was not given; ScanPort refuses 0, so the command
// line cannot produce that mark itself.
struct COptions
{
    CString settingsFile;
    CString database;
    int port = 0;
    int gamePort = 0;
    CString addUser;
};

// Leaves the port as it was when the text is no number or lies outside 1 to 65535.
bool ScanPort(const char* text, int& port)
{
    std::uint32_t value = 0;
    if (!ScanInteger(text, 10, value) || value == 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

// A bad port number fails just as an unknown option does, so both end in the usage text. A
// repeated option keeps its last value.
bool ParseOption(const std::string& option, const char* value, COptions& options)
{
    if (option == "--settings")
        options.settingsFile = value;
    else if (option == "--db")
        options.database = value;
    else if (option == "--port")
        return ScanPort(value, options.port);
    else if (option == "--game-port")
        return ScanPort(value, options.gamePort);
    else if (option == "--add-user")
        options.addUser = value;
    else
        return false;
    return true;
}

bool ParseOptions(int argc, char** argv, COptions& options)
{
    // Options come in pairs: with argc 5 the names are at 1 and 3 and their values at 2 and 4. A
    // last name without a value fails.
    for (int index = 1; index < argc; index += 2) {
        if (index + 1 >= argc || !ParseOption(argv[index], argv[index + 1], options))
            return false;
    }
    return true;
}

// The program's defaults, then the settings file, then the options.
bool ApplySettings(const COptions& options)
{
    CMetaserverSettings& settings = GetMetaserverSettings();
    settings.SetPort(kDefaultPort);
    CString error;
    if (!options.settingsFile.IsEmpty() && !ReadLobbySettings(options.settingsFile, error)) {
        std::cerr << error << "\n";
        return false;
    }
    if (options.port != 0)
        settings.SetPort(options.port);
    // The cast loses nothing, as ScanPort has already bounded the value.
    if (options.gamePort != 0)
        settings.SetGamePort(static_cast<unsigned short>(options.gamePort));
    // ScanPort has not seen a port from the settings file. Run narrows the result to 16 bits,
    // where 70000 would turn into 4464.
    if (settings.GetPort() <= 0 || settings.GetPort() > 65535) {
        std::cerr << "The port must be 1 to 65535\n";
        return false;
    }
    return true;
}

// Call it after ApplySettings, which reads the settings file: the option wins, then the configured
// database, then the default.
CString DatabaseOf(const COptions& options)
{
    if (!options.database.IsEmpty())
        return options.database;
    const CString& configured = GetMetaserverSettings().GetDatabase();
    return configured.IsEmpty() ? CString(kDefaultDatabase) : configured;
}

int AddUser(CMetaserverDatabase& database, const CString& name)
{
    // If standard input is at its end the password stays empty and is refused below.
    std::string password;
    std::getline(std::cin, password);
    if (name.IsEmpty() || password.empty()) {
        std::cerr << "A user needs a name and a password\n";
        return 1;
    }
    AddLobbyUser(database, name, CString(password.c_str()), kPasswordCost);
    std::cout << "Added user " << name << "\n";
    return 0;
}

int Serve(unsigned short port)
{
    CLobbyServer server(port, kPasswordCost);
    if (!server.IsListening()) {
        std::cerr << "Could not listen on port " << port << "\n";
        return 1;
    }
    std::cout << "Lobby server listening on port " << server.GetPort() << std::endl;
    // The flag is looked at between steps, so a signal takes effect once the current Step returns.
    while (g_stop == 0)
        server.Step();
    return 0;
}

// Returns the exit status instead of exiting, so that main's shutdown calls follow a failure too.
int Run(const COptions& options)
{
    if (!ApplySettings(options))
        return 1;
    if (!IsLobbyGameNameValid(GetMetaserverSettings().GetGame())) {
        std::cerr << "The game name may hold only a-z, 0-9 and _\n";
        return 1;
    }
    ELobbyIdColumn idColumn = ELobbyIdColumn::IntegerPrimaryKey;
    CString error;
    std::unique_ptr<CMetaserverDatabase> database = OpenLobbyDatabase(DatabaseOf(options), idColumn, error);
    if (!database) {
        std::cerr << error << "\n";
        return 1;
    }
    // The global pointer only borrows the database; the unique_ptr here still owns it. It is set
    // before the tables are made and the server runs.
    SetMetaserverDatabase(database.get());
    int status = 0;
    try {
        CreateLobbyTables(*database, idColumn);
        // Adding a user ends the program without serving. Login marks are cleared only on the way
        // to serving, so adding an account beside a running server leaves its marks alone.
        if (!options.addUser.IsEmpty()) {
            status = AddUser(*database, options.addUser);
        } else {
            ClearLobbyLoginMarks(*database);
            status = Serve(static_cast<unsigned short>(GetMetaserverSettings().GetPort()));
        }
    } catch (const CException& exception) {
        std::cerr << exception.GetText() << "\n";
        status = 1;
    }
    // Reached after a caught CException as well; the global must not outlast the database, which
    // is destroyed on return.
    SetMetaserverDatabase(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "Usage: morvane-lobbyd [--settings FILE] [--db sqlite:FILE|postgres:CONNINFO] [--port N] [--game-port N] "
                     "[--add-user NAME]\n";
        return 2;
    }
    // Installed before the start-up work: a signal that arrives early is remembered, and Serve
    // then leaves its loop at the first check.
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    // Outlives the start-up objects, whose release ends the log. Bad
    // settings and refused requests are for whoever runs the server.
    CCategoryLogOutput errors;
    CreateEngineStartupObjects();
    SetLogManager(new CLogRouter());
    RegisterLogOutput(LOG_ERROR, &errors);
    RegisterLogOutput(LOG_METASERVER, &errors);
    InitIDSystem(0, 1);
    // One prototype per lobby message type, registered before Run starts the server.
    for (int type : GetLobbyMessageTypes())
        RegisterCommandPrototype(CreateLobbyMessage(type));
    const int status = Run(options);
    ShutdownIDSystem();
    ReleaseStartupObjects();
    return status;
}
