/*
 * Tests the host's side of the protocol with bare peers that send and collect packets without any
 * game logic of their own. A peer first connects, which gives it no rights, and becomes a machine
 * only when it asks to join and gets an id. The fixture updates the host and services the peers on
 * one thread, so nothing moves between steps. Tests judge the host by the packets each peer gets,
 * by the shared execution log, by the recorded session events and by exact log lines. Taking
 * packets from a peer empties its store, so the order of the take calls decides what a later check
 * sees.
 */
#include "morvanelib/net/gameserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/net/command.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

// Milliseconds an update waits for the next event in the test that needs
// two packets handled in one update.
constexpr int kBothPacketsWait = 500;

class CEventRecorder : public CSessionInfoObserver
{
public:
    void OnSessionEvent(int event) override { events.push_back(event); }
    std::vector<int> events;
};

// Control packets are skipped, as only those on the command channel can be read as commands. The
// order of arrival is kept.
std::vector<std::unique_ptr<CCommand>> Commands(const std::deque<CPeerPacket>& packets)
{
    std::vector<std::unique_ptr<CCommand>> commands;
    for (const CPeerPacket& packet : packets) {
        if (packet.channel == CNetConnection::kCommandChannel)
            commands.push_back(ReadCommandPacket(packet.bytes.GetData(), packet.bytes.GetSize(), "Peer"));
    }
    return commands;
}

// Compares whole lines, so the text has to include the newline that ends the logged line.
bool Contains(const std::vector<CString>& lines, const char* text)
{
    return std::find(lines.begin(), lines.end(), CString(text)) != lines.end();
}

// A hosting session on an ephemeral port of 127.0.0.1 and bare clients.
class GameServerTest : public testing::Test
{
protected:
    GameServerTest()
    {
        // With no wait, an update handles what has already arrived and returns at once.
        m_server.GetConnection().SetServiceWait(0);
        m_server.AddObserver(&m_events);
        SetLogManager(new CRecordingLog(&m_log));
    }
    // The recorders are members, and the event recorder is destroyed before the server, so both
    // are detached while they still exist.
    ~GameServerTest() override
    {
        m_server.RemoveObserver(&m_events);
        SetLogManager(nullptr);
    }

    // Only peers in the list are serviced. A peer taken out of it stays connected but falls
    // silent, which one test uses.
    void Step()
    {
        m_server.Update();
        for (CRawPeer* peer : m_peers)
            peer->Service();
    }

    bool StepUntil(const std::function<bool()>& done)
    {
        return ::StepUntil([this] { Step(); }, done);
    }

    // A bare client that has connected, not yet asked to join.
    CRawPeer& AddPeer()
    {
        // The peer is owned apart from the list of serviced ones, so removing it from that list
        // does not end it, and the returned reference stays valid.
        m_ownedPeers.push_back(std::make_unique<CRawPeer>());
        CRawPeer& peer = *m_ownedPeers.back();
        m_peers.push_back(&peer);
        peer.ConnectTo(m_server.GetPort());
        EXPECT_TRUE(StepUntil([&] { return peer.connected; }));
        return peer;
    }

    // Asks to join and waits for the game state, the last answer.
    std::vector<Record> Join(CRawPeer& peer)
    {
        // The answer may be spread over several steps. Each take empties the peer, so the packets
        // are gathered here until the game state shows that the admission is complete.
        peer.SendRecord(EControlType::ConnectionRequest);
        std::deque<CPeerPacket> packets;
        EXPECT_TRUE(StepUntil([&] {
            for (CPeerPacket& packet : peer.Take())
                packets.push_back(packet);
            return !packets.empty() && packets.back().GetRecord().type == EControlType::GameState;
        }));
        return Records(packets);
    }

    // Steps until the peer has that many packets.
    std::deque<CPeerPacket> Receive(CRawPeer& peer, std::size_t count)
    {
        // This waits for at least the given count and then takes all that is there, so a caller
        // that needs an exact number has to check the size itself.
        EXPECT_TRUE(StepUntil([&] { return peer.received.size() >= count; }));
        return peer.Take();
    }

    // Declared first, the log lines outlast the server and anything it writes while it is being
    // destroyed.
    std::vector<CString> m_log;
    CTestCommandRegistration m_registration;
    CSession m_server{NetworkSessionParameters("Host", kSessionModeServer, 0)};
    CEventRecorder m_events;
    std::vector<std::unique_ptr<CRawPeer>> m_ownedPeers;
    std::vector<CRawPeer*> m_peers;
};

TEST_F(GameServerTest, AdmissionGivesIdsMachinesBackupHostTickAndGameState)
{
    CRawPeer& first = AddPeer();
    // The host's tick moves on with its updates, so the tick sent during the admission can only be
    // checked against this lower bound.
    const int tick = m_server.GetTick();
    const std::vector<Record> firstAnswer = Join(first);
    ASSERT_EQ(firstAnswer.size(), 7u);
    // The id has to come first, since a client drops commands that reach it before its id. The
    // list of machines that follows includes the newcomer itself.
    EXPECT_EQ(firstAnswer[0], Record(EControlType::MachineId, 2));
    EXPECT_EQ(firstAnswer[1], Record(EControlType::MachineJoined, 1));
    EXPECT_EQ(firstAnswer[2], Record(EControlType::MachineJoined, 2));
    EXPECT_EQ(firstAnswer[3], Record(EControlType::BackupHost, 2));
    EXPECT_EQ(firstAnswer[4].first, EControlType::BackupHostAddress);
    EXPECT_EQ(firstAnswer[5].first, EControlType::TickReset);
    EXPECT_GE(firstAnswer[5].second, tick);
    EXPECT_EQ(firstAnswer[6], Record(EControlType::GameState, 0));
    EXPECT_EQ(m_events.events, std::vector<int>{kSessionEventPeerJoined});

    CRawPeer& second = AddPeer();
    const std::vector<Record> secondAnswer = Join(second);
    ASSERT_GE(secondAnswer.size(), 5u);
    EXPECT_EQ(secondAnswer[0], Record(EControlType::MachineId, 3));
    EXPECT_EQ(secondAnswer[1], Record(EControlType::MachineJoined, 1));
    EXPECT_EQ(secondAnswer[2], Record(EControlType::MachineJoined, 2));
    EXPECT_EQ(secondAnswer[3], Record(EControlType::MachineJoined, 3));
    // The designation is repeated to all: the first machine stays backup host.
    EXPECT_EQ(secondAnswer[4], Record(EControlType::BackupHost, 2));
    // The machine already in the game hears only of the newcomer, followed by the repeated
    // designation with its address; it gets no new id.
    const std::vector<Record> toFirst = Records(Receive(first, 3));
    EXPECT_EQ(toFirst[0], Record(EControlType::MachineJoined, 3));
    EXPECT_EQ(toFirst[1], Record(EControlType::BackupHost, 2));

    // A second request of an admitted machine gets no second id.
    first.SendRecord(EControlType::ConnectionRequest);
    // The log line shows that the host has handled the request. Without waiting for it, an empty
    // store would prove nothing.
    EXPECT_TRUE(StepUntil([&] { return Contains(m_log, "Repeated connection request from machine 2 ignored\n"); }));
    EXPECT_TRUE(Records(first.Take()).empty());

    // Ids are never reused.
    first.Disconnect();
    // Two machines remain, the host and machine 3.
    EXPECT_TRUE(StepUntil([&] { return m_server.GetMachines().GetSize() == 2; }));
    CRawPeer& third = AddPeer();
    EXPECT_EQ(Join(third)[0], Record(EControlType::MachineId, 4));
}

TEST_F(GameServerTest, RequestsAreAnswered)
{
    CRawPeer& peer = AddPeer();
    peer.SendRecord(EControlType::VersionRequest);
    // The version request is answered with two packets, the version first and the session type
    // after it.
    std::deque<CPeerPacket> answer = Receive(peer, 2);
    ASSERT_EQ(answer.size(), 2u);
    ControlRecord record;
    CByteBuffer payload;
    // The version travels as the payload of its record, so the packet is decoded in two stages:
    // first the record, then the version inside its payload.
    ASSERT_TRUE(DecodeControlRecord(answer[0].bytes.GetData(), answer[0].bytes.GetSize(), record, payload));
    EXPECT_EQ(record.type, EControlType::VersionMessage);
    CVersion version;
    ASSERT_TRUE(ReadVersionPayload(payload, version));
    EXPECT_EQ(version.GetName(), CString("test"));
    EXPECT_EQ(Records({answer[1]}), std::vector<Record>{Record(EControlType::TypeReply, 3)});

    peer.SendRecord(EControlType::GameInfoRequest);
    answer = Receive(peer, 3);
    ASSERT_EQ(answer.size(), 3u);
    // Only the first two packets are records. The third is the bare name and has to be read with
    // the name functions.
    EXPECT_EQ(Records({answer[0], answer[1]}),
              (std::vector<Record>{{EControlType::TypeReply, 3}, {EControlType::GameStatus, 1}}));
    EXPECT_TRUE(IsGameNamePacket(answer[2].bytes.GetData(), answer[2].bytes.GetSize()));
    EXPECT_EQ(DecodeGameNamePacket(answer[2].bytes.GetData(), answer[2].bytes.GetSize()), CString("Default Game"));
    // Twelve is the number of characters in the name: neither a record header nor an ending zero
    // is sent.
    EXPECT_EQ(answer[2].bytes.GetSize(), 12);

    // Both requests go out before any answer is awaited, so this also checks that they are
    // answered in order.
    peer.SendRecord(EControlType::Rejoin, 7);
    peer.SendRecord(EControlType::TypeRequest);
    EXPECT_EQ(Records(Receive(peer, 2)),
              (std::vector<Record>{{EControlType::NotMigrating, 0}, {EControlType::TypeReply, 3}}));
}

TEST_F(GameServerTest, BannedAddressGetsBannedAndNoId)
{
    CRawPeer& first = AddPeer();
    Join(first);
    // The ban is given by machine id but bars the address, so the second peer on the same address
    // is refused too.
    m_server.BanMachine(2);
    CRawPeer& second = AddPeer();
    // The admission of the first peer left a line about its own request, which would spoil the
    // check that no such line is written for the banned one.
    m_log.clear();
    second.SendRecord(EControlType::ConnectionRequest);
    EXPECT_EQ(Records(Receive(second, 1)), std::vector<Record>{Record(EControlType::Banned, 0)});
    EXPECT_TRUE(Contains(m_log, "Banned client attempt\n"));
    EXPECT_FALSE(Contains(m_log, "Connection request received\n"));
}

TEST_F(GameServerTest, RelayNumbersAdmittedCommandsFromOneCounter)
{
    CRawPeer& first = AddPeer();
    Join(first);
    CRawPeer& second = AddPeer();
    Join(second);
    // Clears what the first peer got when the second joined, so that its next packet is the
    // relayed command.
    first.Take();
    CRawPeer& stranger = AddPeer();

    CTestCommand command(10);
    // The first command of a game has number 2.
    command.SetIdentity(2);
    first.SendCommand(command);
    std::deque<CPeerPacket> atSecond = Receive(second, 1);
    std::vector<std::unique_ptr<CCommand>> relayed = Commands(atSecond);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0]->GetIdentity(), 2u);
    // The sender gets its own command back as well, because a client waits for the host's copy
    // before it runs it. The peers here run nothing, so the log holds only the host's single
    // execution.
    EXPECT_EQ(Commands(Receive(first, 1))[0]->GetIdentity(), 2u);
    EXPECT_EQ(CTestCommand::ExecutionLog(), std::vector<int>{10});

    // Not relayed and no number: a stale identity, a command an unadmitted
    // peer sends, one the sender may not send (checked as the peer's
    // machine), an invalid one, and an asynchronous one, which runs here only.
    first.SendCommand(command);
    CGuardedTestCommand guarded(20, 3);
    // The identities the first peer sends keep rising, 3, 4, 5 and 6, because the host compares
    // each with the last one processed from that peer. A repeated number would be dropped as stale
    // before the rule under test is reached.
    guarded.SetIdentity(3);
    first.SendCommand(guarded);
    CTestCommand fromStranger(30);
    fromStranger.SetIdentity(9);
    stranger.SendCommand(fromStranger);
    CTestCommand invalid(-1);
    invalid.SetIdentity(4);
    first.SendCommand(invalid);
    CTestCommand asynchronous(40, true);
    asynchronous.SetIdentity(5);
    first.SendCommand(asynchronous);
    CTestCommand next(50);
    // The peer's number 6 is not what the others see: the host gives the relayed command the next
    // number from its own counter, 3 or 4.
    next.SetIdentity(6);
    first.SendCommand(next);
    m_server.PostCommand(new CTestCommand(60));

    std::vector<std::unique_ptr<CCommand>> arrived;
    EXPECT_TRUE(StepUntil([&] {
        for (std::unique_ptr<CCommand>& relayedCommand : Commands(second.Take()))
            arrived.push_back(std::move(relayedCommand));
        return arrived.size() >= 2;
    }));
    // The extra steps give a command that should have been dropped time to turn up, which is what
    // makes the exact count of two below meaningful.
    for (int step = 0; step < 5; ++step)
        Step();
    for (std::unique_ptr<CCommand>& relayedCommand : Commands(second.Take()))
        arrived.push_back(std::move(relayedCommand));
    ASSERT_EQ(arrived.size(), 2u);
    // The host's own command and the client's take the next two numbers in
    // the order the host handles them.
    std::vector<int> values;
    std::vector<unsigned int> identities;
    for (const std::unique_ptr<CCommand>& relayedCommand : arrived) {
        values.push_back(static_cast<CTestCommand&>(*relayedCommand).GetValue());
        identities.push_back(relayedCommand->GetIdentity());
    }
    // Only the values are sorted, since either command may be handled first. The identities stay
    // in order of arrival and have to be 3, then 4.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{50, 60}));
    EXPECT_EQ(identities, (std::vector<unsigned int>{3, 4}));
    // The host ran 40 although it was not relayed, while the refused 20, 30 and -1 are absent.
    std::vector<int> executed = CTestCommand::ExecutionLog();
    std::sort(executed.begin(), executed.end());
    EXPECT_EQ(executed, (std::vector<int>{10, 40, 50, 60}));
    ASSERT_FALSE(CGuardedTestCommand::Senders().empty());
    // The sender is identified by the machine id of the peer the packet came from.
    EXPECT_EQ(CGuardedTestCommand::Senders().front().machineId, 2);
    EXPECT_TRUE(Contains(m_log, "Command from a peer without a machine id dropped\n"));
    EXPECT_TRUE(Contains(m_log, "Out of order message with id 2 Last id processed from client 2 was 2\n"));
    EXPECT_TRUE(std::any_of(m_log.begin(), m_log.end(), [](const CString& line) {
        return line.Find("COMMAND LOST! 1790; Sent: 65535; Received: ", 0) == 0;
    }));
}

// A machine admitted in the update that relays a command got that command
// before its id, which a client drops, and the game state holds it only once
// it has run: it must come again after the id.
TEST_F(GameServerTest, CommandRelayedInTheUpdateOfAnAdmissionReachesTheNewMachine)
{
    CRawPeer& first = AddPeer();
    Join(first);
    CRawPeer& second = AddPeer();
    CTestCommand command(10);
    command.SetIdentity(2);
    first.SendCommand(command);
    second.SendRecord(EControlType::ConnectionRequest);
    // One update handles both packets: it waits for events until none has
    // come for a while, however late the loopback delivers the second.
    m_log.clear();
    // The long wait applies to one update only and is taken back at once, as the steps that follow
    // would each be held up by it.
    m_server.GetConnection().SetServiceWait(kBothPacketsWait);
    m_server.Update();
    m_server.GetConnection().SetServiceWait(0);
    // These two lines confirm the premise that a single update handled both the command and the
    // admission. Without it the rest would pass without testing anything.
    ASSERT_TRUE(Contains(m_log, "COMMAND RECEIVED\n"));
    ASSERT_TRUE(Contains(m_log, "New Client Connected\n"));
    std::deque<CPeerPacket> packets;
    EXPECT_TRUE(StepUntil([&] {
        for (CPeerPacket& packet : second.Take())
            packets.push_back(packet);
        return !Commands(packets).empty() && !Records(packets).empty();
    }));
    for (int step = 0; step < 5; ++step)
        Step();
    for (CPeerPacket& packet : second.Take())
        packets.push_back(packet);
    // The search is limited to control packets because a command packet cannot be read as a
    // record.
    const auto id = std::find_if(packets.begin(), packets.end(), [](const CPeerPacket& packet) {
        return packet.channel == CNetConnection::kControlChannel && packet.GetRecord().type == EControlType::MachineId;
    });
    ASSERT_NE(id, packets.end());
    // Counting starts at the id. A copy that came before it is allowed and not counted, but
    // exactly one has to follow.
    const std::vector<std::unique_ptr<CCommand>> afterId = Commands(std::deque<CPeerPacket>(id, packets.end()));
    ASSERT_EQ(afterId.size(), 1u);
    EXPECT_EQ(static_cast<CTestCommand&>(*afterId[0]).GetValue(), 10);
    // The repeated command keeps the number it was relayed with; a fresh one would leave a gap in
    // the numbering.
    EXPECT_EQ(afterId[0]->GetIdentity(), 2u);
}

TEST_F(GameServerTest, AsynchronousOwnCommandGoesToItsTargetOnly)
{
    CRawPeer& first = AddPeer();
    Join(first);
    CRawPeer& second = AddPeer();
    Join(second);
    first.Take();
    auto* command = new CTestCommand(70, true);
    command->SetTarget(static_cast<unsigned int>(m_server.GetMachineAddress(3)));
    // Both peers have the same address, so only the port tells the target from the other one.
    command->SetTargetPort(m_server.GetMachinePort(3));
    m_server.PostCommand(command);
    EXPECT_EQ(Commands(Receive(second, 1)).size(), 1u);
    // A copy sent to the wrong peer gets time to arrive before its absence is checked.
    for (int step = 0; step < 5; ++step)
        Step();
    EXPECT_TRUE(Commands(first.Take()).empty());
    // The host does not run an asynchronous command it addresses to another machine.
    EXPECT_TRUE(CTestCommand::ExecutionLog().empty());
}

TEST_F(GameServerTest, HeartbeatGoesOutOnEveryEleventhUpdate)
{
    // This peer has not asked to join: heartbeats go to every connected peer, admitted or not.
    CRawPeer& peer = AddPeer();
    std::vector<int> heartbeats;
    EXPECT_TRUE(StepUntil([&] {
        for (const Record& record : Records(peer.Take())) {
            if (record.first == EControlType::TickHeartbeat)
                heartbeats.push_back(record.second);
        }
        return heartbeats.size() >= 3;
    }));
    ASSERT_GE(heartbeats.size(), 3u);
    // The heartbeat carries the tick, so the values leave a remainder of 10 when divided by 11,
    // for instance 10, 21 and 32.
    EXPECT_EQ(heartbeats[0] % 11, 10);
    EXPECT_EQ(heartbeats[1], heartbeats[0] + 11);
    EXPECT_EQ(heartbeats[2], heartbeats[1] + 11);
}

TEST_F(GameServerTest, DepartureMovesTheBackupHostAndIsAnnounced)
{
    CRawPeer& first = AddPeer();
    Join(first);
    CRawPeer& second = AddPeer();
    Join(second);
    // The two joins have left events of their own; clearing them leaves the departure alone to be
    // compared.
    m_events.events.clear();
    first.Disconnect();
    std::vector<Record> records;
    EXPECT_TRUE(StepUntil([&] {
        for (const Record& record : Records(second.Take()))
            records.push_back(record);
        return !records.empty() && records.back().first == EControlType::MachineLeft;
    }));
    ASSERT_EQ(records.size(), 3u);
    // Machine 2 was the backup host, so its successor and the address of that machine are
    // announced before the departure itself.
    EXPECT_EQ(records[0], Record(EControlType::BackupHost, 3));
    EXPECT_EQ(records[1].first, EControlType::BackupHostAddress);
    EXPECT_EQ(records[2], Record(EControlType::MachineLeft, 2));
    EXPECT_EQ(m_events.events, std::vector<int>{kSessionEventPeersDeparted});
    ASSERT_EQ(m_server.GetDepartedPeers().size(), 1u);
    EXPECT_EQ(m_server.GetDepartedPeers()[0].machineId, 2);
    // The departed machine has no address any more, which is reported as -1; its id is still found
    // among the departed peers.
    EXPECT_EQ(m_server.GetMachineAddress(2), -1);
    EXPECT_NE(m_server.GetMachineAddress(3), -1);
}

TEST_F(GameServerTest, DropAndDisconnectReachTheClientsAtOnce)
{
    CRawPeer& peer = AddPeer();
    Join(peer);
    m_server.KickMachine(2);
    EXPECT_EQ(Records(Receive(peer, 1)), std::vector<Record>{Record(EControlType::DropMachine, 2)});
    m_server.Disconnect(50);
    // From here only the peer is serviced. The host is not updated again, so its notice has to go
    // out within the 50 milliseconds of the call.
    EXPECT_TRUE(::StepUntil([&] { peer.Service(); }, [&] { return peer.disconnected; }));
}

// The host's heartbeats keep reliable traffic going to every peer. A peer
// it never admitted is no machine of the game: its silence is not waited for.
TEST_F(GameServerTest, AMachineThatStopsAnsweringIsWaitedForUntilItAnswersAgain)
{
    CRawPeer& joined = AddPeer();
    Join(joined);
    // This peer connects but does not join, so it can show that only admitted machines are waited
    // for.
    AddPeer();
    const CNetConnection& connection = m_server.GetConnection();
    // Starts from a point where nothing is outstanding, so the wait measured below comes from the
    // silence alone.
    EXPECT_TRUE(StepUntil([&] { return connection.GetLongestAcknowledgementWait() == 0; }));

    // The peers stay connected but are no longer serviced, so ENet on their side sends no
    // acknowledgements.
    m_peers.clear();
    constexpr int kSilence = 1000;
    EXPECT_TRUE(StepUntil([&] { return connection.GetLongestAcknowledgementWait() > kSilence; }));
    const int waited = connection.GetLongestAcknowledgementWait();
    // The wait has to go on growing, not stop at the first value above the limit.
    EXPECT_TRUE(StepUntil([&] { return connection.GetLongestAcknowledgementWait() > waited; }));

    // Only the joined peer answers again. The other one stays silent, so the wait can return to
    // zero only if that peer is not counted.
    m_peers.push_back(&joined);
    EXPECT_TRUE(StepUntil([&] { return connection.GetLongestAcknowledgementWait() == 0; }));
    // A silence of this length is not treated as a departure, so the only event is still the join.
    EXPECT_EQ(m_events.events, std::vector<int>{kSessionEventPeerJoined});
}

TEST(GameServerHost, PeerLimitIsClampedAndATakenPortIsRefused)
{
    std::vector<CString> log;
    SetLogManager(new CRecordingLog(&log));
    {
        // ENet supports at most 4095 peers for one host. Asking for more lowers the limit with a
        // log line and does not make hosting fail.
        CSession first(NetworkSessionParameters("First", kSessionModeServer, 0, 10000));
        EXPECT_TRUE(first.Connect(0));
        EXPECT_TRUE(Contains(log, "A host takes at most 4095 peers, not 10000\n"));
        // The first session is still hosting on this port, so binding it a second time has to
        // fail.
        CSession second(NetworkSessionParameters("Second", kSessionModeServer, first.GetPort()));
        EXPECT_FALSE(second.Connect(0));
        EXPECT_TRUE(Contains(log, ("Could not host a game on port " + CString::FromInt(first.GetPort()) + "\n")
                                      .GetCharPtr()));
        // A session that could not host may still be updated; the call has no result to check and
        // only has to return.
        second.Update();
    }
    // The sessions have ended with the inner block, so what they log on the way out still reaches
    // the recorder, which is removed before the vector it fills.
    SetLogManager(nullptr);
}

} // namespace
