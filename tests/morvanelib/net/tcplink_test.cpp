/*
 * Drives both ends of the TCP link on one thread, either a real client against a real server or
 * one of them against a CTcpPeer that exchanges raw bytes. The link moves only when Update is
 * called, so the tests step it through StepUntil or a fixed number of calls before they look at
 * the result. A client first sends a hello of two little-endian words, 0 and its id. The server
 * then sends frames to that id, a four-byte size followed by the bytes. Blocking reads by a peer
 * come after the steps that make the other end send.
 */
#include "morvanelib/net/tcpclient.h"
#include "morvanelib/net/tcpserver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "morvanelib/core/exception.h"
#include "morvanelib/io/bytebuffer.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/morvanelib/net/tcppeer.h"

namespace {

// The bytes run 3, 10, 17, 24, 31 and so on, modulo 256. As 7 is odd, the pattern repeats only
// after 256 bytes, so lost or swapped pieces show up in a comparison.
std::unique_ptr<CByteBuffer> MakeFrame(int size)
{
    auto frame = std::make_unique<CByteBuffer>();
    for (int index = 0; index < size; ++index)
        frame->AppendByte(static_cast<unsigned char>(index * 7 + 3));
    return frame;
}

// A server on an ephemeral port of 127.0.0.1.
class TcpLinkTest : public testing::Test
{
protected:
    TcpLinkTest() { m_server.Open(); }

    std::unique_ptr<CTcpClient> Connect(unsigned int id)
    {
        auto client = std::make_unique<CTcpClient>(LoopbackAddress(), m_server.GetPort(), id);
        client->Open();
        return client;
    }

    CTcpServer m_server{0};
};

// A client of id 3 connected to a host played by hand.
class TcpClientTest : public testing::Test
{
protected:
    // The port from Listen is needed to build the client, and the comma makes Open run before
    // Accept, which would otherwise wait out its time-out with nobody connecting.
    TcpClientTest() : m_client(LoopbackAddress(), m_host.Listen(), 3), m_connection((m_client.Open(), m_host.Accept()))
    {
    }

    // The client's first bytes, which it sends once it is connected.
    std::vector<unsigned char> ReadHello()
    {
        // Receive blocks the thread that also runs the client, so the client has to be stepped
        // until it is connected before the read.
        StepUntil([&] { m_client.Update(); }, [&] { return m_client.GetConnectionCount() == 1; });
        return m_connection.Receive(8);
    }

    // Members are built in this order, and the constructor relies on it: the host listens, the
    // client opens, then the connection is accepted.
    CTcpPeer m_host;
    CTcpClient m_client;
    CTcpPeer m_connection;
};

TEST_F(TcpClientTest, SaysHelloWithZeroThenItsIdInEightBytes)
{
    EXPECT_EQ(ReadHello(), (std::vector<unsigned char>{0, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(TcpLinkTest, FrameArrivesOnceWithItsSizeGrowingToIt)
{
    std::unique_ptr<CTcpClient> client = Connect(4);
    const int size = 200000;
    std::unique_ptr<CByteBuffer> frame = MakeFrame(size);
    // The frame is handed over to the server below, so a copy is kept to compare with.
    const CByteBuffer expected = *frame;
    std::vector<int> sizes;
    const CByteBuffer* received = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            m_server.Update();
            client->Update();
            // The server refuses the frame until it knows id 4, so it is offered again at each
            // step for as long as the caller still holds it.
            if (frame)
                m_server.SetSendData(frame, 4);
            // Sizes count only once the frame is announced, and are read before the frame is
            // taken, so that the last one is the full size.
            if (client->GetAnnouncedSize() == size)
                sizes.push_back(client->GetReceivedSize());
            received = client->TakeReceivedData();
        },
        [&] { return received != nullptr; }));
    EXPECT_EQ(std::vector<unsigned char>(received->GetData(), received->GetData() + received->GetSize()),
              std::vector<unsigned char>(expected.GetData(), expected.GetData() + expected.GetSize()));
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
    EXPECT_EQ(sizes.back(), size);
    // Taking a frame uses it up: a second call without a new frame gives null.
    EXPECT_EQ(client->TakeReceivedData(), nullptr);
}

TEST_F(TcpLinkTest, SendDataForAnUnknownIdStaysWithTheCaller)
{
    std::unique_ptr<CByteBuffer> frame = MakeFrame(10);
    EXPECT_FALSE(m_server.SetSendData(frame, 9));
    // The frame is passed by reference, and a refusal must leave it there so that the caller can
    // try again.
    ASSERT_NE(frame, nullptr);
}

TEST_F(TcpLinkTest, ConnectionBeyondTheRecordsIsClosedAtOnce)
{
    // The peers stay alive here, since destroying one closes its socket and would free its record.
    std::vector<std::unique_ptr<CTcpPeer>> peers;
    // The bound is inclusive, which makes one peer more than there are records. The 32 in the wait
    // has to equal kRecordCount.
    for (int index = 0; index <= CTcpServer::kRecordCount; ++index) {
        peers.push_back(std::make_unique<CTcpPeer>());
        ASSERT_TRUE(peers.back()->ConnectTo(m_server.GetPort()));
        ASSERT_TRUE(StepUntil([&] { m_server.Update(); },
                                  [&] { return m_server.GetConnectionCount() == std::min(index + 1, 32); }));
    }
    // For the last peer the awaited count of 32 was already reached by the one before, so the wait
    // may end early; this step lets the server meet the extra connection.
    m_server.Update();
    EXPECT_EQ(m_server.GetConnectionCount(), CTcpServer::kRecordCount);
    EXPECT_TRUE(peers.back()->IsClosedByPeer());
}

// The hello and a frame's size may come in pieces; the rest is carried over.
TEST_F(TcpLinkTest, HelloInPiecesIsCollected)
{
    CTcpPeer peer;
    ASSERT_TRUE(peer.ConnectTo(m_server.GetPort()));
    const std::vector<unsigned char> hello = LittleEndianWords({0, 6});
    // Three bytes end inside the first word, so neither word is complete yet. The steps that
    // follow let the server read this piece on its own.
    peer.Send({hello.begin(), hello.begin() + 3});
    ASSERT_TRUE(StepUntil([&] { m_server.Update(); }, [&] { return m_server.GetConnectionCount() == 1; }));
    for (int step = 0; step < 20; ++step)
        m_server.Update();
    peer.Send({hello.begin() + 3, hello.end()});
    std::unique_ptr<CByteBuffer> frame = MakeFrame(5);
    // SetSendData succeeds only when the id is known, so its success shows that both pieces were
    // joined into id 6.
    ASSERT_TRUE(StepUntil([&] { m_server.Update(); }, [&] { return m_server.SetSendData(frame, 6); }));
    for (int step = 0; step < 20; ++step)
        m_server.Update();
    // Nine bytes are the size 5 in four bytes and the five bytes of MakeFrame.
    EXPECT_EQ(peer.Receive(9), (std::vector<unsigned char>{5, 0, 0, 0, 3, 10, 17, 24, 31}));
}

TEST_F(TcpClientTest, FrameSizeInPiecesIsCollected)
{
    ASSERT_EQ(ReadHello().size(), 8u);
    // These are the two low bytes of the size 3; the next send brings the two high ones together
    // with the whole frame.
    m_connection.Send({3, 0});
    for (int step = 0; step < 20; ++step)
        m_client.Update();
    m_connection.Send({0, 0, 'a', 'b', 'c'});
    const CByteBuffer* frame = nullptr;
    // The frame is stored inside the condition because it can be taken only once.
    ASSERT_TRUE(StepUntil([&] { m_client.Update(); }, [&] { return (frame = m_client.TakeReceivedData()) != nullptr; }));
    EXPECT_EQ(std::string(frame->GetData(), frame->GetData() + frame->GetSize()), "abc");
}

TEST_F(TcpClientTest, FrameAboveTheLimitEndsTheLinkWithOneError)
{
    ASSERT_EQ(ReadHello().size(), 8u);
    // Only the size is sent, so the refusal rests on the announced number and not on received
    // data.
    m_connection.Send(LittleEndianWords({CTcpLink::kMaxFrameSize + 1}));
    int errors = 0;
    StepUntil(
        [&] {
            try {
                m_client.Update();
            } catch (const CTcpException& error) {
                ++errors;
                EXPECT_EQ(error.GetDescription().GetString().rfind("TCP Error: ", 0), 0u);
            }
        },
        [&] { return m_client.GetConnectionCount() == 0; });
    // Further steps on the ended link must not throw again, or the count of errors would pass 1.
    for (int step = 0; step < 20; ++step)
        m_client.Update();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(m_connection.IsClosedByPeer());
    EXPECT_EQ(m_client.TakeReceivedData(), nullptr);
}

// Only a machine of the game at that address goes by its id, once, and a
// connection that names none is closed after the wait.
TEST(TcpServer, RefusesClaimsItCannotAdmit)
{
    CTcpServer server(0, [](unsigned int address, int id) { return address == LoopbackAddress() && id != 7; });
    // The short wait lets the case without a hello end soon.
    server.SetIdWait(std::chrono::milliseconds(100));
    server.Open();
    const struct Case
    {
        const char* name;
        std::vector<unsigned char> hello;
    } cases[] = {
        {"an id the game does not admit", LittleEndianWords({0, 7})},
        {"a first word other than 0", LittleEndianWords({1, 2})},
        {"an id already taken", LittleEndianWords({0, 5})},
        {"no id at all", {}},
    };
    // This peer holds id 5 throughout, which makes the third case a duplicate and keeps the count
    // at 1 between cases.
    CTcpPeer first;
    ASSERT_TRUE(first.ConnectTo(server.GetPort()));
    first.Send(LittleEndianWords({0, 5}));
    std::unique_ptr<CByteBuffer> frame = MakeFrame(1);
    ASSERT_TRUE(StepUntil([&] { server.Update(); }, [&] { return server.SetSendData(frame, 5); }));
    for (const Case& c : cases) {
        CTcpPeer peer;
        ASSERT_TRUE(peer.ConnectTo(server.GetPort())) << c.name;
        peer.Send(c.hello);
        ASSERT_TRUE(StepUntil([&] { server.Update(); }, [&] { return server.GetConnectionCount() == 2; }));
        EXPECT_TRUE(StepUntil([&] { server.Update(); }, [&] { return server.GetConnectionCount() == 1; }))
            << c.name;
        // The count alone does not tell which connection went; this shows that it was the newcomer
        // and not the holder of id 5.
        EXPECT_TRUE(peer.IsClosedByPeer()) << c.name;
    }
}

TEST_F(TcpLinkTest, ClientLeavingBeforeItsIdFreesTheRecord)
{
    {
        // The peer's destructor closes the socket at the end of this block, before any hello was
        // sent.
        CTcpPeer peer;
        ASSERT_TRUE(peer.ConnectTo(m_server.GetPort()));
        ASSERT_TRUE(StepUntil([&] { m_server.Update(); }, [&] { return m_server.GetConnectionCount() == 1; }));
    }
    EXPECT_TRUE(StepUntil([&] { m_server.Update(); }, [&] { return m_server.GetConnectionCount() == 0; }));
}

} // namespace
