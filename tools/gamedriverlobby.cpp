/*
 * Plays one networked game whose players meet through a lobby server, either hosting an announced
 * game or joining the first one listed. RunLobbyGame logs a CLobbyClient in, hands it to the host
 * or join routine and logs it out afterwards. Observers write the lobby's answers into one shared
 * CLobbyAnswers, and WaitFor polls that record while servicing the link. The running
 * CLobbyDriverGame services the same client from its hourly callback, so the lobby session and the
 * game session progress in turns. LogIn must come first, because later requests are signed with
 * the key it creates. Failures detected here are thrown as CException.
 */
#include "tools/gamedriverlobby.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/core/numberscan.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/gamemessages.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbyinterfaces.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/lobbysessionkey.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaservergame.h"
#include "morvanelib/net/netconnection.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessioninfoobserver.h"
#include "morvanelib/settings/metaserversettings.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/player.h"
#include "source/game/playercommands.h"
#include "source/game/savegamefile.h"

const char kLobbyDriverUsage[] =
    "  --lobby ADDRESS:PORT  meet the players through the lobby server there:\n"
    "               log in, then host an announced game (--announce) or join\n"
    "               the first game the lobby lists; --country is the country\n"
    "               played, --players the players the host waits for\n"
    "  --user NAME  the lobby account\n"
    "  --password-file FILE  the account's password, the file's first line\n"
    "  --announce   announce a game and host it\n"
    "  --lobby-game-port PORT  the port a lobby game is hosted on (1638)\n";

namespace
{

using CClock = std::chrono::steady_clock;

// Every wait for another machine ends.
constexpr std::chrono::seconds kLobbyWait{60};
// The lobby logs out a user silent for a minute.
constexpr std::chrono::seconds kKeepAlivePeriod{20};
// A host that has announced no game yet is asked again after this.
constexpr std::chrono::milliseconds kListRetry{250};
constexpr int kDisconnectWaitMilliseconds = 3000;
constexpr int kGameHostType = 3;
constexpr int kGameServiceWaitMilliseconds = 1;

// The line and file recorded are those of this helper, not of the caller, so the text alone has to
// tell which step failed.
[[noreturn]] void Fail(const std::string& text)
{
    throw CException(__LINE__, __FILE__, CString(text.c_str()));
}

// Accepts decimal 1 to 65535: "1638" gives 1638, while "0", "65536" and an empty text give
// nullopt. The scan goes into 32 bits so that a value just above the port range can still be seen
// and rejected.
std::optional<int> ParsePort(const std::string& text)
{
    std::uint32_t port = 0;
    if (text.empty() || !ScanInteger(text.c_str(), 10, port) || port == 0 || port > 65535)
        return std::nullopt;
    return static_cast<int>(port);
}

bool ReadLobbyAddress(const std::string& text, CLobbyDriverOptions& options)
{
    // Splits at the last colon, so "lobby:1638" gives the address "lobby" and port 1638. A text
    // that starts with its only colon has no address and is refused. The options are written only
    // after both parts have passed.
    const std::size_t colon = text.rfind(':');
    // The npos test has to come before substr: npos + 1 wraps to 0, so a bare "1638" without a
    // colon would otherwise be parsed whole as a port.
    const std::optional<int> port = colon == std::string::npos ? std::nullopt : ParsePort(text.substr(colon + 1));
    if (!port || colon == 0)
        return false;
    options.address = text.substr(0, colon);
    options.port = *port;
    return true;
}

// What the lobby server answered so far.
struct CLobbyAnswers
{
    // Empty means no answer yet; a refusal is stored as a value too, which lets LogIn tell silence
    // from rejection.
    std::optional<int> loginResult;
    std::unique_ptr<CMetaserverGame> announced;
    // Separates "no list yet" from "the list was empty": in the second case this is true and
    // firstListed is null. ListGames clears it before each request.
    bool listArrived = false;
    std::unique_ptr<CMetaserverGame> firstListed;
    // Needed beside joined, because a refused join also leaves joined null.
    bool joinAnswered = false;
    std::unique_ptr<CMetaserverGame> joined;
    bool launched = false;
    bool notConnected = false;
};

// The objects the answers look for, each under its id while the client lives.
class CLoginObserver : public TLoginInterface
{
public:
    // Unlike the other observers, which register under a fixed kID, this one takes a fresh id.
    // LogIn sends that id with its request as the handler reference.
    explicit CLoginObserver(CLobbyAnswers& answers) : m_answers(answers) { AssignNewID(); }
    void OnLoginResponse(int loginResult, unsigned int, int) override { m_answers.loginResult = loginResult; }

private:
    CLobbyAnswers& m_answers;
};

class CGameListObserver : public CGameHandlerInterface
{
public:
    explicit CGameListObserver(CLobbyAnswers& answers) : CGameHandlerInterface(kID), m_answers(answers) {}
    void OnGameList(const std::vector<CMetaserverGame*>& games) override
    {
        m_answers.listArrived = true;
        // Keeps a copy of its own, since JoinFirstGame reads the record after this callback has
        // returned. An empty list replaces an earlier entry with null.
        m_answers.firstListed = games.empty() ? nullptr : std::make_unique<CMetaserverGame>(*games.front());
    }

private:
    CLobbyAnswers& m_answers;
};

class CLaunchObserver : public CGameLaunchInterface
{
public:
    explicit CLaunchObserver(CLobbyAnswers& answers) : CGameLaunchInterface(kID), m_answers(answers) {}
    void OnAnnounceDone(const CMetaserverGame& game) override
    {
        m_answers.announced = std::make_unique<CMetaserverGame>(game);
    }
    void OnGameJoined(const CMetaserverGame* game) override
    {
        m_answers.joinAnswered = true;
        // A null game is the lobby's refusal; JoinFirstGame turns it into a failure.
        m_answers.joined = game != nullptr ? std::make_unique<CMetaserverGame>(*game) : nullptr;
    }

private:
    CLobbyAnswers& m_answers;
};

class CLaunchedObserver : public CLobbyInterface
{
public:
    explicit CLaunchedObserver(CLobbyAnswers& answers) : CLobbyInterface(kID), m_answers(answers) {}
    void OnGameLaunched() override { m_answers.launched = true; }

private:
    CLobbyAnswers& m_answers;
};

class CServerObserver : public CServerInterface
{
public:
    explicit CServerObserver(CLobbyAnswers& answers) : CServerInterface(kID), m_answers(answers) {}
    // Only sets a flag. The next CLobbyClient::Service throws, so the exception does not start
    // inside the callback.
    void OnNotConnected() override { m_answers.notConnected = true; }
    void OnMotd(const CString&) override {}

private:
    CLobbyAnswers& m_answers;
};

// Shared by the lobby link, which keeps the default version, and by both game sessions, which pass
// the version from the game options. JoinLobbyGame fails when its session reports a version
// mismatch.
CSessionParameters SessionParameters(const CString& name, int mode, const CString& address, int port,
                                     const CVersion& version = CVersion("gamedriver"))
{
    CSessionParameters parameters;
    parameters.name = name;
    parameters.address = address;
    parameters.mode = mode;
    parameters.port = port;
    parameters.peerLimit = 32;
    parameters.version = version;
    return parameters;
}

std::string ReadPassword(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::string password;
    // A missing file, an unreadable first line and an empty first line all end in the same
    // failure. getline removes only the newline; other trailing characters stay part of the
    // password.
    if (!file || !std::getline(file, password) || password.empty())
        Fail("no password in " + path.string());
    return password;
}

std::unique_ptr<CByteBuffer> ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Catches a file that could not be opened: that sets failbit without eofbit. The iterators
    // above work on the stream's buffer and set no state flags, so a successful read leaves the
    // stream good, and an empty file yields an empty buffer.
    if (!file.good() && !file.eof())
        Fail("could not read " + path.string());
    auto buffer = std::make_unique<CByteBuffer>();
    buffer->Append(bytes.data(), static_cast<int>(bytes.size()));
    return buffer;
}

// A logged-in user's link to the lobby server: its own session, the
// session key of its login, and the observers of the answers.
class CLobbyClient
{
public:
    // Connects at once and throws if the server can't be reached, so a constructed client has a
    // session but is not logged in yet. The options are kept by reference and must outlive the
    // client.
    explicit CLobbyClient(const CLobbyDriverOptions& options)
        : m_options(options), m_user(options.user.c_str()),
          m_session(SessionParameters(kLobbyClientSessionName, kSessionModeClient, options.address.c_str(),
                                      options.port)),
          m_login(m_answers), m_games(m_answers), m_launches(m_answers), m_launched(m_answers),
          m_server(m_answers)
    {
        m_session.GetConnection().SetServiceWait(0);
        if (!m_session.Connect(0))
            Fail("no lobby server at " + options.address + ":" + std::to_string(options.port));
    }

    void LogIn()
    {
        int cost = 0;
        std::optional<CLobbyCredentials::CChallenge> challenge;
        // The lambda stores the challenge as it tests for it: each round asks again, until the
        // optional holds a value. The cost filled in on the way goes into the credentials below.
        WaitFor("login challenge", [&] { return (challenge = GetLobbyLoginChallenge(m_session, cost)).has_value(); });
        const CLobbyCredentials credentials(GetMetaserverSettings().GetName(), m_user,
                                            ReadPassword(m_options.passwordFile).c_str(), cost);
        // Goes straight to the session instead of through Post, because the key that Post signs
        // with exists only after the login is accepted.
        m_session.PostCommand(new CMetaserverRequestLogin(m_user, credentials, *challenge,
                                                          CMetaserverHandlerRef::Of(m_login.GetID())));
        WaitFor("login answer", [&] { return m_answers.loginResult.has_value(); });
        if (*m_answers.loginResult != kLobbyLoginAccepted)
            Fail("the lobby refused " + m_options.user + " (" + std::to_string(*m_answers.loginResult) + ")");
        // The key comes from the same credentials and challenge as the accepted request. It must
        // be in place before m_loggedIn is set, since that flag lets Service send signed
        // keep-alives.
        m_key = CLobbySessionKey(m_user, credentials.MakeSessionKey(*challenge));
        m_loggedIn = true;
        m_lastRequest = CClock::now();
        std::cout << "Logged in to the lobby as " << m_options.user << "\n" << std::flush;
    }

    // The identity the server gave the game.
    int Announce()
    {
        CMetaserverGame game(1, 0, static_cast<unsigned short>(m_options.gamePort), "Driver game", m_user, true,
                             CString(), CMetaserverDateTime{});
        Post(std::make_unique<CMetaserverAnnounceGame>(&game, m_user, CString(), true));
        // Nothing clears announced afterwards, so this wait is meaningful for the first
        // announcement of a client only.
        WaitFor("announcedone", [&] { return m_answers.announced != nullptr; });
        std::cout << "Announced game " << m_answers.announced->identity << "\n" << std::flush;
        return m_answers.announced->identity;
    }

    // The first listed game, joined: its record holds the host's address.
    std::unique_ptr<CMetaserverGame> JoinFirstGame()
    {
        const auto end = CClock::now() + kLobbyWait;
        // The deadline is checked between lists, and each list has its own kLobbyWait, so the
        // whole search can last longer than one kLobbyWait.
        while (!ListGames()) {
            if (CClock::now() > end)
                Fail("no game in the lobby");
            const auto retry = CClock::now() + kListRetry;
            // Pauses by polling rather than sleeping, so the link is still serviced between two
            // list requests.
            WaitFor("a pause", [&] { return CClock::now() > retry; });
        }
        // Copied out of the record, because the name is still needed for the messages after the
        // join request has been answered.
        const CString creator = m_answers.firstListed->creator;
        Post(std::make_unique<CMetaserverJoinGame>(creator, m_user, true, CString(), CString()));
        WaitFor("join answer", [&] { return m_answers.joinAnswered; });
        if (!m_answers.joined)
            Fail("the lobby refused the game of " + std::string(creator.GetString()));
        std::cout << "Joined the game of " << creator << "\n" << std::flush;
        // Moves the record to the caller, which leaves joined null in the shared answers.
        return std::move(m_answers.joined);
    }

    void Launch(int identity, const std::filesystem::path& save)
    {
        // The whole save file travels inside the request, so it must be completely written before
        // this call; HostLobbyGame saves it just before.
        Post(std::make_unique<CMetaserverLaunch>(identity, ReadFileBytes(save), m_user, CString()));
        WaitFor("gamelaunched", [&] { return m_answers.launched; });
        std::cout << "Launched game " << identity << " from " << save.string() << "\n" << std::flush;
    }

    // The game's end; done once the server has answered a later request,
    // which it runs after this one.
    void Finish(int identity, const CString& winner, const CArray<CString>& drawers)
    {
        auto finish = std::make_unique<CMetaserverUpdateGameStatus>();
        finish->status = kGameStatusFinished;
        finish->identity = identity;
        finish->winner = winner;
        finish->drawers = drawers;
        Post(std::move(finish));
        ListGames();
    }

    void LogOut()
    {
        Post(std::make_unique<CMetaserverLogout>(m_user, CString()));
        m_session.Disconnect(kDisconnectWaitMilliseconds);
    }

    // The lobby's answers, and a keep-alive when the user has been quiet.
    void Service()
    {
        // Update comes first so that answers already received are seen before the checks below. A
        // keep-alive sent here also resets m_lastRequest, so the next one is due a full period
        // later.
        m_session.Update();
        if (m_answers.notConnected)
            Fail("the lobby no longer knows " + m_options.user);
        if (m_loggedIn && CClock::now() - m_lastRequest > kKeepAlivePeriod)
            Post(std::make_unique<CMetaserverKeepAlive>(m_user, CString()));
    }

    // Services until done holds, with step run each time; a failure after
    // kLobbyWait.
    template <class TDone>
    void WaitFor(const char* what, TDone done, const std::function<void()>& step = [] {})
    {
        // The limit applies to each call, not to a series of waits. done is tested before the
        // clock, so a condition that already holds returns without any servicing, and one met in
        // the last round still counts. done runs every round and must bear repetition; what
        // completes the message "no ...".
        const auto end = CClock::now() + kLobbyWait;
        while (!done()) {
            if (CClock::now() > end)
                Fail(std::string("no ") + what);
            step();
            Service();
        }
    }

private:
    // Whether the announced games list one.
    bool ListGames()
    {
        // Cleared before the request is posted; otherwise the answer to an earlier list would end
        // the wait at once.
        m_answers.listArrived = false;
        Post(std::make_unique<CMetaserverListRequest>(CMetaserverGameList::kAnnouncedGames + 1, m_user, CString()));
        WaitFor("game list", [&] { return m_answers.listArrived; });
        return m_answers.firstListed != nullptr;
    }

    // Signed with the next proof of the login.
    void Post(std::unique_ptr<CMetaserverCommand> request)
    {
        // Signing changes the request, so it has to happen before the release, which gives the
        // command up to the session. The time is noted for every signed request, so ordinary
        // traffic postpones the keep-alive.
        m_key.Sign(*request);
        m_session.PostCommand(request.release());
        m_lastRequest = CClock::now();
    }

    const CLobbyDriverOptions& m_options;
    const CString m_user;
    CSession m_session;
    // Declared before the observers that hold references to it, so it is destroyed after them.
    CLobbyAnswers m_answers;
    CLoginObserver m_login;
    CGameListObserver m_games;
    CLaunchObserver m_launches;
    CLaunchedObserver m_launched;
    CServerObserver m_server;
    CLobbySessionKey m_key;
    bool m_loggedIn = false;
    CClock::time_point m_lastRequest;
};

// A networked game that keeps its lobby link alive while it runs.
class CLobbyDriverGame : public CHeadlessGame, private CSessionInfoObserver
{
public:
    CLobbyDriverGame(const CSessionParameters& session, CLobbyClient& lobby) : CHeadlessGame(session), m_lobby(lobby)
    {
        // Registered for as long as the object lives; the destructor undoes it, so the session
        // never keeps a pointer to a destroyed observer.
        GetGameSession().AddObserver(this);
        GetGameSession().GetConnection().SetServiceWait(kGameServiceWaitMilliseconds);
    }
    ~CLobbyDriverGame() override { GetGameSession().RemoveObserver(this); }

    bool OnHour() override
    {
        // Keeps the lobby link serviced during play, when no WaitFor is running. It throws if the
        // lobby has dropped the user, which ends the game run as well.
        m_lobby.Service();
        return true;
    }
    bool OnMonth() override
    {
        std::cout << GetState().GetDate().ToString().GetString() << "\n" << std::flush;
        return CHeadlessGame::OnMonth();
    }

    template <class TDone>
    void WaitFor(const char* what, TDone done)
    {
        // Each round updates the game session as the step and then services the lobby, so both
        // links advance during the wait. CheckHost throws instead of returning false, so a lost
        // host ends the wait at once rather than at the time limit.
        m_lobby.WaitFor(what, [&] { return CheckHost() && done(); }, [this] { GetGameSession().Update(); });
    }

    // Frames until the date, as long as the host is there.
    void RunTo(const CKovDate& date)
    {
        while (CheckHost() && GetState().GetDate() < date)
            RunFrame();
    }

    // This machine's player, named for the lobby user, leads the country.
    void TakeCountry(const CString& user, const std::string& country)
    {
        CSession& session = GetGameSession();
        const int machineId = session.GetMachineId();
        const CCountryTag tag = LookupCountryTag(country.c_str());
        // Checked before anything is posted, so an unknown country leaves the session without a
        // half-made player.
        if (tag.IsNull() || tag.GetCountry() == nullptr)
            Fail("no country " + country);
        // The player is posted before the command that gives its machine the country. Both are
        // only posted here; the host learns of their effect by polling HaveAllPlayersCountries.
        session.PostCommand(new CAddPlayer(user, machineId, true));
        session.PostCommand(new CSetCountryControllerCommand(tag, CCountryTag(), machineId));
    }

private:
    // Returns true or throws, which lets it stand in loop and wait conditions.
    bool CheckHost() const
    {
        if (m_hostLost)
            Fail("the host was lost on " + std::string(GetState().GetDate().ToString().GetString()));
        return true;
    }
    void OnSessionEvent(int event) override
    {
        // Records the loss only; the failure is raised by the next CheckHost, outside the
        // session's notification.
        if (event == kSessionEventConnectionEnded)
            m_hostLost = true;
    }

    CLobbyClient& m_lobby;
    bool m_hostLost = false;
};

CKovDate EndDate(const CLobbyDriverGame& game, int days)
{
    CKovDate end = game.GetState().GetDate();
    end.AddDays(days);
    // Refuses an end that falls before the current date. Zero days pass, and RunTo then runs no
    // frame.
    if (end < game.GetState().GetDate())
        Fail("no date lies " + std::to_string(days) + " days ahead");
    return end;
}

void SaveGame(CLobbyDriverGame& game, const std::filesystem::path& path)
{
    WriteSaveGame(game.GetState(), path.c_str());
    std::cout << "Saved the game of " << game.GetState().GetDate().ToString().GetString() << " to " << path.string()
              << "\n" << std::flush;
}

// Every player is in and leads a country.
bool HaveAllPlayersCountries(CLobbyDriverGame& game, int players)
{
    CSession& session = game.GetGameSession();
    // The host is a machine of its own session, hence the extra one: for two awaited players the
    // list must hold exactly three. The host's own player needs a country too, since the loop
    // covers every machine.
    if (session.GetMachines().GetSize() != players + 1)
        return false;
    for (auto* node = session.GetMachines().GetHead(); node != nullptr; node = node->next) {
        if (game.GetState().FindPlayer(node->value).tag.IsNull())
            return false;
    }
    return true;
}

// The player whose country holds the most provinces wins; players that
// share the most draw.
struct COutcome
{
    CString winner;
    CArray<CString> drawers;
};

COutcome FindOutcome(const CLobbyDriverGame& game)
{
    // Starts below zero so that a country with no provinces can still lead. With counts of 5, 7, 7
    // and 3, the first 7 clears the 5, the second joins it and the 3 is passed over, so two names
    // remain and draw.
    int most = -1;
    std::vector<CString> leaders;
    for (auto* node = game.GetState().GetPlayers().GetHead(); node != nullptr; node = node->next) {
        const CPlayer& player = node->value;
        const CCountry* country = player.tag.IsNull() ? nullptr : player.tag.GetCountry();
        if (country == nullptr)
            continue;
        const int provinces = country->GetNumberOfControlledProvinces();
        std::cout << player.name << " holds " << provinces << " provinces\n";
        if (provinces > most)
            leaders.clear();
        if (provinces >= most) {
            most = provinces;
            leaders.push_back(player.name);
        }
    }
    COutcome outcome;
    // Just one of the two results is filled: a single leader becomes the winner, several become
    // drawers. Without any player leading a country, both stay empty.
    if (leaders.size() == 1)
        outcome.winner = leaders.front();
    else
        for (const CString& name : leaders)
            outcome.drawers.Add(name);
    std::cout << "Winner: " << (outcome.winner.IsEmpty() ? CString("none, a draw") : outcome.winner) << "\n"
              << std::flush;
    return outcome;
}

std::filesystem::path LaunchSavePath(const std::filesystem::path& save)
{
    // Turns "out/game.brel" into "out/game-launch.brel". The separate name keeps the launch save
    // from being overwritten by the final save in the same directory.
    return save.parent_path() / (save.stem().string() + "-launch.brel");
}

void HostLobbyGame(CLobbyClient& lobby, const CLobbyDriverOptions& options, const CLobbyGameOptions& played)
{
    const int identity = lobby.Announce();
    const CSessionParameters parameters =
        SessionParameters("SESSION", kSessionModeServer, "localhost", options.gamePort, played.version);
    CLobbyDriverGame game(parameters, lobby);
    CSession& session = game.GetGameSession();
    if (!session.Connect(0))
        Fail("could not host on port " + std::to_string(options.gamePort));
    std::cout << "Hosting on port " << session.GetPort() << "\n" << std::flush;
    game.StartNewGame();
    if (!played.country.empty())
        game.TakeCountry(options.user.c_str(), played.country);
    game.WaitFor("players with countries", [&] { return HaveAllPlayersCountries(game, played.players); });
    // Runs once all countries are taken, and before the end date is worked out, so the days count
    // from the date the set-up game shows.
    game.SetUp(played.seed);
    const CKovDate end = EndDate(game, played.days);
    const std::filesystem::path launchSave = LaunchSavePath(played.save);
    SaveGame(game, launchSave);
    lobby.Launch(identity, launchSave);
    if (!game.RunUntil(end))
        Fail("the game was paused on " + std::string(game.GetState().GetDate().ToString().GetString()));
    SaveGame(game, played.save);
    const COutcome outcome = FindOutcome(game);
    lobby.Finish(identity, outcome.winner, outcome.drawers);
    // One machine left means only the host remains. Waiting for this before disconnecting lets the
    // joined machines finish and leave by themselves, within kLobbyWait.
    game.WaitFor("players leaving", [&] { return session.GetMachines().GetSize() == 1; });
    session.Disconnect(kDisconnectWaitMilliseconds);
}

std::string AddressText(unsigned int address)
{
    in_addr host{};
    // The value is stored unchanged, so it must already be in network byte order, as inet_ntop
    // expects: the first byte in memory becomes the first number of the text.
    host.s_addr = address;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &host, text, sizeof text);
    return text;
}

void JoinLobbyGame(CLobbyClient& lobby, const CLobbyDriverOptions& options, const CLobbyGameOptions& played)
{
    // Only the address comes from the joined record. The port below is this machine's own option,
    // so host and joiner must be given the same game port.
    const std::string host = AddressText(lobby.JoinFirstGame()->address);
    const CSessionParameters parameters =
        SessionParameters("SESSION", kSessionModeClient, host.c_str(), options.gamePort, played.version);
    CLobbyDriverGame game(parameters, lobby);
    CSession& session = game.GetGameSession();
    game.StartNewGame();
    const int type = session.QueryRemoteType();
    // Tested before the type, so that a version mismatch gets its own message instead of being
    // reported as a missing host.
    if (session.GetState() == kSessionVersionMismatch)
        Fail("the host runs another version");
    if (type != kGameHostType)
        Fail("no game host at " + host + ":" + std::to_string(options.gamePort));
    if (!session.Connect(0) || session.GetState() != kSessionSynchronising)
        Fail("could not join the game");
    session.SynchronizeWithServer();
    if (!played.country.empty())
        game.TakeCountry(options.user.c_str(), played.country);
    std::cout << "Joined as machine " << session.GetMachineId() << "\n" << std::flush;
    // The end is computed after synchronising, so the days count from the date received from the
    // host. Disconnecting afterwards is what the host's "players leaving" wait looks for.
    game.RunTo(EndDate(game, played.days));
    SaveGame(game, played.save);
    session.Disconnect(kDisconnectWaitMilliseconds);
}

} // namespace

bool CLobbyDriverOptions::IsComplete() const
{
    // Without a lobby, any other lobby option makes the set incomplete, for example a user name
    // alone. A game port given explicitly but equal to the default can't be told from one left
    // out.
    const bool anyOther = !user.empty() || !passwordFile.empty() || announce || gamePort != kDefaultGamePort;
    return IsSet() ? !user.empty() && !passwordFile.empty() : !anyOther;
}

// Has three results: nullopt for an argument that is not a lobby option, with index untouched;
// false for a missing or invalid value; true when the option was taken. index ends on the last
// argument used, so the caller still has to step past it.
std::optional<bool> ReadLobbyOption(int argc, char** argv, int& index, CLobbyDriverOptions& options)
{
    const std::string argument = argv[index];
    if (argument == "--announce") {
        options.announce = true;
        return true;
    }
    if (argument != "--lobby" && argument != "--user" && argument != "--password-file" &&
        argument != "--lobby-game-port")
        return std::nullopt;
    if (index + 1 >= argc)
        return false;
    const std::string value = argv[++index];
    if (argument == "--lobby")
        return ReadLobbyAddress(value, options);
    if (argument == "--lobby-game-port") {
        const std::optional<int> port = ParsePort(value);
        options.gamePort = port.value_or(0);
        return port.has_value();
    }
    if (argument == "--user")
        options.user = value;
    else
        options.passwordFile = value;
    return !value.empty();
}

void RunLobbyGame(const CLobbyDriverOptions& lobby, const CLobbyGameOptions& game)
{
    // Created before the game and destroyed after it, because CLobbyDriverGame keeps a reference
    // to the client. LogOut is reached only when the game routine returns normally; an exception
    // goes straight on to the caller.
    CLobbyClient client(lobby);
    client.LogIn();
    if (lobby.announce)
        HostLobbyGame(client, lobby, game);
    else
        JoinLobbyGame(client, lobby, game);
    client.LogOut();
}
