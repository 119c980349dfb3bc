/*
 * Runs a real lobby host session and raw network peers over the loopback interface, mostly on a
 * single thread. A step updates the host and then services the peers, and the tests step until
 * something has arrived. A peer connects, asks for admission and may then send commands, which
 * wait in the host's inbox until the pump reads and executes them; answers and notices go back
 * through the session's post calls. The later tests cover bursts, resending and how long one
 * update may take under steady traffic.
 */
#include "morvanelib/lobby/metaserverhost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "morvanelib/lobby/channelmessages.h"
#include "morvanelib/lobby/lobbymessage.h"
#include "morvanelib/lobby/lobbyrequestpump.h"
#include "morvanelib/lobby/pacedpeerqueue.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/net/gameclient.h"
#include "morvanelib/tokens/id.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/networkpeers.h"

namespace {

// CBroadcast carries this type as well but is never registered, so a packet of this type is
// re-created as a CEchoRequest.
constexpr int kEchoType = 1798;
constexpr int kEchoAnswerType = 1799;

// The server's answer to an echo, addressed to the echo's sender.
class CEchoAnswer : public TLobbyMessage<CEchoAnswer, CLobbyMessage>
{
public:
    // The address and port choose the peer that gets the answer. The zero defaults serve for the
    // registered prototype and for notices whose receivers are listed separately.
    CEchoAnswer(unsigned int address = 0, unsigned short port = 0) : TLobbyMessage(kEchoAnswerType, address, port) {}
};

// A request that the server answers through its named connection.
class CEchoRequest : public TLobbyMessage<CEchoRequest, CLobbyMessage>
{
public:
    CEchoRequest() : TLobbyMessage(kEchoType) {}

    // Needs the session to be registered under this name; without it the request runs but nothing
    // is answered. The target of a request that came through the inbox is its sender, so the
    // answer goes back there.
    void Execute() override
    {
        if (CSession* session = FindNamedReference("METASESSION"))
            session->PostCommand(new CEchoAnswer(GetTargetAddress(), GetTargetPort()));
    }
};

// A message for everybody, counting where it runs.
int g_broadcastRuns = 0;

// Built on CCommand directly and without a target address, unlike the two lobby messages above.
// The runs are counted in a global because the test no longer holds the object once it is posted.
class CBroadcast : public CCommand
{
public:
    CBroadcast() : CCommand(kEchoType) {}
    void Execute() override { ++g_broadcastRuns; }
    bool IsValid() override { return true; }
    bool IsSessionCommand() const override { return false; }
    std::unique_ptr<CCommand> Clone(const CString&) const override { return std::make_unique<CBroadcast>(); }
};

// The marked text a packet carries, "#...#"; empty for none.
std::string MarkOf(const CPeerPacket& packet)
{
    // Built with an explicit length, since a packet may contain zero bytes before the mark.
    const std::string bytes(reinterpret_cast<const char*>(packet.bytes.GetData()),
                            static_cast<std::size_t>(packet.bytes.GetSize()));
    const std::size_t begin = bytes.find('#');
    // Without a first mark the search must stop here: begin + 1 would wrap to 0 and start over.
    // With marks at 2 and 5, as around "12", the result is the four characters from 2 on, marks
    // included.
    const std::size_t end = begin == std::string::npos ? begin : bytes.find('#', begin + 1);
    return end == std::string::npos ? std::string() : bytes.substr(begin, end - begin + 1);
}

// Keeps the order of arrival. A packet without a mark adds an empty string instead of being
// skipped, which the burst test uses to find the message for everybody.
std::vector<std::string> MarksOf(const std::deque<CPeerPacket>& packets)
{
    std::vector<std::string> marks;
    for (const CPeerPacket& packet : packets)
        marks.push_back(MarkOf(packet));
    return marks;
}

// Datagrams from a socket of no peer, which the host reads and drops.
class CStrayDatagrams
{
public:
    CStrayDatagrams() : m_socket(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM)) {}
    ~CStrayDatagrams() { enet_socket_destroy(m_socket); }
    // The object owns its socket, and a copy would destroy it a second time.
    CStrayDatagrams(const CStrayDatagrams&) = delete;
    CStrayDatagrams& operator=(const CStrayDatagrams&) = delete;

    void Send(unsigned short port, int count)
    {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        // Compressed, from no peer: refused on the header.
        unsigned char bytes[8];
        std::fill(std::begin(bytes), std::end(bytes), 0xFF);
        ENetBuffer buffer;
        buffer.data = bytes;
        buffer.dataLength = sizeof bytes;
        for (int datagram = 0; datagram < count; ++datagram)
            enet_socket_send(m_socket, &address, &buffer, 1);
    }

private:
    ENetSocket m_socket;
};

// Keeps the host session, its peers and the recorded log of one test. A test calls StartHost
// first, since Host, Step and AddPeer all use the session it makes.
class MetaserverHostTest : public testing::Test
{
protected:
    MetaserverHostTest()
    {
        InitIDSystem(0, 1);
        RegisterCommandPrototype(std::make_unique<CEchoRequest>());
        RegisterCommandPrototype(std::make_unique<CEchoAnswer>());
        SetLogManager(new CRecordingLog(&m_log));
    }
    // The peers and the session go first, so that whatever they do while closing still finds the
    // log, the registry and the identity tables.
    ~MetaserverHostTest() override
    {
        m_peers.clear();
        m_session.reset();
        SetLogManager(nullptr);
        DestroyCommandRegistry();
        ShutdownIDSystem();
    }

    // Port 0 lets the system pick a free port, which peers then learn from GetPort. The service
    // wait of 0 keeps Step from blocking. A second call replaces the session, so peers of the old
    // one should be cleared before.
    CSession& StartHost(int mode)
    {
        m_session = std::make_unique<CSession>(NetworkSessionParameters("Lobby", mode, 0));
        m_session->GetConnection().SetServiceWait(0);
        return *m_session;
    }
    // The cast to a reference throws if the session's mode gave it another kind of connection.
    CMetaserverHost& Host() { return dynamic_cast<CMetaserverHost&>(m_session->GetConnection()); }

    // The host comes first, so what a peer sends while being serviced is seen by the host in the
    // next step at the earliest. An exchange therefore takes several steps.
    void Step()
    {
        m_session->Update();
        for (auto& peer : m_peers)
            peer->Service();
    }
    // The leading :: calls the free function with this fixture's Step; without it the name would
    // refer to this method.
    bool StepUntil(const std::function<bool()>& done) { return ::StepUntil([this] { Step(); }, done); }

    // Returns a peer that is connected but not admitted; Admit does the rest. The reference stays
    // valid when more peers are added, because the vector holds pointers, but not after m_peers is
    // cleared.
    CRawPeer& AddPeer()
    {
        // Bound, so that the test knows the port the host sees.
        m_peers.push_back(std::make_unique<CRawPeer>(true));
        CRawPeer& peer = *m_peers.back();
        peer.ConnectTo(m_session->GetPort());
        EXPECT_TRUE(StepUntil([&] { return peer.connected; }));
        return peer;
    }

    // Steps until the peer has that many packets, and takes them.
    std::deque<CPeerPacket> Receive(CRawPeer& peer, std::size_t count)
    {
        // The count is a minimum: everything received so far is taken, and on a timeout whatever
        // there is. Callers that need an exact number check the size themselves.
        EXPECT_TRUE(StepUntil([&] { return peer.received.size() >= count; }));
        return peer.Take();
    }

    // MachineId, LoginChallenge and GameState.
    std::deque<CPeerPacket> Admit(CRawPeer& peer)
    {
        peer.SendRecord(EControlType::ConnectionRequest);
        return Receive(peer, 3);
    }

    // Compares whole lines, so the text must match to the letter, its line end included.
    bool Logged(const char* text) const
    {
        return std::find(m_log.begin(), m_log.end(), CString(text)) != m_log.end();
    }

    std::vector<CString> m_log;
    std::unique_ptr<CSession> m_session;
    std::vector<std::unique_ptr<CRawPeer>> m_peers;
};

TEST_F(MetaserverHostTest, TypeRepliesTellTheSessionMode)
{
    // Mode 3 is reported to peers as type 4 and mode 4 as type 5, while GetServerType on the host
    // gives 4 in both cases.
    for (const auto& [mode, type] : {std::pair{3, 4}, std::pair{4, 5}}) {
        StartHost(mode);
        EXPECT_TRUE(m_session->Connect(0));
        EXPECT_EQ(Host().GetServerType(), 4);
        CRawPeer& peer = AddPeer();
        peer.SendRecord(EControlType::TypeRequest);
        EXPECT_EQ(Records(Receive(peer, 1)), std::vector<Record>{Record(EControlType::TypeReply, type)});
        peer.SendRecord(EControlType::VersionRequest);
        const std::deque<CPeerPacket> answer = Receive(peer, 2);
        // A version request is answered with two records, the type reply following the version, so
        // a peer learns the type without asking for it.
        EXPECT_EQ(Records(answer), (std::vector<Record>{Record(EControlType::VersionMessage, 0),
                                                        Record(EControlType::TypeReply, type)}));
        // Requests outside the host's duties get no answer.
        peer.SendRecord(EControlType::Rejoin);
        peer.SendRecord(EControlType::GameInfoRequest);
        // Nothing can be waited for when no answer is expected, so the test gives it a number of
        // steps in which to show up. The same loop serves this purpose in other tests.
        for (int step = 0; step < 20; ++step)
            Step();
        EXPECT_TRUE(peer.received.empty());
        // The peers belong to the session that the next round replaces.
        m_peers.clear();
    }
}

TEST_F(MetaserverHostTest, AdmissionSendsIdChallengeAndGameState)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    const std::deque<CPeerPacket> answer = Admit(peer);
    ASSERT_EQ(answer.size(), 3u);
    EXPECT_EQ(answer[0].GetRecord().type, EControlType::MachineId);
    // The first client admitted gets machine id 2; the ban and departure tests below rely on it.
    EXPECT_EQ(answer[0].GetRecord().value, 2);
    ControlRecord record;
    CByteBuffer payload;
    // Splits the packet into its control record and the payload behind it. The challenge is in the
    // payload, so it is decoded in a second step.
    ASSERT_TRUE(DecodeControlRecord(answer[1].bytes.GetData(), answer[1].bytes.GetSize(), record, payload));
    EXPECT_EQ(record.type, EControlType::LoginChallenge);
    CLoginChallenge challenge;
    ASSERT_TRUE(DecodeLoginChallenge(payload, challenge));
    EXPECT_EQ(challenge.passwordCost, CMetaserverHost::kDefaultPasswordCost);
    EXPECT_EQ(answer[2].GetRecord().type, EControlType::GameState);
    // The session and the host must agree on the peer: the one that joined last is the one found
    // under this address and port.
    EXPECT_EQ(m_session->GetLastJoinedPeer(), Host().FindPeer(0x0100007F, peer.GetPort()));

    // A second admission draws a challenge of its own.
    CRawPeer& other = AddPeer();
    const std::deque<CPeerPacket> second = Admit(other);
    ASSERT_EQ(second.size(), 3u);
    // The same stretch of both packets is compared, so the two challenges must differ within it
    // and not merely somewhere in the packet.
    EXPECT_NE(second[1].bytes.CopyRange(8, 24).EncodeBase64(), answer[1].bytes.CopyRange(8, 24).EncodeBase64());
}

// The server takes the challenge a peer was sent, once: the peer is sent a
// fresh one, and an unadmitted peer has none.
TEST_F(MetaserverHostTest, AChallengeServesOneLoginAttempt)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    // A connection alone brings no challenge; it is drawn when the peer is admitted.
    EXPECT_FALSE(Host().TakeLoginChallenge(0x0100007F, peer.GetPort()));
    const std::deque<CPeerPacket> answer = Admit(peer);
    ASSERT_EQ(answer.size(), 3u);
    ControlRecord record;
    CByteBuffer payload;
    ASSERT_TRUE(DecodeControlRecord(answer[1].bytes.GetData(), answer[1].bytes.GetSize(), record, payload));
    CLoginChallenge sent;
    ASSERT_TRUE(DecodeLoginChallenge(payload, sent));

    // The host returns the very nonce the peer was sent, so both sides compute the proof from the
    // same bytes.
    const auto taken = Host().TakeLoginChallenge(0x0100007F, peer.GetPort());
    ASSERT_TRUE(taken);
    EXPECT_TRUE(std::equal(taken->begin(), taken->end(), std::begin(sent.nonce)));
    // Taking the challenge makes the host send the next one by itself; the peer has asked for
    // nothing since its admission.
    const std::deque<CPeerPacket> fresh = Receive(peer, 1);
    ASSERT_EQ(fresh.size(), 1u);
    ASSERT_TRUE(DecodeControlRecord(fresh[0].bytes.GetData(), fresh[0].bytes.GetSize(), record, payload));
    CLoginChallenge next;
    ASSERT_TRUE(DecodeLoginChallenge(payload, next));
    const auto second = Host().TakeLoginChallenge(0x0100007F, peer.GetPort());
    ASSERT_TRUE(second);
    EXPECT_TRUE(std::equal(second->begin(), second->end(), std::begin(next.nonce)));
    // The second attempt got the nonce of the fresh challenge, and it differs from the used one. A
    // proof made for the first is of no use for the second.
    EXPECT_NE(*second, *taken);
}

TEST_F(MetaserverHostTest, BannedAndUnadmittedPeersReachNothing)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& early = AddPeer();
    CEchoRequest echo;
    early.SendCommand(echo);
    for (int step = 0; step < 20; ++step)
        Step();
    // The command of a peer that is not admitted is dropped on arrival and does not wait for a
    // later admission.
    EXPECT_EQ(Host().GetInboxSize(), 0);

    Admit(early);
    // The id is that of the peer admitted above. The next peer has a connection and a port of its
    // own and shares only the address with it, and is still turned away.
    m_session->BanMachine(2);
    CRawPeer& banned = AddPeer();
    banned.SendRecord(EControlType::ConnectionRequest);
    EXPECT_EQ(Records(Receive(banned, 1)), std::vector<Record>{Record(EControlType::Banned, 0)});
}

TEST_F(MetaserverHostTest, MessagesQueueInOrderWithTheirSender)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    CEchoRequest first;
    // The identities tell the two otherwise equal requests apart, so the loop below can check
    // their order.
    first.SetIdentity(1);
    CEchoRequest second;
    second.SetIdentity(2);
    peer.SendCommand(first);
    peer.SendCommand(second);
    ASSERT_TRUE(StepUntil([&] { return Host().GetInboxSize() == 2; }));
    for (unsigned int identity : {1u, 2u}) {
        // Takes the oldest entry out of the inbox. It holds the packet still unread, along with
        // the sender's address and port and the session's name; once the inbox is empty the call
        // returns null.
        std::unique_ptr<CLobbyInboxEntry> entry = Host().TakeInboxEntry();
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->senderAddress, 0x0100007Fu);
        EXPECT_EQ(entry->senderPort, peer.GetPort());
        EXPECT_EQ(entry->sessionName, "Lobby");
        std::unique_ptr<CCommand> read = ReadCommandPacket(entry->data.GetData(), entry->data.GetSize(), "Lobby");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->GetIdentity(), identity);
    }
    EXPECT_EQ(Host().TakeInboxEntry(), nullptr);
}

TEST_F(MetaserverHostTest, APeerMayHaveAtMost64MessagesWaiting)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    CEchoRequest echo;
    // Sends six more than may wait. The inbox stops at the limit, and the log gets a single line
    // for all six.
    for (int count = 0; count < CMetaserverHost::kMaxPendingPerPeer + 6; ++count)
        peer.SendCommand(echo);
    for (int step = 0; step < 50; ++step)
        Step();
    EXPECT_EQ(Host().GetInboxSize(), CMetaserverHost::kMaxPendingPerPeer);
    EXPECT_EQ(std::count_if(m_log.begin(), m_log.end(),
                            [](const CString& line) { return line.Find("too many", 0) >= 0; }),
              1);
    // Taking one entry frees one place, so the next message of the same peer is accepted again.
    Host().TakeInboxEntry();
    peer.SendCommand(echo);
    ASSERT_TRUE(StepUntil([&] { return Host().GetInboxSize() == CMetaserverHost::kMaxPendingPerPeer; }));
}

TEST_F(MetaserverHostTest, ThePumpAnswersTheSenderOnly)
{
    StartHost(kSessionModeLobbyHost);
    // CEchoRequest looks the session up under this name when the pump executes it. The name is
    // removed at the end of the test, before the fixture destroys the session.
    RegisterNamedReference("METASESSION", m_session.get());
    CRawPeer& asking = AddPeer();
    CRawPeer& other = AddPeer();
    Admit(asking);
    Admit(other);
    CEchoRequest echo;
    asking.SendCommand(echo);
    ASSERT_TRUE(StepUntil([&] { return Host().GetInboxSize() == 1; }));
    CLobbyRequestPump pump(Host());
    // Run returns the number of messages it executed. The answer is only posted by then and
    // reaches the peer in the steps that follow.
    EXPECT_EQ(pump.Run(), 1);
    const std::deque<CPeerPacket> answer = Receive(asking, 1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].channel, CNetConnection::kCommandChannel);
    std::unique_ptr<CCommand> read = ReadCommandPacket(answer[0].bytes.GetData(), answer[0].bytes.GetSize(), "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetType(), kEchoAnswerType);
    for (int step = 0; step < 20; ++step)
        Step();
    EXPECT_TRUE(other.received.empty());
    RemoveNamedReference(m_session.get());
}

TEST_F(MetaserverHostTest, MessagesForEverybodyRunHereAndGoToEveryPeer)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& first = AddPeer();
    CRawPeer& second = AddPeer();
    Admit(first);
    Admit(second);
    // The counter is global and may still hold the runs of an earlier test.
    g_broadcastRuns = 0;
    m_session->PostCommand(new CBroadcast);
    // A message for one peer that no peer has goes nowhere.
    m_session->PostCommand(new CEchoAnswer(0x0100007F, 1));
    for (CRawPeer* peer : {&first, &second}) {
        const std::deque<CPeerPacket> packets = Receive(*peer, 1);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].channel, CNetConnection::kCommandChannel);
    }
    // The message ran once on the host, however many peers it was sent to; the raw peers receive
    // packets without executing them.
    EXPECT_EQ(g_broadcastRuns, 1);
    for (int step = 0; step < 20; ++step)
        Step();
    // Shows that neither peer got a second copy, nor the answer addressed to port 1.
    EXPECT_TRUE(first.received.empty());
    EXPECT_TRUE(second.received.empty());
}

// A notice for several clients goes to each of them once, with the bytes a
// message for that client alone has; a peer that is gone is passed over.
TEST_F(MetaserverHostTest, ANoticeForSeveralPeersReachesEachOnceAlike)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& first = AddPeer();
    CRawPeer& second = AddPeer();
    CRawPeer& outside = AddPeer();
    for (CRawPeer* peer : {&first, &second, &outside})
        Admit(*peer);
    // The notice itself has no address; the list names its receivers. Port 1 belongs to no peer
    // and must not keep the second peer, listed after it, from getting the notice. The third peer
    // is admitted but not listed.
    m_session->PostCommandToPeers(std::make_unique<CEchoAnswer>(),
                                  {{0x0100007F, first.GetPort()}, {0x0100007F, 1}, {0x0100007F, second.GetPort()}});
    m_session->PostCommand(new CEchoAnswer(0x0100007F, first.GetPort()));
    const std::deque<CPeerPacket> atFirst = Receive(first, 2);
    const std::deque<CPeerPacket> atSecond = Receive(second, 1);
    for (int step = 0; step < 20; ++step)
        Step();
    ASSERT_EQ(atFirst.size(), 2u);
    ASSERT_EQ(atSecond.size(), 1u);
    EXPECT_TRUE(first.received.empty());
    EXPECT_TRUE(second.received.empty());
    EXPECT_TRUE(outside.received.empty());
    EXPECT_EQ(atSecond[0].channel, CNetConnection::kCommandChannel);
    // All three packets are equal although one was posted for the first peer's own address, so the
    // target does not show in the bytes.
    EXPECT_EQ(atSecond[0].bytes.EncodeBase64(), atFirst[0].bytes.EncodeBase64());
    EXPECT_EQ(atFirst[1].bytes.EncodeBase64(), atFirst[0].bytes.EncodeBase64());
    std::unique_ptr<CCommand> read = ReadCommandPacket(atSecond[0].bytes.GetData(), atSecond[0].bytes.GetSize(), "x");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetType(), kEchoAnswerType);
}

// A client that left and comes back on the same port is sent its messages
// on its new connection, and nothing is sent once it left.
TEST_F(MetaserverHostTest, AClientBackOnItsPortIsFoundAgain)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& gone = AddPeer();
    Admit(gone);
    // Noted before the peer goes, because its successor has to bind the same port.
    const unsigned short port = gone.GetPort();
    gone.Disconnect();
    // The host must have noticed the departure before the lookup below can give -1, which stands
    // for no peer.
    ASSERT_TRUE(StepUntil([&] { return m_session->GetDepartedPeers().size() == 1; }));
    EXPECT_EQ(Host().FindPeer(0x0100007F, port), -1);
    // Destroys the old peer and with it its socket; the port has to be free before the new peer
    // can bind it.
    m_peers.clear();
    m_peers.push_back(std::make_unique<CRawPeer>(true, port));
    CRawPeer& back = *m_peers.back();
    back.ConnectTo(m_session->GetPort());
    ASSERT_TRUE(StepUntil([&] { return back.connected; }));
    Admit(back);
    EXPECT_NE(Host().FindConnectedPeer(0x0100007F, port), -1);
    m_session->PostCommand(new CEchoAnswer(0x0100007F, port));
    const std::deque<CPeerPacket> answer = Receive(back, 1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].channel, CNetConnection::kCommandChannel);
}

TEST_F(MetaserverHostTest, UnreadableEntriesAreDroppedByThePump)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    CByteBuffer junk;
    junk.Append("junk", 4);
    peer.Send(CNetConnection::kCommandChannel, junk);
    // The host queues the packet without reading it, so even bytes that are no command get this
    // far. The pump finds that out, removes the entry and does not count it.
    ASSERT_TRUE(StepUntil([&] { return Host().GetInboxSize() == 1; }));
    CLobbyRequestPump pump(Host());
    EXPECT_EQ(pump.Run(), 0);
    EXPECT_EQ(Host().GetInboxSize(), 0);
}

TEST_F(MetaserverHostTest, DepartedClientsLeaveTheSession)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    EXPECT_EQ(Host().GetMachineAddress(2), 0x0100007F);
    peer.Disconnect();
    ASSERT_TRUE(StepUntil([&] { return m_session->GetDepartedPeers().size() == 1; }));
    // The record of a departed peer keeps its machine id and port, so the server can still tell
    // who left after the machine list and the address lookup have forgotten it.
    EXPECT_EQ(m_session->GetDepartedPeers()[0].machineId, 2);
    EXPECT_EQ(m_session->GetDepartedPeers()[0].port, peer.GetPort());
    EXPECT_TRUE(m_session->GetMachines().IsEmpty());
    EXPECT_EQ(Host().GetMachineAddress(2), -1);
    EXPECT_TRUE(Logged("Client Dissconnneced\n"));
}

TEST_F(MetaserverHostTest, AHostThatCannotBindDoesNotConnect)
{
    CSession& first = StartHost(kSessionModeLobbyHost);
    // Asks for the port that the first session already holds. The failure shows in the return
    // value of Connect, and the first session is unaffected.
    CSession second(NetworkSessionParameters("Second", kSessionModeLobbyHost, first.GetPort()));
    EXPECT_FALSE(second.Connect(0));
    EXPECT_TRUE(first.Connect(0));
}

TEST_F(MetaserverHostTest, AJoiningClientKeepsTheChallenge)
{
    CSession& host = StartHost(kSessionModeLobbyHost);
    CSession client(NetworkSessionParameters(kLobbyClientSessionName, kSessionModeClient, host.GetPort()));
    {
        // Keeps the host answering from another thread while Connect runs on this one. The inner
        // scope ends the loop before the steps below update the host from this thread again.
        CBackgroundLoop loop([&] { host.Update(); });
        ASSERT_TRUE(client.Connect(0));
    }
    auto& role = dynamic_cast<CGameClient&>(client.GetConnection());
    // The challenge can arrive after Connect has returned, so both sides keep running until the
    // client has it. Step does not cover this client, which is why the condition updates it.
    ASSERT_TRUE(StepUntil([&] {
        client.Update();
        return role.GetLoginChallenge().has_value();
    }));
    EXPECT_EQ(role.GetLoginChallenge()->passwordCost, CMetaserverHost::kDefaultPasswordCost);
}

// A burst of lines for both peers, with a line for the first alone now and
// then; the marks each peer is to read, in order.
std::pair<std::vector<std::string>, std::vector<std::string>> PostBurst(CSession& session, CRawPeer& first,
                                                                      CRawPeer& second)
{
    const std::vector<CPeerAddress> both{{0x0100007F, first.GetPort()}, {0x0100007F, second.GetPort()}};
    std::vector<std::string> atFirst;
    std::vector<std::string> atSecond;
    // Posts without updating the session, so the whole burst is waiting when the caller runs the
    // first update.
    for (int line = 0; line < 600; ++line) {
        const std::string text = "#" + std::to_string(line) + "#";
        session.PostCommandToPeers(std::make_unique<CMetaserverDistributeChat>(text.c_str(), 0, 0, false), both);
        atFirst.push_back(text);
        atSecond.push_back(text);
        // True for 50, 150 and so on up to 550, six times in all. The first peer is thus to read
        // 606 messages and the second 600, with "#alone50#" right after "#50#".
        if (line % 100 == 50) {
            const std::string alone = "#alone" + std::to_string(line) + "#";
            session.PostCommand(new CMetaserverDistributeChat(alone.c_str(), 0x0100007F, first.GetPort(), false));
            atFirst.push_back(alone);
        }
    }
    return {atFirst, atSecond};
}

// A burst beyond what a peer may have unacknowledged goes out as the peer
// acknowledges it: one update sends a part, and in the end each peer has
// all of it in the order posted, its own messages and the ones for
// everybody included.
TEST_F(MetaserverHostTest, ABurstGoesOutAsItIsAcknowledgedWholeAndInOrder)
{
    StartHost(kSessionModeLobbyHost);
    RegisterCommandPrototype(std::make_unique<CMetaserverDistributeChat>());
    CRawPeer& first = AddPeer();
    CRawPeer& second = AddPeer();
    Admit(first);
    Admit(second);
    auto [atFirst, atSecond] = PostBurst(*m_session, first, second);
    // A message for everybody goes out at the end of the update.
    m_session->PostCommand(new CBroadcast);
    // The message for everybody carries no mark, so MarkOf gives an empty string for it. Expecting
    // that at the end of both lists shows that it does not overtake the burst.
    atFirst.emplace_back();
    atSecond.emplace_back();

    // A single update and then only the peer's side: the host handles no acknowledgement in
    // between, so what the peer finds is what the host sent without one. It must be more than
    // nothing and less than half of the burst.
    m_session->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first.Service(0);
    EXPECT_GT(first.received.size(), 0u);
    EXPECT_LT(first.received.size(), atFirst.size() / 2);

    // Waits for both peers before comparing, since they acknowledge at their own pace. The
    // comparisons check the number, the order and the content at once.
    EXPECT_TRUE(StepUntil([&] { return first.received.size() >= atFirst.size() && second.received.size() >= atSecond.size(); }));
    EXPECT_EQ(MarksOf(first.Take()), atFirst);
    EXPECT_EQ(MarksOf(second.Take()), atSecond);
}

// A peer that leaves while part of a burst waits for it lets go of its
// share of the messages; the other still reads every one.
TEST_F(MetaserverHostTest, APeerLeavingInABurstLeavesTheOtherItsMessages)
{
    StartHost(kSessionModeLobbyHost);
    RegisterCommandPrototype(std::make_unique<CMetaserverDistributeChat>());
    CRawPeer& first = AddPeer();
    CRawPeer& second = AddPeer();
    Admit(first);
    Admit(second);
    const std::vector<std::string> atFirst = PostBurst(*m_session, first, second).first;
    // One update puts part of the burst on its way and leaves the rest waiting, so the second peer
    // leaves with messages still queued for it.
    m_session->Update();
    second.Disconnect();

    EXPECT_TRUE(StepUntil([&] { return first.received.size() >= atFirst.size(); }));
    EXPECT_EQ(MarksOf(first.Take()), atFirst);
    // The departure itself must also get through, even though the session was busy with the burst.
    EXPECT_TRUE(StepUntil([&] { return !m_session->TakeDepartedPeers().empty(); }));
}

// A message that is not acknowledged yet is not sent again before the
// resend floor, however short the round trips on 127.0.0.1 were.
TEST_F(MetaserverHostTest, AnUnacknowledgedMessageIsNotResentBeforeTheFloor)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    // Lets the acknowledgements of the admission finish, so that no late datagram is counted
    // below.
    for (int step = 0; step < 20; ++step)
        Step();
    const unsigned int before = peer.GetReceivedDatagrams();
    m_session->PostCommand(new CEchoAnswer(0x0100007F, peer.GetPort()));
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(CPacedPeerQueue::kResendFloorMilliseconds / 2);
    // The host keeps running for half the floor while the peer is not serviced and so acknowledges
    // nothing. A resend in this time would raise the count of datagrams to 2.
    while (std::chrono::steady_clock::now() < until)
        m_session->Update();
    peer.Service(0);
    EXPECT_EQ(peer.GetReceivedDatagrams() - before, 1u);
    EXPECT_EQ(peer.Take().size(), 1u);
}

// Traffic steadier than the service wait, requests every 5 ms against a
// wait of 50 or datagrams without a pause, still lets an update end while
// it goes on: only the update's first service call waits, and the update
// reads on for a budget at most.
TEST_F(MetaserverHostTest, RequestsComingFasterThanTheServiceWaitStillLetAnUpdateEnd)
{
    StartHost(kSessionModeLobbyHost);
    m_session->GetConnection().SetServiceWait(50);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    CEchoRequest echo;
    CStrayDatagrams strays;
    // Two kinds of traffic that never leave a pause of 50 ms: real requests ten times as often as
    // that, and datagrams that bring no event. An update that waited for quiet would last as long
    // as they do.
    const std::vector<std::pair<const char*, std::function<void()>>> paces{
        {"requests every 5 ms",
         [&] {
             peer.SendCommand(echo);
             peer.Service(0);
             std::this_thread::sleep_for(std::chrono::milliseconds(5));
         }},
        {"datagrams without a pause", [&] { strays.Send(m_session->GetPort(), 1); }}};
    for (const auto& [pace, send] : paces) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Atomic because the traffic's thread sets it while this thread reads it.
        std::atomic<bool> trafficOver{false};
        // Sends for five seconds and then sets the flag instead. While the loop lives, the peer is
        // used by its thread alone; this thread only updates the host.
        CBackgroundLoop traffic([&] {
            if (std::chrono::steady_clock::now() < until)
                send();
            else
                trafficOver = true;
        });
        // Gives the traffic a head start, so the update begins in the middle of it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_session->Update();
        // The flag is still unset when the update returned before the five seconds were over.
        EXPECT_FALSE(trafficOver) << pace;
    }
}

// One service call reads a few hundred datagrams at most and tells nothing
// of those that bring no event: the update reads on while the socket holds
// any, so that requests behind a backlog reach the inbox at once.
TEST_F(MetaserverHostTest, OneUpdateTakesInTheRequestsBehindABacklogOfDatagrams)
{
    StartHost(kSessionModeLobbyHost);
    CRawPeer& peer = AddPeer();
    Admit(peer);
    CEchoRequest echo;
    peer.SendCommand(echo);
    // The strays lie between the first request and the last two, and 600 are more than one service
    // call reads. All three requests are in the inbox after a single update only if it goes on
    // reading past the strays.
    CStrayDatagrams().Send(m_session->GetPort(), 600);
    peer.SendCommand(echo);
    peer.SendCommand(echo);
    m_session->Update();
    EXPECT_EQ(Host().GetInboxSize(), 3);
}

} // namespace
