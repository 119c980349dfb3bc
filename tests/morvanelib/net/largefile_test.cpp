/*
 * Checks how save data moves from the host to joining machines, either in chunks through the
 * session's own commands or as one frame over a separate TCP link. The early tests work offline on
 * single functions and commands, while the later ones join real sessions and exchange frames over
 * loopback sockets. The log manager, the large file port and the shared link are global to the
 * process, so the fixture sets the first two and puts them back, and tests see the link appear and
 * vanish with the transfers. What happens is read from recorded log lines and from the handler's
 * recorded calls. Nothing advances by itself: a test has to keep updating transfers, sockets and
 * sessions until the awaited state is reached.
 */
#include "morvanelib/net/largefile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/log/logmanager.h"
#include "morvanelib/net/largefilecommands.h"
#include "morvanelib/net/tcpclient.h"
#include "morvanelib/net/tcplink.h"
#include "morvanelib/net/tcpserver.h"
#include "morvanelib/tokens/id.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/morvanelib/net/tcppeer.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

// The members stand in the order of OnProgress's arguments, because the handler fills the struct
// by position.
struct CReport
{
    int machineId;
    float progress;
    bool done;
};

// The set-up screen's part: keeps what it hears and the transfers it gets.
class CRecordingHandler : public CLargefileHandlerInterface
{
public:
    void OnProgress(int machineId, float progress, bool done) override
    {
        reports.push_back({machineId, progress, done});
    }
    void OnTransferRefused(int machineId) override { refusals.push_back(machineId); }
    // emplace_back wraps the raw pointer in a unique_ptr, so the handler owns the transfer from
    // here and deletes it when the list goes.
    void OnTransferStarted(CLargeFileTransfer* transfer) override { started.emplace_back(transfer); }
    CSession* GetSession() override { return session; }

    // Not owned, and null until a test sets it. Tests point it at a session that is still alive
    // while reports come in.
    CSession* session = nullptr;
    std::vector<CReport> reports;
    std::vector<int> refusals;
    std::vector<std::unique_ptr<CLargeFileTransfer>> started;
};

// The pattern makes lost or swapped pieces visible. Within 256 bytes no value repeats, as 13 is
// odd, and index / 256 shifts each following block: byte 0 is 0, byte 256 is 1 and byte 1024,
// where the second chunk begins, is 4. A pattern of index * 13 alone would look the same in each
// full chunk.
CByteBuffer MakeBlob(int size)
{
    CByteBuffer blob;
    for (int index = 0; index < size; ++index)
        blob.AppendByte(static_cast<unsigned char>(index * 13 + index / 256));
    return blob;
}

// 64 lower-case hex characters, the form a digest must have to be valid. The bad digests below are
// made from it by cutting it to 63 characters or by putting a "g" in the last place.
const CString kDigest("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

// The caller owns the result and has to wrap it in a unique_ptr. The other arguments are valid in
// themselves, so the digest alone decides whether the command is.
CStartFileTransfer* WithDigest(const CString& digest)
{
    auto* start = new CStartFileTransfer(CID{CLargeFileTransfer::kIdType, 1}, 5, "a", 0, CStartFileTransfer::kTcpMode, 2);
    start->SetDigest(digest);
    return start;
}

// Counts lines, not occurrences: a line that holds the text twice counts once, and the text may
// stand anywhere in it.
int CountLines(const std::vector<CString>& lines, const char* text)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [text](const CString& line) {
        return line.GetString().find(text) != std::string::npos;
    }));
}

// The command as another machine reads it, or null.
template <class TCommand>
std::unique_ptr<TCommand> RoundTrip(TCommand& command)
{
    const CByteBuffer packet = WriteCommandPacket(command);
    std::unique_ptr<CCommand> copy = ReadCommandPacket(packet.GetData(), packet.GetSize(), "Peer");
    // A failed read and a command of another class both end as null here, so callers assert the
    // copy before they read its fields.
    return std::unique_ptr<TCommand>(dynamic_cast<TCommand*>(copy.release()));
}

// The transfer commands registered, a handler, and the log kept.
class LargeFileTest : public testing::Test
{
protected:
    LargeFileTest()
    {
        RegisterCommandPrototype(std::make_unique<CStartFileTransfer>());
        RegisterCommandPrototype(std::make_unique<CSendChunk>());
        RegisterCommandPrototype(std::make_unique<CChunkReceived>());
        SetLogManager(new CRecordingLog(&m_lines));
        // Port 0 lets the system choose a free port, so tests don't collide with a running game or
        // each other. Tests that need the number ask the link or the server for it.
        SetLargeFilePort(0);
    }
    ~LargeFileTest() override
    {
        // The recording log writes into m_lines, which is destroyed right after this body, so it
        // has to be detached first.
        SetLogManager(nullptr);
        SetLargeFilePort(CTcpLink::kDefaultPort);
    }

    // The handler's fixed id needs the identity tables.
    struct CIdentities
    {
        // As the first member this is constructed before m_handler further down. The constructor
        // body would be too late, since members are built before it runs.
        CIdentities() { InitIDSystem(0, 0); }
    } m_identities;
    CTestCommandRegistration m_registration;
    std::vector<CString> m_lines;
    CRecordingHandler m_handler;
};

// Offline the sending transfer is its own receiver, so the chunks come back
// to it one after the other.
TEST_F(LargeFileTest, ChunkedBlobTravelsInChunksOfAtMost1024Bytes)
{
    const struct Case
    {
        int size;
        // The expected chunk sizes: 2500 = 1024 + 1024 + 452, while 2048 is an exact multiple and
        // must not bring an empty third chunk. An empty blob has no chunks and still has to count
        // as complete.
        std::vector<int> chunks;
    } cases[] = {{2500, {1024, 1024, 452}}, {2048, {1024, 1024}}, {0, {}}};
    for (const Case& c : cases) {
        // The log outlives the cases, and without clearing it a "#0 size: 1024" line of the
        // previous case would be counted again.
        m_lines.clear();
        CSession session(OfflineSessionParameters("Offline"));
        session.Connect(0);
        m_handler.session = &session;
        m_handler.reports.clear();
        CLargeFileTransfer transfer(CID{}, session.GetMachineId());
        transfer.SetSession(&session);
        transfer.SetName("save", 77);
        const CByteBuffer blob = MakeBlob(c.size);
        transfer.SendBlob(blob);
        transfer.SendNextChunk();
        EXPECT_EQ(transfer.GetTotal(), static_cast<int>(c.chunks.size())) << c.size;
        // The session hasn't been updated yet, so these lines show that the whole blob is cut up
        // front. For 2500 bytes they are "Appending #0 size: 1024", "#1 size: 1024" and "#2 size:
        // 452", once each.
        for (std::size_t index = 0; index < c.chunks.size(); ++index)
            EXPECT_EQ(CountLines(m_lines, ("Appending #" + std::to_string(index) + " size: " +
                                           std::to_string(c.chunks[index])).c_str()),
                      1)
                << c.size;
        // Ten updates are more than the largest case, with three chunks, needs for its round
        // trips.
        for (int step = 0; step < 10; ++step)
            session.Update();
        EXPECT_TRUE(transfer.IsComplete()) << c.size;
        EXPECT_EQ(Bytes(*transfer.GetBlob()), Bytes(blob)) << c.size;
        EXPECT_EQ(transfer.GetName(), CString("save"));
        EXPECT_EQ(transfer.GetDataValue(), 77);
        // One report per chunk is expected because even a third of the blob is far above the one
        // percent step. The empty blob gives no report, and its progress stays 0 although it is
        // complete.
        ASSERT_EQ(m_handler.reports.size(), c.chunks.size()) << c.size;
        if (!c.chunks.empty())
            EXPECT_FLOAT_EQ(m_handler.reports.back().progress, 1.0f);
        else
            EXPECT_EQ(transfer.GetProgress(), 0.0f);
    }
}

// The step since the last report must be strictly greater than one percent of the total. With a
// total of 1000, going from 500 to 520 is 2 % and due, 505 is 0.5 % and not, and 510 is exactly 1
// % and not due either. A total of 0 is never due, whatever has been done.
TEST(LargeFileReports, ComeInStepsAboveOnePercent)
{
    const struct Case
    {
        int done;
        int lastReported;
        int total;
        bool due;
    } cases[] = {
        {520, 500, 1000, true},   {505, 500, 1000, false}, {510, 500, 1000, false},
        {1000, 0, 1000, true},    {5, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsReportDue(c.done, c.lastReported, c.total), c.due) << c.done << " after " << c.lastReported;
}

TEST(LargeFileErrors, EachDistinctErrorIsReportedOnce)
{
    CLargeFileTransfer transfer(CID{}, 2);
    EXPECT_TRUE(transfer.IsOk());
    // True means there is nothing new to report. After a new error the first call gives false and
    // later calls give true again, so a caller can ask at each update and show the message once.
    EXPECT_TRUE(transfer.TakeFirstReport());
    transfer.SetError(CTcpException(__LINE__, "tcp", 104, " when sending data."));
    EXPECT_FALSE(transfer.IsOk());
    EXPECT_FALSE(transfer.TakeFirstReport());
    EXPECT_TRUE(transfer.TakeFirstReport());
    // Number and text are those of the first error but __LINE__ differs, so the place where an
    // error was raised doesn't make it a new one. The error 111 below does count as new.
    transfer.SetError(CTcpException(__LINE__, "tcp", 104, " when sending data."));
    EXPECT_TRUE(transfer.TakeFirstReport());
    transfer.SetError(CTcpException(__LINE__, "tcp", 111, " when calling connect."));
    EXPECT_FALSE(transfer.TakeFirstReport());
    EXPECT_EQ(transfer.GetErrorText(), CString("TCP Error: 111 when calling connect."));
}

// Transfer ids have a numbering of their own.
TEST(LargeFileIds, LeaveTheGamesNumberingAlone)
{
    // Two ids taken from the game's numbering enclose the two transfers. The second being exactly
    // one higher proves that neither transfer used up a number, though both were given an empty id
    // and had to find their own.
    const CID before = CID::New();
    const CLargeFileTransfer first(CID{}, 2);
    const CLargeFileTransfer second(CID{}, 3);
    EXPECT_EQ(first.GetID().type, CLargeFileTransfer::kIdType);
    EXPECT_NE(first.GetID().number, second.GetID().number);
    EXPECT_EQ(CID::New().number, before.number + 1);
}

TEST_F(LargeFileTest, TransfersShareOneLinkThatTheLastOneCloses)
{
    CSession host(NetworkSessionParameters("Host", kSessionModeServer, 0));
    auto first = std::make_unique<CTcpFileTransfer>(CID{}, 2);
    auto second = std::make_unique<CTcpFileTransfer>(CID{}, 3);
    first->SetSession(&host);
    second->SetSession(&host);
    // Both transfers have their session by now, and the host has one link for them. It has to
    // survive the first transfer's end, at the same address, and go with the second.
    CTcpLink* link = GetLargeFileLink();
    ASSERT_NE(link, nullptr);
    // The fixture asked for port 0, so the link must report the port it was really given.
    EXPECT_NE(link->GetPort(), 0);
    first.reset();
    EXPECT_EQ(GetLargeFileLink(), link);
    second.reset();
    EXPECT_EQ(GetLargeFileLink(), nullptr);

    KeepLargeFileServer();
    // The temporary transfer is gone at the end of this statement. Without the keep request before
    // it, the link would have closed with it.
    CTcpFileTransfer(CID{}, 2).SetSession(&host);
    EXPECT_NE(GetLargeFileLink(), nullptr);
    auto kept = std::make_unique<CTcpFileTransfer>(CID{}, 2);
    kept->SetSession(&host);
    // Releasing gives up only the keep request. The link has two kinds of users, the request and
    // the transfers, and closes when neither is left.
    ReleaseLargeFileServer();
    EXPECT_NE(GetLargeFileLink(), nullptr) << "a transfer still uses it";
    kept.reset();
    EXPECT_EQ(GetLargeFileLink(), nullptr);
}

TEST_F(LargeFileTest, CommandsKeepTheirFieldsOnTheWire)
{
    const CID id{CLargeFileTransfer::kIdType, 9};
    CStartFileTransfer start(id, 2500, "1936 game", 4242, CStartFileTransfer::kTcpMode, 2);
    start.SetDigest(kDigest);
    const auto startCopy = RoundTrip(start);
    ASSERT_NE(startCopy, nullptr);
    EXPECT_EQ(startCopy->GetSize(), 2500);
    EXPECT_EQ(startCopy->GetDigest(), kDigest);
    EXPECT_EQ(startCopy->GetMode(), CStartFileTransfer::kTcpMode);
    EXPECT_EQ(startCopy->GetTransfer(), id);
    EXPECT_TRUE(startCopy->IsTargetAsynchronous());

    // 1024 bytes is the largest chunk that is valid, so this also covers a full packet.
    CSendChunk chunk(id, MakeBlob(1024));
    const auto chunkCopy = RoundTrip(chunk);
    ASSERT_NE(chunkCopy, nullptr);
    EXPECT_EQ(Bytes(chunkCopy->GetChunk()), Bytes(MakeBlob(1024)));

    // 0.5 and, further down, 0.25 have exact binary forms, so a difference after the trip would
    // come from the encoding and not from rounding.
    CChunkReceived received(3, 0.5f, true);
    const auto receivedCopy = RoundTrip(received);
    ASSERT_NE(receivedCopy, nullptr);
    EXPECT_EQ(receivedCopy->GetUser(), 3);
    EXPECT_FLOAT_EQ(receivedCopy->GetProgress(), 0.5f);
    EXPECT_TRUE(receivedCopy->IsDone());
    EXPECT_FALSE(receivedCopy->IsTargetAsynchronous());
    EXPECT_FALSE(receivedCopy->IsRefused());

    // The fourth argument marks a refusal. It travels beside the progress reached so far, and done
    // stays false.
    CChunkReceived refusal(3, 0.25f, false, true);
    const auto refusalCopy = RoundTrip(refusal);
    ASSERT_NE(refusalCopy, nullptr);
    EXPECT_TRUE(refusalCopy->IsRefused());
    EXPECT_FALSE(refusalCopy->IsDone());
    EXPECT_FLOAT_EQ(refusalCopy->GetProgress(), 0.25f);
}

// Sizes from another machine stay within what a save may be; only the host
// announces and sends, and a machine reports only for itself.
TEST(LargeFileCommands, ValuesAndSendersAreChecked)
{
    const CID id{CLargeFileTransfer::kIdType, 1};
    const int tcp = CStartFileTransfer::kTcpMode;
    const int chunked = CStartFileTransfer::kChunkedMode;
    const struct Case
    {
        const char* name;
        // Limits are tried on both sides: kMaxFrameSize bytes are accepted in TCP mode and one
        // more is not, a chunk may hold 1 to 1024 bytes, and kMaxChunkCount + 1 is too much in
        // chunked mode. An empty blob is valid, but an empty chunk isn't.
        std::unique_ptr<CCommand> command;
        // Progress has to lie between 0 and 1, both included. Not-a-number compares false with
        // either bound, so a check that merely rejects values below 0 or above 1 would let it
        // pass. A refusal keeps the same range and excludes done.
        bool valid;
    } cases[] = {
        {"no size", std::make_unique<CStartFileTransfer>(id, -1, "a", 0, tcp, 2), false},
        {"empty blob", std::make_unique<CStartFileTransfer>(id, 0, "a", 0, tcp, 2), true},
        {"largest frame", std::make_unique<CStartFileTransfer>(id, CTcpLink::kMaxFrameSize, "a", 0, tcp, 2), true},
        {"frame too large", std::make_unique<CStartFileTransfer>(id, CTcpLink::kMaxFrameSize + 1, "a", 0, tcp, 2),
         false},
        {"too many chunks",
         std::make_unique<CStartFileTransfer>(id, CLargeFileTransfer::kMaxChunkCount + 1, "a", 0, chunked, 2), false},
        {"an id of the game", std::make_unique<CStartFileTransfer>(CID{4713, 1}, 5, "a", 0, tcp, 2), false},
        {"a digest", std::unique_ptr<CCommand>(WithDigest(kDigest)), true},
        {"a short digest", std::unique_ptr<CCommand>(WithDigest(kDigest.Mid(0, 63))), false},
        {"no hex digest", std::unique_ptr<CCommand>(WithDigest(kDigest.Mid(0, 63) + "g")), false},
        {"empty chunk", std::make_unique<CSendChunk>(id, CByteBuffer()), false},
        {"one byte", std::make_unique<CSendChunk>(id, MakeBlob(1)), true},
        {"chunk too large", std::make_unique<CSendChunk>(id, MakeBlob(1025)), false},
        {"no user", std::make_unique<CChunkReceived>(-1, 0.0f, false), false},
        {"nothing yet", std::make_unique<CChunkReceived>(3, 0.0f, false), true},
        {"all", std::make_unique<CChunkReceived>(3, 1.0f, true), true},
        {"below nothing", std::make_unique<CChunkReceived>(3, -0.01f, false), false},
        {"beyond all", std::make_unique<CChunkReceived>(3, 1.5f, false), false},
        {"not a number", std::make_unique<CChunkReceived>(3, std::numeric_limits<float>::quiet_NaN(), false), false},
        {"endless", std::make_unique<CChunkReceived>(3, std::numeric_limits<float>::infinity(), false), false},
        {"refused", std::make_unique<CChunkReceived>(3, 0.5f, false, true), true},
        {"refused and done", std::make_unique<CChunkReceived>(3, 1.0f, true, true), false},
        {"refused beyond all", std::make_unique<CChunkReceived>(3, 1.5f, false, true), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.command->IsValid(), c.valid) << c.name;

    CStartFileTransfer start(id, 5, "a", 0, tcp, 2);
    CSendChunk chunk(id, MakeBlob(5));
    CChunkReceived received(3, 1.0f, true);
    // The list type is spelled out because pointers to two different command classes have no
    // common type a plain braced list could deduce.
    for (CCommand* command : std::initializer_list<CCommand*>{&start, &chunk}) {
        // The sender is given as its machine id and whether it is the host.
        EXPECT_TRUE(command->IsAllowedFrom({1, true}));
        EXPECT_FALSE(command->IsAllowedFrom({3, false}));
    }
    // The report names user 3, so just machine 3 may send it. Being the host doesn't help: {1,
    // true} is turned away like any other machine.
    EXPECT_TRUE(received.IsAllowedFrom({3, false}));
    EXPECT_FALSE(received.IsAllowedFrom({2, false}));
    EXPECT_FALSE(received.IsAllowedFrom({1, true}));
}

// A host and a machine that joined it over 127.0.0.1.
class LargeFileNetworkTest : public LargeFileTest
{
protected:
    LargeFileNetworkTest()
    {
        m_host.GetConnection().SetServiceWait(1);
        m_client.GetConnection().SetServiceWait(1);
        {
            // Connect waits for the host's answer, so the host has to be updated meanwhile. The
            // inner block ends this loop before the test starts to update the host itself; both at
            // once would work on the same session.
            CBackgroundLoop host([this] { m_host.Update(); });
            // An ASSERT can't stand in a constructor, since it returns from the function.
            EXPECT_TRUE(m_client.Connect(0));
        }
        m_client.SynchronizeWithServer();
    }

    // The host goes first, so what it sends can reach the client within the same step. The
    // client's answer waits for the next one, which is why tests step repeatedly.
    void Step()
    {
        m_host.Update();
        m_client.Update();
    }

    // Has to stay above m_client, whose initialiser asks this session for its port. Both are
    // destroyed before the members of the base class, so the handler and the log lines still exist
    // then.
    CSession m_host{NetworkSessionParameters("Host", kSessionModeServer, 0)};
    CSession m_client{NetworkSessionParameters("Client", kSessionModeClient, m_host.GetPort())};
};

// The receiver reports as the frame grows, each time by more than 1 %, and
// last with all of it; every machine hears the reports.
TEST_F(LargeFileNetworkTest, ReceiverReportsInStepsAndKeepsTheFrame)
{
    CTcpServer source(0);
    source.Open();
    // The port must be set before SetSession, where the receiving side gets its link, or it would
    // look for the host elsewhere.
    SetLargeFilePort(source.GetPort());
    m_handler.session = &m_client;
    CTcpFileTransfer receiving(CID{CLargeFileTransfer::kIdType, 50}, 1);
    receiving.SetSession(&m_client);
    const CByteBuffer blob = MakeBlob(1 << 20);
    // Progress is measured against this total. One percent of 1048576 bytes is 10485.76, so a
    // report needs at least 10486 new bytes.
    receiving.SetTotal(blob.GetSize());
    auto frame = std::make_unique<CByteBuffer>(blob);
    const int id = m_client.GetMachineId();
    ASSERT_TRUE(StepUntil(
        [&] {
            source.Update();
            // The frame is offered again at each step until the server has taken it, which leaves
            // the pointer null.
            if (frame)
                source.SetSendData(frame, id);
            receiving.Update();
            Step();
        },
        [&] { return !m_handler.reports.empty() && m_handler.reports.back().done; }));
    ASSERT_NE(receiving.GetBlob(), nullptr);
    EXPECT_EQ(Bytes(*receiving.GetBlob()), Bytes(blob));
    std::vector<float> steps;
    for (const CReport& report : m_handler.reports) {
        EXPECT_EQ(report.machineId, id);
        steps.push_back(report.progress);
    }
    // Host and client run in one process and share the one handler, so the same report can be
    // heard twice. Sorting and dropping equal values leaves each step once, ready for comparing
    // neighbours.
    std::sort(steps.begin(), steps.end());
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    EXPECT_GT(steps.size(), 1u);
    for (std::size_t index = 1; index < steps.size(); ++index)
        EXPECT_GT(steps[index] - steps[index - 1], 0.01f);
    EXPECT_FLOAT_EQ(steps.back(), 1.0f);
}

// The receiver refuses the transfer, once, and the host hears it from the
// refusing machine, so that it waits no more.
TEST_F(LargeFileNetworkTest, FrameLargerThanAnnouncedEndsTheTransferWithOneErrorAndARefusal)
{
    CTcpPeer source;
    SetLargeFilePort(source.Listen());
    CTcpFileTransfer receiving(CID{CLargeFileTransfer::kIdType, 51}, 1);
    receiving.SetSession(&m_client);
    receiving.SetTotal(1000);
    CTcpPeer connection(source.Accept());
    ASSERT_TRUE(StepUntil([&] { receiving.Update(); }, [&] { return GetLargeFileLink()->GetConnectionCount() == 1; }));
    // The receiver introduces itself with two 32-bit words before any data flows.
    ASSERT_EQ(connection.Receive(8).size(), 8u);
    // Only the length word is sent, 2000 against the announced 1000. The transfer therefore has to
    // end on the announcement alone, without waiting for or storing the data.
    connection.Send(LittleEndianWords({2000}));
    ASSERT_TRUE(StepUntil([&] { receiving.Update(); }, [&] { return !receiving.IsOk(); }));
    // Further updates after the failure must neither raise the error again nor log it a second
    // time.
    for (int step = 0; step < 20; ++step)
        receiving.Update();
    EXPECT_FALSE(receiving.TakeFirstReport());
    EXPECT_TRUE(receiving.TakeFirstReport());
    EXPECT_EQ(CountLines(m_lines, "Large file: Tcp error error."), 1);
    EXPECT_TRUE(connection.IsClosedByPeer());
    EXPECT_EQ(receiving.GetBlob(), nullptr);

    EXPECT_TRUE(receiving.IsRefused());
    // The transfer has already refused by itself, so this call must not send a second refusal. The
    // count at the host below would show it.
    receiving.Refuse();
    // Collects the refusals anew at each call by walking the commands the host has kept. The
    // pointers belong to that list and are used at once, not stored across steps.
    const auto refusalsAtHost = [this] {
        std::vector<const CChunkReceived*> refusals;
        for (const auto* node = m_host.GetSessionCommands().GetHead(); node != nullptr; node = node->next) {
            if (const auto* report = dynamic_cast<const CChunkReceived*>(node->value); report && report->IsRefused())
                refusals.push_back(report);
        }
        return refusals;
    };
    ASSERT_TRUE(StepUntil([&] { Step(); }, [&] { return !refusalsAtHost().empty(); }));
    // Gives a second refusal, if one had been sent, time to arrive before they are counted.
    for (int step = 0; step < 10; ++step)
        Step();
    ASSERT_EQ(refusalsAtHost().size(), 1u);
    EXPECT_EQ(refusalsAtHost()[0]->GetUser(), m_client.GetMachineId());
    EXPECT_TRUE(m_handler.reports.empty());
    // Both sessions may tell the shared handler, so the number of calls is left open and just the
    // machine in each is checked.
    EXPECT_FALSE(m_handler.refusals.empty());
    for (int machineId : m_handler.refusals)
        EXPECT_EQ(machineId, m_client.GetMachineId());
}

// The host's link gives the data only to the machine it is for, under the
// id and from the address the session knows it by.
TEST_F(LargeFileNetworkTest, HostSendsOnlyToTheMachineOfTheGame)
{
    m_handler.session = &m_host;
    const int id = m_client.GetMachineId();
    CTcpFileTransfer sending(CID{}, id);
    sending.SetSession(&m_host);
    sending.SetName("save", 5);
    const CByteBuffer blob = MakeBlob(5000);
    sending.SendBlob(blob);
    ASSERT_NE(GetLargeFileLink(), nullptr);
    const unsigned short port = GetLargeFileLink()->GetPort();
    // Both ids are wrong for this transfer: 7 belongs to neither machine, and the other is the
    // host itself. The log is never cleared in between, so the expected count of refusals is 1
    // after the first and 2 after the second.
    for (const int claimed : {7, m_host.GetMachineId()}) {
        CTcpPeer forger;
        ASSERT_TRUE(forger.ConnectTo(port));
        forger.Send(LittleEndianWords({0, static_cast<unsigned int>(claimed)}));
        ASSERT_TRUE(StepUntil([&] { sending.Update(); },
                              [&] { return CountLines(m_lines, "TCP: Refused id ") == (claimed == 7 ? 1 : 2); }));
        EXPECT_TRUE(forger.IsClosedByPeer());
    }
    CTcpClient receiver(LoopbackAddress(), port, static_cast<unsigned int>(id));
    receiver.Open();
    const CByteBuffer* frame = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            sending.Update();
            receiver.Update();
        },
        [&] { return (frame = receiver.TakeReceivedData()) != nullptr; }));
    EXPECT_EQ(Bytes(*frame), Bytes(blob));
    EXPECT_TRUE(sending.IsOk());
}

// Each joining machine gets its own copy of a 1 MB save through the one
// link of the host.
TEST_F(LargeFileNetworkTest, OneLinkCarriesTheSaveToEveryJoiningMachine)
{
    CSession second(NetworkSessionParameters("Client", kSessionModeClient, m_host.GetPort()));
    second.GetConnection().SetServiceWait(1);
    {
        CBackgroundLoop host([this] { m_host.Update(); });
        ASSERT_TRUE(second.Connect(0));
    }
    m_handler.session = &m_host;
    const CByteBuffer blob = MakeBlob(1 << 20);
    std::vector<std::unique_ptr<CTcpFileTransfer>> sending;
    std::vector<std::unique_ptr<CTcpClient>> receivers;
    // Each machine has its own transfer and its own receiver, and the id ties the two together on
    // the shared link. The second SendBlob must not replace the data still waiting for the first
    // machine.
    for (const int id : {m_client.GetMachineId(), second.GetMachineId()}) {
        sending.push_back(std::make_unique<CTcpFileTransfer>(CID{}, id));
        sending.back()->SetSession(&m_host);
        sending.back()->SendBlob(blob);
        receivers.push_back(std::make_unique<CTcpClient>(LoopbackAddress(), GetLargeFileLink()->GetPort(),
                                                         static_cast<unsigned int>(id)));
        receivers.back()->Open();
    }
    // Holds copies, because the pointer from TakeReceivedData refers to a buffer of the receiver.
    std::vector<CByteBuffer> frames;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (const std::unique_ptr<CTcpFileTransfer>& transfer : sending)
                transfer->Update();
            for (const std::unique_ptr<CTcpClient>& receiver : receivers) {
                receiver->Update();
                if (const CByteBuffer* frame = receiver->TakeReceivedData())
                    frames.push_back(*frame);
            }
        },
        [&] { return frames.size() == 2; }));
    for (const CByteBuffer& frame : frames)
        EXPECT_EQ(Bytes(frame), Bytes(blob));
    // Ends both transfers while the receivers are still there: the link depends on the host's
    // transfers, not on who is connected.
    sending.clear();
    EXPECT_EQ(GetLargeFileLink(), nullptr);
}

} // namespace
