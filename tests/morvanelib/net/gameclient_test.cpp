/*
 * Runs real client sessions against a host on the loopback interface and checks joining, command
 * order, id types, version and ban answers, and departures. Calls that block the client need the
 * host served by a background loop; once they return, the test thread steps both sides itself. A
 * joined client stays in the synchronising state until SynchronizeWithServer() is called, and only
 * then runs commands. A second fixture replaces the host with a bare peer, so that a test can send
 * the client records a real host would not.
 */
#include "morvanelib/net/gameclient.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "morvanelib/net/command.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/machineidtype.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "morvanelib/tokens/referenceobject.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

// Keeps the events in order of arrival, so a test can compare the whole sequence and notice a
// surplus event as well as a missing one.
class CEventRecorder : public CSessionInfoObserver
{
public:
    void OnSessionEvent(int event) override { events.push_back(event); }
    std::vector<int> events;
};

CSessionParameters ClientParameters(const CString& name, unsigned short port, const char* version = "test")
{
    CSessionParameters parameters = NetworkSessionParameters(name, kSessionModeClient, port);
    parameters.version = CVersion(version);
    return parameters;
}

// A hosting session and the sessions that join it, all on 127.0.0.1.
class GameClientTest : public testing::Test
{
protected:
    GameClientTest()
    {
        // An update waits at most about this many milliseconds for an event, which keeps the
        // stepping loops short.
        m_server.GetConnection().SetServiceWait(1);
    }

    // The sessions are held by pointer, so the returned reference stays valid when a later client
    // makes the vector grow.
    CSession& AddClient(const char* version = "test")
    {
        m_clients.push_back(std::make_unique<CSession>(ClientParameters("Client", m_server.GetPort(), version)));
        m_clients.back()->GetConnection().SetServiceWait(1);
        return *m_clients.back();
    }

    // The host answers on a thread of its own while the client blocks.
    template <class TCall>
    auto WhileHostRuns(TCall call)
    {
        // The loop's scope covers the whole call, so the host is updated from the test thread
        // again only after the blocking call has returned.
        CBackgroundLoop host([this] { m_server.Update(); });
        return call();
    }

    // The client is left synchronising: it has its machine id, but the caller still has to call
    // SynchronizeWithServer() before it runs commands.
    CSession& Join()
    {
        CSession& client = AddClient();
        EXPECT_TRUE(WhileHostRuns([&] { return client.Connect(0); }));
        EXPECT_EQ(client.GetState(), kSessionSynchronising);
        return client;
    }

    void Step()
    {
        m_server.Update();
        for (const std::unique_ptr<CSession>& client : m_clients)
            client->Update();
    }

    bool StepUntil(const std::function<bool()>& done)
    {
        return ::StepUntil([this] { Step(); }, done);
    }

    // Declaration order matters here. The command registration is made before the sessions and
    // outlasts them, and the clients are destroyed before the host they are connected to.
    CTestCommandRegistration m_registration;
    CSession m_server{NetworkSessionParameters("Host", kSessionModeServer, 0)};
    std::vector<std::unique_ptr<CSession>> m_clients;
};

TEST_F(GameClientTest, ClientsJoinAndRunTheHostsNumbering)
{
    CSession& first = Join();
    // The host is machine 1, so the first client gets 2 and the next one 3.
    EXPECT_EQ(first.GetMachineId(), 2);
    first.SynchronizeWithServer();
    EXPECT_EQ(first.GetState(), kSessionRunning);
    CSession& second = Join();
    EXPECT_EQ(second.GetMachineId(), 3);
    EXPECT_EQ(second.GetMachines().GetSize(), 3);
    second.SynchronizeWithServer();
    // The first client hears of the newcomer through a record from the host, which needs some
    // steps to arrive.
    EXPECT_TRUE(StepUntil([&] { return first.GetMachines().Contains(3); }));

    first.PostCommand(new CTestCommand(7));
    second.PostCommand(new CTestCommand(8));
    // All sessions of the process share one execution log: two commands run by three sessions give
    // six entries.
    EXPECT_TRUE(StepUntil([&] { return CTestCommand::ExecutionLog().size() == 6; }));
    // Numbering starts at 2, so two commands take 2 and 3, and every session has to end at 3
    // whoever posted them.
    for (CSession* session : {&m_server, &first, &second})
        EXPECT_EQ(session->GetLastIdentity(), 3);
}

// Each joining machine makes ids of its own type from then on, so that the
// ids two machines reserve never meet; what was registered stays.
TEST_F(GameClientTest, AJoiningMachineMakesIdsOfItsOwnType)
{
    // The machine type belongs to the process, not to a session, so the test sets it rather than
    // rely on what an earlier test left. The type of an id is 4712 plus the machine number, here
    // 4713.
    SetIDMachineType(1);
    const CReferenceObject before(CID::New());
    EXPECT_EQ(before.GetID().type, 4713u);
    CSession& first = Join();
    const CID firstId = CID::New();
    EXPECT_EQ(firstId.type, 4712u + static_cast<unsigned int>(first.GetMachineId()));
    // Only the type changes on joining; the running number goes on from where it was.
    EXPECT_GT(firstId.number, before.GetID().number);
    EXPECT_TRUE(IsIDOfMachine(firstId, first.GetMachineId()));
    EXPECT_FALSE(IsIDOfMachine(firstId, 1));
    EXPECT_EQ(LookupPersistentObject(before.GetID()), &before);

    CSession& second = Join();
    // Reserved ids follow the same rule as new ones: machine 3 gives 4712 + 3 = 4715.
    const CID secondId = CID::Reserve(4);
    EXPECT_EQ(secondId.type, 4712u + static_cast<unsigned int>(second.GetMachineId()));
    EXPECT_NE(secondId.type, firstId.type);

    // A game of this process's own, after the joined one, makes the ids of
    // machine 1 again.
    CSession offline(OfflineSessionParameters("Offline"));
    // Making the offline session is enough to switch the type back; it is not connected or updated
    // first.
    EXPECT_EQ(CID::New().type, 4713u);
}

// With or without a history, what the host relays while the client joins
// runs after the history.
TEST_F(GameClientTest, EarlyCommandsRunAfterTheHostsHistory)
{
    for (const std::vector<int>& history : {std::vector<int>{1, 2}, std::vector<int>{}}) {
        CSession server(NetworkSessionParameters("Host", kSessionModeServer, 0));
        server.GetConnection().SetServiceWait(1);
        for (int value : history)
            server.PostCommand(new CTestSetupCommand(value));
        // The history is handled before the client exists, so it can reach the client only through
        // the game state and not as relayed commands.
        server.Update();
        CSession client(ClientParameters("Client", server.GetPort()));
        client.GetConnection().SetServiceWait(1);
        {
            // The inner block ends the background loop before the test thread updates the same
            // server.
            CBackgroundLoop host([&] { server.Update(); });
            ASSERT_TRUE(client.Connect(0));
        }
        server.PostCommand(new CTestSetupCommand(3));
        // These rounds give command 3 time to arrive while the client is still synchronising, when
        // it has to be held back.
        for (int step = 0; step < 20; ++step) {
            server.Update();
            client.Update();
        }
        // Clearing removes the host's own executions. It also exposes a client that ran command 3
        // too early, since that entry would then be missing below. With history 1, 2 the expected
        // log is 1, 2, 3; without one it is just 3.
        CTestCommand::ExecutionLog().clear();
        client.SynchronizeWithServer();
        std::vector<int> expected = history;
        expected.push_back(3);
        EXPECT_EQ(CTestCommand::ExecutionLog(), expected);
        EXPECT_EQ(client.GetState(), kSessionRunning);
    }
}

// Sessions made from advertised records: a host by its address text, a
// client by the host's address as a number.
TEST(ConfiguredSessions, JoinByNumericAddress)
{
    CTestCommandRegistration registration;
    CSession server(CSessionConfiguration("Host", "127.0.0.1", 0, "Game", 0, 3, kSessionModeServer, 1,
                                          CVersion("test"), false));
    server.GetConnection().SetServiceWait(1);
    ASSERT_TRUE(server.Connect(0));
    ENetAddress loopback{};
    // ENet keeps this number in network byte order. The session takes it in that form and gives
    // the same number back from GetHostAddress().
    enet_address_set_host_ip(&loopback, "127.0.0.1");
    CSession client(CSessionConfiguration("Client", "", server.GetPort(), "Game", loopback.host, 2,
                                          kSessionModeClient, 1, CVersion("test"), false));
    client.GetConnection().SetServiceWait(1);
    // Declared after both sessions, the loop is destroyed before them and serves the host for the
    // query as well as the join.
    CBackgroundLoop host([&] { server.Update(); });
    EXPECT_EQ(client.QueryRemoteType(), 3);
    EXPECT_TRUE(client.Connect(0));
    EXPECT_EQ(client.GetMachineId(), 2);
    EXPECT_EQ(client.GetHostAddress(), loopback.host);
}

TEST_F(GameClientTest, VersionMismatchAndBanAreReported)
{
    CSession& other = AddClient("other");
    // The query still returns the host's type when the versions differ; the mismatch shows only in
    // the state.
    EXPECT_EQ(WhileHostRuns([&] { return other.QueryRemoteType(); }), 3);
    EXPECT_EQ(other.GetState(), kSessionVersionMismatch);
    EXPECT_EQ(other.GetPeerVersion().GetName(), CString("test"));

    CSession& same = AddClient();
    EXPECT_EQ(WhileHostRuns([&] { return same.QueryRemoteType(); }), 3);
    EXPECT_EQ(same.GetState(), kSessionNotConnected);

    // The earlier queries took no machine id, so this client becomes machine 2, the one banned
    // next.
    Join();
    m_server.BanMachine(2);
    CSession& banned = AddClient();
    // Connect() returns true even for a banned client, so a caller has to look at the state to
    // learn that it was not admitted. The ban names a machine but holds for its address, which all
    // clients here share.
    EXPECT_TRUE(WhileHostRuns([&] { return banned.Connect(0); }));
    EXPECT_EQ(banned.GetState(), kSessionBanned);
}

TEST_F(GameClientTest, DeparturesAndTheHostsEndReachTheOthers)
{
    CSession& staying = Join();
    staying.SynchronizeWithServer();
    CSession& leaving = Join();
    leaving.SynchronizeWithServer();
    CEventRecorder hostEvents;
    m_server.AddObserver(&hostEvents);
    // The leaving client waits up to three seconds for its goodbye to be answered, so the host has
    // to run meanwhile.
    WhileHostRuns([&] {
        leaving.Disconnect(3000);
        return true;
    });
    EXPECT_EQ(leaving.GetState(), kSessionNotConnected);
    EXPECT_TRUE(StepUntil([&] { return !staying.GetMachines().Contains(3); }));
    EXPECT_EQ(hostEvents.events, std::vector<int>{kSessionEventPeersDeparted});
    // The session outlives this local recorder and would otherwise keep a pointer to it.
    m_server.RemoveObserver(&hostEvents);

    CEventRecorder clientEvents;
    staying.AddObserver(&clientEvents);
    m_server.Disconnect(50);
    // Only the client is stepped, as the host has already ended. It reports the loss of the host
    // first and the end of the connection second.
    EXPECT_TRUE(::StepUntil([&] { staying.Update(); }, [&] { return clientEvents.events.size() >= 2; }));
    EXPECT_EQ(clientEvents.events, (std::vector<int>{kSessionEventHostLost, kSessionEventConnectionEnded}));
    staying.RemoveObserver(&clientEvents);
}

// A host played by hand, which admits the client as machine 2 and then
// sends what the test says.
class ScriptedHostTest : public testing::Test
{
protected:
    ScriptedHostTest()
    {
        m_client.GetConnection().SetServiceWait(1);
        // The id goes out before the game state, as a client needs its id first, and the game
        // state ends the admission. It is sent without a payload, so there is no history to run.
        CBackgroundLoop host([this] {
            m_host.Service();
            for (const CPeerPacket& packet : m_host.Take()) {
                if (packet.GetRecord().type == EControlType::ConnectionRequest) {
                    m_host.SendRecord(EControlType::MachineId, 2);
                    m_host.SendRecord(EControlType::GameState);
                }
            }
        });
        EXPECT_TRUE(m_client.Connect(0));
    }

    // Sends the records and lets the client read them.
    void Send(std::initializer_list<std::pair<EControlType, int>> records)
    {
        for (const auto& [type, value] : records)
            m_host.SendRecord(type, value);
        // Both ends take turns for several rounds because sending a record and reading it need
        // separate service calls. An empty list just runs the rounds.
        for (int step = 0; step < 10; ++step) {
            m_host.Service();
            m_client.Update();
        }
    }

    CTestCommandRegistration m_registration;
    // The host comes before the client because the client's parameters ask for its port during
    // construction.
    CRawPeer m_host{true};
    CSession m_client{ClientParameters("Client", m_host.GetPort())};
};

TEST_F(ScriptedHostTest, TicksFollowResetAndHeartbeats)
{
    // A heartbeat ahead of the client sets the tick to its value, here from 5 to 10. One that is
    // not ahead still advances it by one, so a second 10 gives 11. Negative values change nothing.
    Send({{EControlType::TickReset, 5}, {EControlType::TickHeartbeat, 10}});
    EXPECT_EQ(m_client.GetTick(), 10);
    Send({{EControlType::TickHeartbeat, 10}});
    EXPECT_EQ(m_client.GetTick(), 11);
    Send({{EControlType::TickReset, -3}, {EControlType::TickHeartbeat, -1}});
    EXPECT_EQ(m_client.GetTick(), 11);
}

TEST_F(ScriptedHostTest, ValuesFromTheHostAreCheckedBeforeUse)
{
    EXPECT_EQ(m_client.GetState(), kSessionSynchronising);
    // The client already has id 2, so a second id is ignored, and machine numbers outside the
    // valid range are not entered in the list.
    Send({{EControlType::MachineId, 7}, {EControlType::MachineJoined, 0}, {EControlType::MachineJoined, INT_MAX}});
    EXPECT_EQ(m_client.GetMachineId(), 2);
    EXPECT_FALSE(m_client.GetMachines().Contains(0));
    EXPECT_FALSE(m_client.GetMachines().Contains(INT_MAX));
    // The backup host record names machine 2, which is this client's own id.
    Send({{EControlType::MachineJoined, 3}, {EControlType::BackupHost, 2}});
    EXPECT_TRUE(m_client.GetMachines().Contains(3));
    EXPECT_TRUE(m_client.IsBackupHost());

    m_client.SynchronizeWithServer();
    // The same record has two meanings: for another machine it only shortens the list, for the
    // client's own id it ends its part in the game.
    Send({{EControlType::DropMachine, 3}});
    EXPECT_FALSE(m_client.GetMachines().Contains(3));
    EXPECT_EQ(m_client.GetState(), kSessionRunning);
    Send({{EControlType::DropMachine, 2}});
    EXPECT_EQ(m_client.GetState(), kSessionRemoved);
}

TEST_F(ScriptedHostTest, QueuedCommandsAreNumberedFromTwo)
{
    m_client.SynchronizeWithServer();
    m_client.PostCommand(new CTestCommand(1));
    m_client.PostCommand(new CTestCommand(2));
    Send({});
    std::vector<unsigned int> identities;
    for (const CPeerPacket& packet : m_host.Take()) {
        if (packet.channel == CNetConnection::kCommandChannel)
            identities.push_back(
                ReadCommandPacket(packet.bytes.GetData(), packet.bytes.GetSize(), "Host")->GetIdentity());
    }
    EXPECT_EQ(identities, (std::vector<unsigned int>{2, 3}));
    // A client does not run its own command when it is posted but waits for the host to send it
    // back, which this host does not do.
    EXPECT_TRUE(CTestCommand::ExecutionLog().empty());
}

} // namespace
