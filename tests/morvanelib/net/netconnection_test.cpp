/*
 * Runs CNetConnection against real ENet hosts on the loopback address and checks the packets, log
 * lines and peer numbers that result. A small subclass opens a host, starts connections and stores
 * what arrives, while the fixture links a host to a client before each test. ENet does its work
 * only when a host is serviced, so both ends are polled in turn until a condition holds or the
 * time runs out. Peers are addressed by their index in the sending host's own table, which means
 * that each side has its own number for the other.
 */
#include "morvanelib/net/netconnection.h"

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "morvanelib/net/controlrecord.h"
#include "morvanelib/net/session.h"
#include "morvanelib/net/sessionpayload.h"
#include "tests/morvanelib/io/bufferbytes.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

struct CReceivedPacket
{
    int channel;
    CByteBuffer bytes;
};

// A role on its own ENet host, bound to an ephemeral port of 127.0.0.1, that
// keeps what arrives for the test to look at.
class CTestConnection : public CNetConnection
{
public:
    explicit CTestConnection(CSession* session) : CNetConnection(session, 0)
    {
        // Zeroed so that the port stays 0, which makes the system pick a free one.
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        if (!CreateHost(&address, kPeerCount, 0, 0))
            throw std::runtime_error("no ENet host on 127.0.0.1");
    }

    // The connection receives ownership of the command and has no use for it here, so it deletes
    // it at once.
    void PostCommand(CCommand* command) override { delete command; }
    void Update(bool) override {}
    int GetServerType() override { return 0; }

    void ConnectTo(const CTestConnection& other)
    {
        // After binding, ENet keeps the port it really got in the host's address, so the ephemeral
        // port can be read from there.
        ENetAddress address = other.m_host->address;
        // This merely starts the handshake. It completes as both hosts are serviced, and each then
        // sees its own connect event.
        ApplyPeerTimeouts(enet_host_connect(m_host, &address, kChannelCount, 0));
    }

    void Service()
    {
        ENetEvent event;
        // A timeout of 0 takes what is there without waiting. The loop ends when no event is left
        // or on an error, which ENet gives as a negative value.
        while (enet_host_service(m_host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                OnConnectionDetected(event);
                // The event's peer points into the host's peer array, so the difference is its
                // index, the number SendMessage and SendGameState expect.
                connectedPeers.push_back(static_cast<int>(event.peer - m_host->peers));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                CByteBuffer bytes;
                bytes.Append(event.packet->data, static_cast<int>(event.packet->dataLength));
                received.push_back({event.channelID, bytes});
                // A received packet belongs to the receiver and must be destroyed, which is why
                // its bytes were copied first.
                enet_packet_destroy(event.packet);
            }
        }
    }

    void AddToBatch(CCommand& command)
    {
        m_outgoingBatch.AddTail(new CByteBuffer(WriteCommandPacket(command)));
    }

    const ENetPeer& GetPeerAt(int index) const { return m_host->peers[index]; }
    const ENetAddress& GetAddress() const { return m_host->address; }

    // Peer indices run from 0 to 3, so 4 is the first that doesn't exist.
    static constexpr int kPeerCount = 4;
    std::vector<int> connectedPeers;
    std::deque<CReceivedPacket> received;
};

// Services every connection until done holds; false after five seconds.
bool ServiceUntil(std::initializer_list<CTestConnection*> connections, std::function<bool()> done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is checked before the clock, so one that already holds succeeds without
    // servicing anything.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        for (CTestConnection* connection : connections)
            connection->Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A host and a client connected to it over 127.0.0.1.
class NetConnectionTest : public testing::Test
{
protected:
    // Done here and not in a constructor because ASSERT_TRUE needs a void function to return from.
    // If it fails, the test body is skipped.
    void SetUp() override
    {
        SetLogManager(new CRecordingLog(&m_log));
        m_client.ConnectTo(m_host);
        ASSERT_TRUE(ServiceUntil({&m_host, &m_client}, [&] {
            return !m_host.connectedPeers.empty() && !m_client.connectedPeers.empty();
        }));
        m_peerOfClient = m_host.connectedPeers.front();
        // Drops whatever connecting has logged, so tests can count lines and look at the first
        // one.
        m_log.clear();
    }

    void TearDown() override { SetLogManager(nullptr); }

    // The next packet the client receives.
    CReceivedPacket ReceiveAtClient()
    {
        // ASSERT can't be used in a function that returns a value. The failure is recorded, and
        // the empty packet below keeps front() from being called on an empty queue.
        EXPECT_TRUE(ServiceUntil({&m_host, &m_client}, [&] { return !m_client.received.empty(); }));
        if (m_client.received.empty())
            return {-1, CByteBuffer()};
        CReceivedPacket packet = m_client.received.front();
        m_client.received.pop_front();
        return packet;
    }

    std::vector<CString> m_log;
    CTestCommandRegistration m_registration;
    // Both connections take this session's address, so it has to be declared before them; they are
    // then destroyed first.
    CSession m_session{OfflineSessionParameters("Host")};
    CTestConnection m_host{&m_session};
    CTestConnection m_client{&m_session};
    int m_peerOfClient = -1;
};

TEST_F(NetConnectionTest, TwoHostsExchangeControlRecords)
{
    const CByteBuffer reset = EncodeControlRecord({EControlType::TickReset, 1234});
    m_host.SendMessage(reset.GetData(), reset.GetSize(), m_peerOfClient, true);
    const CReceivedPacket packet = ReceiveAtClient();
    EXPECT_EQ(packet.channel, CNetConnection::kControlChannel);
    ControlRecord record;
    CByteBuffer payload;
    ASSERT_TRUE(DecodeControlRecord(packet.bytes.GetData(), packet.bytes.GetSize(), record, payload));
    EXPECT_EQ(record.type, EControlType::TickReset);
    EXPECT_EQ(record.value, 1234);

    const CByteBuffer request = EncodeControlRecord({EControlType::ConnectionRequest, 0});
    // The index comes from the client's own table. m_peerOfClient is the host's number for the
    // client and would be wrong in this direction.
    m_client.SendMessage(request.GetData(), request.GetSize(), m_client.connectedPeers.front(), true);
    ASSERT_TRUE(ServiceUntil({&m_host, &m_client}, [&] { return !m_host.received.empty(); }));
    ASSERT_TRUE(DecodeControlRecord(m_host.received.front().bytes.GetData(),
                                    m_host.received.front().bytes.GetSize(), record, payload));
    EXPECT_EQ(record.type, EControlType::ConnectionRequest);
}

TEST_F(NetConnectionTest, PeersGetTheLongerTimeOuts)
{
    for (const ENetPeer* peer : {&m_host.GetPeerAt(m_peerOfClient),
                                 &m_client.GetPeerAt(m_client.connectedPeers.front())}) {
        // In milliseconds, and longer than ENet's defaults of 5000 and 30000. The setting applies
        // to one side only, so the connecting and the accepting end each have to make it.
        EXPECT_EQ(peer->timeoutMinimum, 30000u);
        EXPECT_EQ(peer->timeoutMaximum, 60000u);
        EXPECT_EQ(peer->data, nullptr);
    }
}

TEST_F(NetConnectionTest, GameStateCarriesTheKeptCommands)
{
    m_session.PostCommand(new CTestSetupCommand(1));
    m_session.PostCommand(new CTestSetupCommand(2));
    // The game state is made from the commands the session has kept, so the posted ones must be
    // processed before it is sent.
    m_session.Update();
    m_host.SendGameState(m_peerOfClient);
    const CReceivedPacket packet = ReceiveAtClient();
    ControlRecord record;
    CByteBuffer payload;
    ASSERT_TRUE(DecodeControlRecord(packet.bytes.GetData(), packet.bytes.GetSize(), record, payload));
    EXPECT_EQ(record.type, EControlType::GameState);
    CList<CCommand*> commands;
    ASSERT_TRUE(ReadCommandList(payload, "Joiner", commands));
    ASSERT_EQ(commands.GetSize(), 2);
    // The last command holds 2, which shows that the order of posting survives.
    EXPECT_EQ(static_cast<CTestCommand*>(commands.GetTailData())->GetValue(), 2);
    // The list holds plain pointers, so the commands read into it have to be deleted explicitly.
    commands.DeleteAll();
}

TEST_F(NetConnectionTest, GameStateWithoutKeptCommandsIsTheRecordAlone)
{
    m_host.SendGameState(m_peerOfClient);
    EXPECT_EQ(Bytes(ReceiveAtClient().bytes), Bytes(EncodeControlRecord({EControlType::GameState, 0})));
}

TEST_F(NetConnectionTest, TickCommandsGoOutOnTheCommandChannel)
{
    CTestCommand command(9);
    // A value other than the default, so that the check below proves the identity travels with the
    // command.
    command.SetIdentity(3);
    m_host.AddToBatch(command);
    m_host.SendTickCommands();
    const CReceivedPacket packet = ReceiveAtClient();
    EXPECT_EQ(packet.channel, CNetConnection::kCommandChannel);
    std::unique_ptr<CCommand> received =
        ReadCommandPacket(packet.bytes.GetData(), packet.bytes.GetSize(), "Client");
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetIdentity(), 3u);
    EXPECT_EQ(m_log.front(), CString("Sending 1 commands\n"));
}

TEST_F(NetConnectionTest, BroadcastReachesEveryConnectedPeer)
{
    CTestConnection second(&m_session);
    second.ConnectTo(m_host);
    // Without this wait the broadcast could go out before the host knows the second peer, which
    // would then never get it.
    ASSERT_TRUE(ServiceUntil({&m_host, &m_client, &second},
                             [&] { return m_host.connectedPeers.size() == 2; }));
    const CByteBuffer banned = EncodeControlRecord({EControlType::Banned, 0});
    // Index -1 stands for all connected peers.
    m_host.SendMessage(banned.GetData(), banned.GetSize(), -1, true);
    EXPECT_TRUE(ServiceUntil({&m_host, &m_client, &second}, [&] {
        return !m_client.received.empty() && !second.received.empty();
    }));
}

TEST_F(NetConnectionTest, SendingToAPeerThatIsNotConnectedIsLogged)
{
    const CByteBuffer record = EncodeControlRecord({EControlType::Banned, 0});
    // A slot that exists but has no connection: slot 1 if the client sits in 0, otherwise slot 0.
    // Its message names the peer's address, while an index outside the table can only be logged as
    // a number.
    const int unused = m_peerOfClient == 0 ? 1 : 0;
    m_host.SendMessage(record.GetData(), record.GetSize(), unused, true);
    m_host.SendMessage(record.GetData(), record.GetSize(), CTestConnection::kPeerCount, true);
    // -2 is used because -1 has a meaning of its own when sending messages.
    m_host.SendGameState(-2);
    ASSERT_EQ(m_log.size(), 3u);
    const ENetPeer& peer = m_host.GetPeerAt(unused);
    EXPECT_EQ(m_log[0], "Failed to send message to " + CString::FromUnsigned(peer.address.host) +
                            " " + CString::FromInt(peer.address.port) + "\n");
    EXPECT_EQ(m_log[1], CString("Failed to send message to peer 4, which does not exist\n"));
    EXPECT_EQ(m_log[2], CString("Failed to send gamestate to peer -2, which does not exist\n"));
}

TEST_F(NetConnectionTest, PeersAreFoundByAddressAndPort)
{
    const ENetAddress& client = m_client.GetAddress();
    EXPECT_EQ(m_host.FindPeer(client.host, client.port), m_peerOfClient);
    EXPECT_EQ(m_host.FindConnectedPeer(client.host, client.port), m_peerOfClient);
    EXPECT_EQ(m_host.FindConnectedPeer(client.host, client.port + 1), -1);
    // Slots that were never used hold a zero address, so a search for 0 and 0 would find one if it
    // didn't also ask for a connection.
    EXPECT_EQ(m_host.FindConnectedPeer(0, 0), -1);
}

} // namespace
