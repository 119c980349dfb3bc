#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lobbyserver/lobbyschema.h"
#include "lobbyserver/lobbyserver.h"
#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/lobbycredentials.h"
#include "morvanelib/lobby/lobbylogin.h"
#include "morvanelib/lobby/lobbymessagetable.h"
#include "morvanelib/lobby/loginmessages.h"
#include "morvanelib/lobby/metaserverapplication.h"
#include "morvanelib/lobby/metaserverchannel.h"
#include "morvanelib/lobby/metaserverdatabase.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/settings/metaserversettings.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "tests/lobbyserver/postgresserver.h"
#include "tests/morvanelib/net/networkpeers.h"

// The lobby server under a thousand users at once: the server runs in a
// process of its own, so that its memory can be read, and the users each
// have an ENet host of their own on 127.0.0.1, as the server tells its
// clients apart by address and port. The users' hosts are serviced by
// four threads, a share each, so that a delivery waits less for the
// benchmark's own pass to reach its user.

namespace
{

using CClock = std::chrono::steady_clock;

constexpr int kUsers = 1000;
constexpr int kClientThreads = 4;
constexpr char kPassword[] = "pw";
constexpr char kChannel[] = "GENERAL";
constexpr int kChatLinesPerSecond = 100;
constexpr int kChatSeconds = 5;
constexpr char kChatMarker[] = "#load#";
// The server logs out a user silent for a minute.
constexpr std::chrono::seconds kKeepAlivePeriod{20};
// Every phase ends.
constexpr std::chrono::seconds kPhaseLimit{60};
// How long the drained join notices are watched for copies.
constexpr std::chrono::milliseconds kLateNoticeWait{500};
// A full pass over the users' hosts at least this often, for what ENet does
// on its own clock: connections, pings, resends.
constexpr std::chrono::milliseconds kFullPassPeriod{100};

CString UserName(int user)
{
    return "u" + CString::FromInt(user);
}

// The database the server is handed: "sqlite:FILE" or "postgres:CONNINFO",
// its tables made afresh and the users added at the least password cost.
std::string PrepareDatabase(bool postgres, std::string& sqlitePath)
{
    std::string spec;
    if (postgres) {
        spec = "postgres:" + GetSharedPostgresServer().GetConnectionInfo();
    } else {
        char pattern[] = "/tmp/morvane-lobbyload-XXXXXX";
        close(mkstemp(pattern));
        sqlitePath = pattern;
        spec = "sqlite:" + sqlitePath;
    }
    ELobbyIdColumn idColumn = ELobbyIdColumn::IntegerPrimaryKey;
    CString error;
    std::unique_ptr<CMetaserverDatabase> database = OpenLobbyDatabase(spec.c_str(), idColumn, error);
    if (!database)
        throw std::runtime_error(error.GetString());
    if (postgres)
        DropLobbyTables(*database);
    CreateLobbyTables(*database, idColumn);
    database->Execute(CLobbyStatement("BEGIN"));
    for (int user = 0; user < kUsers; ++user)
        AddLobbyUser(*database, UserName(user), kPassword, CLobbyCredentials::kMinCost);
    database->Execute(CLobbyStatement("COMMIT"));
    return spec;
}

volatile sig_atomic_t g_serverStop = 0;

void StopServer(int)
{
    g_serverStop = 1;
}

// The child's life: a lobby server with GENERAL on a free port, which it
// writes to the pipe, until SIGTERM.
[[noreturn]] void ServeInChild(const std::string& spec, int pipe)
{
    signal(SIGTERM, StopServer);
    ELobbyIdColumn idColumn = ELobbyIdColumn::IntegerPrimaryKey;
    CString error;
    std::unique_ptr<CMetaserverDatabase> database = OpenLobbyDatabase(spec.c_str(), idColumn, error);
    if (!database)
        _exit(1);
    SetMetaserverDatabase(database.get());
    {
        CLobbyServer server(0, CLobbyCredentials::kMinCost);
        server.GetApplication().AddChannel(std::make_unique<CMetaserverChannel>(kChannel, 1, false));
        server.SetServiceWait(1);
        const unsigned short port = server.IsListening() ? server.GetPort() : 0;
        if (write(pipe, &port, sizeof port) != sizeof port)
            _exit(1);
        close(pipe);
        while (g_serverStop == 0)
            server.Step();
    }
    // Closed, so that the file's journal is folded in and the server's
    // connection ends as a client's should.
    SetMetaserverDatabase(nullptr);
    database.reset();
    _exit(0);
}

// The lobby server process.
class CServerProcess
{
public:
    explicit CServerProcess(const std::string& spec)
    {
        int ends[2];
        if (pipe(ends) != 0)
            throw std::runtime_error("no pipe");
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            ServeInChild(spec, ends[1]);
        }
        close(ends[1]);
        if (read(ends[0], &m_port, sizeof m_port) != sizeof m_port || m_port == 0)
            m_port = 0;
        close(ends[0]);
    }
    ~CServerProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

    unsigned short GetPort() const { return m_port; }
    // The resident memory, in KB.
    long GetResidentKb() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        }
        return 0;
    }
    // The bytes waiting in the server's socket, unread; -1 when unknown.
    long GetReceiveQueueBytes() const
    {
        char local[16];
        std::snprintf(local, sizeof local, ":%04X ", m_port);
        std::ifstream sockets("/proc/net/udp");
        std::string line;
        while (std::getline(sockets, line)) {
            const std::size_t at = line.find(local);
            if (at == std::string::npos || at > 16)
                continue;
            // After the remote address and the state: "tx_queue:rx_queue".
            std::istringstream fields(line.substr(at + sizeof local - 1));
            std::string remote, state, queues;
            fields >> remote >> state >> queues;
            const std::size_t colon = queues.find(':');
            return colon == std::string::npos ? -1 : std::stol(queues.substr(colon + 1), nullptr, 16);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    unsigned short m_port = 0;
};

// The users' sockets, watched at once.
class CReadySockets
{
public:
    CReadySockets() : m_epoll(epoll_create1(0)) {}
    ~CReadySockets() { close(m_epoll); }
    CReadySockets(const CReadySockets&) = delete;
    CReadySockets& operator=(const CReadySockets&) = delete;

    void Watch(ENetSocket socket, std::uint32_t index)
    {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u32 = index;
        epoll_ctl(m_epoll, EPOLL_CTL_ADD, socket, &event);
    }
    // The indexes of the sockets with datagrams waiting, after up to a
    // millisecond's wait for the first.
    std::vector<std::uint32_t> Wait()
    {
        std::array<epoll_event, 256> events;
        const int count = epoll_wait(m_epoll, events.data(), static_cast<int>(events.size()), 1);
        std::vector<std::uint32_t> ready;
        for (int event = 0; event < count; ++event)
            ready.push_back(events[event].data.u32);
        return ready;
    }

private:
    int m_epoll;
};

// One user's client: its ENet host, its login proofs and what it has heard.
// One user's client: its ENet host, its login proofs and what it has heard.
struct CLoadClient
{
    explicit CLoadClient(int index)
        : name(UserName(index)),
          credentials(GetMetaserverSettings().GetName(), name, kPassword, CLobbyCredentials::kMinCost)
    {
    }

    template <class TRequest>
    void Send(TRequest& request)
    {
        request.SetVerifiedUser(name);
        request.SetVerifiedPassword(credentials.NextRequestProof(TRequest::kType));
        peer.SendCommand(request);
    }

    CString name;
    CLobbyCredentials credentials;
    CRawPeer peer{true};
    // The latest challenge, and the one the login answered; the server
    // sends a new one once a login has used its challenge.
    CLobbyCredentials::CChallenge challenge{};
    CLobbyCredentials::CChallenge loginChallenge{};
    bool challenged = false;
    int loginResult = -1;
    unsigned int userId = 0;
    bool inChannel = false;
};

// The chat's lines, each from the users in turn: when each is due, and when
// it was sent, written by the thread of its sender and read by the threads
// of its members.
class CChatSchedule
{
public:
    static constexpr int kLines = kChatLinesPerSecond * kChatSeconds;

    CChatSchedule() : m_sentAt(kLines) {}

    static int GetSender(int line) { return line % kUsers; }
    void Begin() { m_start = CClock::now(); }
    CClock::time_point GetDue(int line) const
    {
        return m_start + std::chrono::microseconds(1000000 / kChatLinesPerSecond) * line;
    }
    void MarkSent(int line) { m_sentAt[line] = CClock::now().time_since_epoch().count(); }
    // Milliseconds since the line was sent.
    double GetLatencyMs(int line) const
    {
        const CClock::duration since = CClock::now().time_since_epoch() - CClock::duration(m_sentAt[line].load());
        return std::chrono::duration<double, std::milli>(since).count();
    }

private:
    CClock::time_point m_start;
    std::vector<std::atomic<CClock::rep>> m_sentAt;
};

// A share of the users, serviced by a thread of its own while a phase runs:
// only that thread touches their hosts then, and the benchmark's thread
// sends what a phase begins with before it starts. Between full passes over
// the group's hosts only those whose sockets hold datagrams are serviced,
// so that what is measured is the server's delay, not the time of a pass.
class CClientGroup
{
public:
    void Add(CLoadClient& client)
    {
        m_ready.Watch(client.peer.GetSocket(), static_cast<std::uint32_t>(m_clients.size()));
        m_clients.push_back(&client);
    }

    // The group's users send the lines given when they are due, and its
    // members count each line they hear.
    void BeginChat(CChatSchedule& schedule, std::vector<std::pair<int, CLoadClient*>> ownLines)
    {
        m_chat = &schedule;
        m_ownLines = std::move(ownLines);
        m_firstLatencies.assign(CChatSchedule::kLines, -1);
    }
    void EndChat() { m_chat = nullptr; }

    void Serve(const std::atomic<bool>& stop)
    {
        while (!stop) {
            SendDueLines();
            ServiceAll();
            KeepAlive();
        }
    }

    // What the phases wait for.
    std::atomic<int> connected{0};
    std::atomic<int> challenged{0};
    std::atomic<int> answered{0};
    std::atomic<int> accepted{0};
    std::atomic<int> inChannel{0};
    std::atomic<long> packets{0};
    std::atomic<long> deliveries{0};

    const std::vector<double>& GetLatencies() const { return m_latencies; }
    const std::vector<double>& GetFirstLatencies() const { return m_firstLatencies; }
    double GetChatPassSeconds() const { return m_chatPassSeconds; }
    long GetChatPasses() const { return m_chatPasses; }

private:
    void SendDueLines()
    {
        const auto now = CClock::now();
        for (; m_chat != nullptr && m_nextOwnLine < m_ownLines.size() &&
               now >= m_chat->GetDue(m_ownLines[m_nextOwnLine].first);
             ++m_nextOwnLine) {
            const auto [line, sender] = m_ownLines[m_nextOwnLine];
            char text[32];
            std::snprintf(text, sizeof text, "%s%06d#", kChatMarker, line);
            CMetaserverChatMessage message(text, sender->userId, sender->name, CString());
            m_chat->MarkSent(line);
            sender->Send(message);
        }
    }

    // Logged-in users speak up as a client does, lest the server log them
    // out as idle.
    void KeepAlive()
    {
        if (CClock::now() - m_lastKeepAlive < kKeepAlivePeriod)
            return;
        m_lastKeepAlive = CClock::now();
        for (CLoadClient* client : m_clients) {
            if (client->loginResult != kLobbyLoginAccepted)
                continue;
            CMetaserverKeepAlive keepAlive;
            client->Send(keepAlive);
        }
    }

    // A delivery is seen when the pass reaches its client: the time of a
    // pass is part of every latency measured.
    void ServiceAll()
    {
        const auto start = CClock::now();
        if (start - m_lastFullPass >= kFullPassPeriod) {
            m_lastFullPass = start;
            for (CLoadClient* client : m_clients)
                Service(*client);
        } else {
            for (std::uint32_t index : m_ready.Wait())
                Service(*m_clients[index]);
        }
        if (m_chat != nullptr) {
            m_chatPassSeconds += std::chrono::duration<double>(CClock::now() - start).count();
            ++m_chatPasses;
        }
    }

    void Service(CLoadClient& client)
    {
        const bool wasConnected = client.peer.connected;
        client.peer.Service(0);
        if (!wasConnected && client.peer.connected)
            ++connected;
        for (const CPeerPacket& packet : client.peer.Take())
            Handle(client, packet);
    }

    void Handle(CLoadClient& client, const CPeerPacket& packet)
    {
        ++packets;
        if (packet.channel == CNetConnection::kControlChannel) {
            ReadChallenge(client, packet);
            return;
        }
        const auto* data = reinterpret_cast<const char*>(packet.bytes.GetData());
        const std::size_t size = static_cast<std::size_t>(packet.bytes.GetSize());
        if (m_chat != nullptr) {
            ReadChatLine(data, size);
            return;
        }
        // A member hears of every later join; only the answers before its
        // own user list are read.
        if (client.inChannel)
            return;
        std::unique_ptr<CCommand> message = ReadCommandPacket(packet.bytes.GetData(), packet.bytes.GetSize(), "load");
        if (auto* answer = dynamic_cast<CMetaserverLoginResponse*>(message.get())) {
            client.loginResult = answer->loginResult;
            client.userId = answer->user;
            if (client.loginResult == kLobbyLoginAccepted) {
                client.credentials.BeginSession(client.loginChallenge);
                ++accepted;
            }
            ++answered;
        } else if (dynamic_cast<CMetaserverChannelUserList*>(message.get()) != nullptr) {
            client.inChannel = true;
            ++inChannel;
        }
    }

    void ReadChallenge(CLoadClient& client, const CPeerPacket& packet)
    {
        ControlRecord record;
        CByteBuffer payload;
        CLoginChallenge sent;
        if (DecodeControlRecord(packet.bytes.GetData(), packet.bytes.GetSize(), record, payload) &&
            record.type == EControlType::LoginChallenge && DecodeLoginChallenge(payload, sent)) {
            std::copy(std::begin(sent.nonce), std::end(sent.nonce), client.challenge.begin());
            if (!client.challenged)
                ++challenged;
            client.challenged = true;
        }
    }

    // The line's number follows the marker in the written message.
    void ReadChatLine(const char* data, std::size_t size)
    {
        const void* found = memmem(data, size, kChatMarker, sizeof kChatMarker - 1);
        if (found == nullptr)
            return;
        const char* digits = static_cast<const char*>(found) + sizeof kChatMarker - 1;
        const int line = std::atoi(std::string(digits, std::min<std::size_t>(6, data + size - digits)).c_str());
        if (line < 0 || line >= CChatSchedule::kLines)
            return;
        const double latency = m_chat->GetLatencyMs(line);
        m_latencies.push_back(latency);
        ++deliveries;
        if (m_firstLatencies[line] < 0)
            m_firstLatencies[line] = latency;
    }

    std::vector<CLoadClient*> m_clients;
    CReadySockets m_ready;
    CClock::time_point m_lastFullPass{};
    CClock::time_point m_lastKeepAlive = CClock::now();
    CChatSchedule* m_chat = nullptr;
    std::vector<std::pair<int, CLoadClient*>> m_ownLines;
    std::size_t m_nextOwnLine = 0;
    std::vector<double> m_latencies;
    std::vector<double> m_firstLatencies;
    double m_chatPassSeconds = 0;
    long m_chatPasses = 0;
};

// The users, spread over the client threads; each phase sends what it
// begins with, then runs the threads until what it waits for has come.
class CLoadRun
{
public:
    explicit CLoadRun(unsigned short port) : m_port(port), m_groups(kClientThreads)
    {
        for (int index = 0; index < kUsers; ++index) {
            m_clients.push_back(std::make_unique<CLoadClient>(index));
            m_groups[index % kClientThreads].Add(*m_clients.back());
        }
    }

    // Connected and challenged; false when the phase ran out of time.
    bool Admit()
    {
        for (auto& client : m_clients)
            client->peer.ConnectTo(m_port);
        if (!RunUntil([&] { return Sum(&CClientGroup::connected) == kUsers; }))
            return false;
        for (auto& client : m_clients)
            client->peer.SendRecord(EControlType::ConnectionRequest);
        return RunUntil([&] { return Sum(&CClientGroup::challenged) == kUsers; });
    }

    // Every login sent at once; the seconds until the last was answered,
    // -1 when not all were accepted in time.
    double LogIn(int& accepted)
    {
        const auto start = CClock::now();
        for (auto& client : m_clients) {
            CMetaserverRequestLogin login(client->name, client->credentials, client->challenge, {});
            client->loginChallenge = client->challenge;
            client->peer.SendCommand(login);
        }
        RunUntil([&] { return Sum(&CClientGroup::answered) == kUsers; });
        accepted = static_cast<int>(Sum(&CClientGroup::accepted));
        return accepted == kUsers ? Seconds(start) : -1;
    }

    // Every user asks for GENERAL at once; the seconds until each has the
    // channel's user list.
    double JoinChannel()
    {
        m_joinPackets = Sum(&CClientGroup::packets);
        const auto start = CClock::now();
        for (auto& client : m_clients) {
            CMetaserverJoinChannel join(kChannel, client->userId, CString(), client->name, CString(),
                                        CMetaserverHandlerRef{});
            client->Send(join);
        }
        if (!RunUntil([&] { return Sum(&CClientGroup::inChannel) == kUsers; }))
            return -1;
        return Seconds(start);
    }

    // The seconds until every notice of the joins has come: a member hears
    // of its own join and of every later one, after its list.
    double Drain()
    {
        const long expected = m_joinPackets + static_cast<long>(kUsers) * (kUsers + 1) / 2 + kUsers;
        const auto start = CClock::now();
        if (!RunUntil([&] { return Sum(&CClientGroup::packets) >= expected; }))
            return -1;
        const double seconds = Seconds(start);
        // A notice written twice would arrive behind the expected ones.
        RunUntil([] { return false; }, kLateNoticeWait);
        m_noticesBeyondOnce = Sum(&CClientGroup::packets) - expected;
        return seconds;
    }

    long GetNoticesBeyondOnce() const { return m_noticesBeyondOnce; }

    // Chat lines from the users in turn at the given rate; the latencies of
    // every delivery to every member, in milliseconds.
    std::vector<double> Chat()
    {
        std::vector<std::vector<std::pair<int, CLoadClient*>>> ownLines(kClientThreads);
        for (int line = 0; line < CChatSchedule::kLines; ++line) {
            const int sender = CChatSchedule::GetSender(line);
            ownLines[sender % kClientThreads].emplace_back(line, m_clients[sender].get());
        }
        for (int group = 0; group < kClientThreads; ++group)
            m_groups[group].BeginChat(m_chat, std::move(ownLines[group]));
        m_chat.Begin();
        const long expected = static_cast<long>(CChatSchedule::kLines) * kUsers;
        RunUntil([&] { return Sum(&CClientGroup::deliveries) >= expected; });
        std::vector<double> latencies;
        for (CClientGroup& group : m_groups) {
            group.EndChat();
            latencies.insert(latencies.end(), group.GetLatencies().begin(), group.GetLatencies().end());
        }
        return latencies;
    }

    // Of each line, its first delivery: the server's delay before it sends.
    std::vector<double> GetFirstLatencies() const
    {
        std::vector<double> first(CChatSchedule::kLines, -1);
        for (const CClientGroup& group : m_groups) {
            for (int line = 0; line < CChatSchedule::kLines; ++line) {
                const double latency = group.GetFirstLatencies()[line];
                if (latency >= 0 && (first[line] < 0 || latency < first[line]))
                    first[line] = latency;
            }
        }
        return first;
    }
    double GetMeanChatPassMs() const
    {
        double seconds = 0;
        long passes = 0;
        for (const CClientGroup& group : m_groups) {
            seconds += group.GetChatPassSeconds();
            passes += group.GetChatPasses();
        }
        return passes == 0 ? -1 : 1000 * seconds / passes;
    }

private:
    static double Seconds(CClock::time_point start)
    {
        return std::chrono::duration<double>(CClock::now() - start).count();
    }

    template <class TCount>
    long Sum(std::atomic<TCount> CClientGroup::*count) const
    {
        long sum = 0;
        for (const CClientGroup& group : m_groups)
            sum += (group.*count).load();
        return sum;
    }

    // Runs the client threads until done holds; false when the phase ran
    // out of time.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPhaseLimit)
    {
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (CClientGroup& group : m_groups)
            threads.emplace_back([&group, &stop] { group.Serve(stop); });
        const auto end = CClock::now() + limit;
        bool reached = false;
        while (!(reached = done()) && CClock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        stop = true;
        for (std::thread& thread : threads)
            thread.join();
        return reached;
    }

    unsigned short m_port;
    std::vector<std::unique_ptr<CLoadClient>> m_clients;
    std::vector<CClientGroup> m_groups;
    CChatSchedule m_chat;
    long m_joinPackets = 0;
    long m_noticesBeyondOnce = 0;
};

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
}

// The run ends unmeasured, said where CI's log shows it too: the smoke run
// keeps only what goes to the error stream.
void Stop(benchmark::State& state, const std::string& why)
{
    std::fprintf(stderr, "BM_LobbyLoad: %s\n", why.c_str());
    state.SkipWithError(why.c_str());
}

// Goals per database: 1,000 logins at once at 1,000/s or more (SQLite) or
// 300/s (PostgreSQL); all in GENERAL within 5 s; 100 chat lines/s with a
// 99th percentile within 50 ms; at most 64 KB of server memory per client.
void BM_LobbyLoad(benchmark::State& state)
{
    const bool postgres = state.range(0) == 1;
    if (postgres && !GetSharedPostgresServer().IsRunning()) {
        Stop(state, "no PostgreSQL server could be started: " + GetSharedPostgresServer().GetFailure());
        return;
    }
    // A socket a user, and the server's.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    InitKeywordTree();
    InitIDSystem(0, 1);
    for (int type : GetLobbyMessageTypes())
        RegisterCommandPrototype(CreateLobbyMessage(type));
    GetMetaserverSettings().SetGame("vellary");
    std::string sqlitePath;
    const std::string spec = PrepareDatabase(postgres, sqlitePath);
    for (auto _ : state) {
        CServerProcess server(spec);
        if (server.GetPort() == 0) {
            Stop(state, "the lobby server did not start");
            break;
        }
        CLoadRun run(server.GetPort());
        const long idleKb = server.GetResidentKb();
        if (!run.Admit()) {
            Stop(state, "the clients were not all admitted");
            break;
        }
        int accepted = 0;
        const double loginSeconds = run.LogIn(accepted);
        state.counters["logins_accepted"] = accepted;
        if (loginSeconds < 0) {
            Stop(state, "not every login was accepted in time: " + std::to_string(accepted) + " of " +
                            std::to_string(kUsers));
            break;
        }
        const double joinSeconds = run.JoinChannel();
        if (joinSeconds < 0) {
            Stop(state, "not every user had the channel's user list in time");
            break;
        }
        const double drainSeconds = run.Drain();
        const long loadedKb = server.GetResidentKb();
        // What the joins left for the server to read delays the first lines.
        const long backlogBytes = server.GetReceiveQueueBytes();
        const std::vector<double> latencies = run.Chat();
        state.counters["logins_per_s"] = loginSeconds > 0 ? kUsers / loginSeconds : 0;
        state.counters["join_all_s"] = joinSeconds;
        state.counters["join_notices_drained_s"] = drainSeconds;
        state.counters["join_notices_beyond_once"] = static_cast<double>(run.GetNoticesBeyondOnce());
        state.counters["chat_p50_ms"] = Percentile(latencies, 0.50);
        state.counters["chat_p99_ms"] = Percentile(latencies, 0.99);
        state.counters["chat_first_copy_p99_ms"] = Percentile(run.GetFirstLatencies(), 0.99);
        state.counters["chat_deliveries"] = static_cast<double>(latencies.size());
        state.counters["server_kb_per_client"] = static_cast<double>(loadedKb - idleKb) / kUsers;
        state.counters["server_backlog_kb_at_chat"] = backlogBytes < 0 ? -1 : backlogBytes / 1024.0;
        state.counters["client_pass_ms"] = run.GetMeanChatPassMs();
    }
    if (!sqlitePath.empty())
        std::remove(sqlitePath.c_str());
    DestroyCommandRegistry();
    ShutdownIDSystem();
}
BENCHMARK(BM_LobbyLoad)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
