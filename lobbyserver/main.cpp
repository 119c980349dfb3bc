// morvane-lobbyd: the lobby server.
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
#include "morvanelib/net/command.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/id.h"

namespace {

constexpr int kDefaultPort = 1638;
constexpr int kPasswordCost = 12;

volatile std::sig_atomic_t g_stop = 0;

void Stop(int)
{
    g_stop = 1;
}

struct COptions
{
    CString database = "sqlite:lobby.db";
    int port = kDefaultPort;
    CString addUser;
};

bool ParseOptions(int argc, char** argv, COptions& options)
{
    for (int index = 1; index < argc; ++index) {
        const std::string option = argv[index];
        if (index + 1 >= argc)
            return false;
        const char* value = argv[++index];
        if (option == "--db") {
            options.database = value;
        } else if (option == "--port" || option == "--game-port") {
            std::uint32_t port = 0;
            if (!ScanInteger(value, 10, port) || port == 0 || port > 65535)
                return false;
            if (option == "--port")
                options.port = static_cast<int>(port);
            else
                GetMetaserverSettings().SetGamePort(static_cast<unsigned short>(port));
        } else if (option == "--add-user") {
            options.addUser = value;
        } else {
            return false;
        }
    }
    return true;
}

int AddUser(CMetaserverDatabase& database, const CString& name)
{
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
    while (g_stop == 0)
        server.Step();
    return 0;
}

int Run(const COptions& options)
{
    if (!IsLobbyGameNameValid(GetMetaserverSettings().GetGame())) {
        std::cerr << "The game name may hold only a-z, 0-9 and _\n";
        return 1;
    }
    ELobbyIdColumn idColumn = ELobbyIdColumn::IntegerPrimaryKey;
    CString error;
    std::unique_ptr<CMetaserverDatabase> database = OpenLobbyDatabase(options.database, idColumn, error);
    if (!database) {
        std::cerr << error << "\n";
        return 1;
    }
    SetMetaserverDatabase(database.get());
    int status = 0;
    try {
        CreateLobbyTables(*database, idColumn);
        if (!options.addUser.IsEmpty()) {
            status = AddUser(*database, options.addUser);
        } else {
            ClearLobbyLoginMarks(*database);
            status = Serve(static_cast<unsigned short>(options.port));
        }
    } catch (const CException& exception) {
        std::cerr << exception.GetText() << "\n";
        status = 1;
    }
    SetMetaserverDatabase(nullptr);
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "Usage: morvane-lobbyd [--db sqlite:FILE|postgres:CONNINFO] [--port N] [--game-port N] "
                     "[--add-user NAME]\n";
        return 2;
    }
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    CreateEngineStartupObjects();
    InitIDSystem(0, 1);
    for (int type : GetLobbyMessageTypes())
        RegisterCommandPrototype(CreateLobbyMessage(type));
    const int status = Run(options);
    ShutdownIDSystem();
    ReleaseStartupObjects();
    return status;
}
