/*
 * Looks for games on a pretended local network of loopback addresses, first with the stepwise
 * search and then with the blocking scan. Three hosts share one port number and differ in address
 * and status, which decides whether they are listed. The search leaves out the running game, while
 * the scan reports it; neither lists the host with status 0. Hosts answer only while they are
 * updated, from the test's own step or from a background loop.
 */
#include <gtest/gtest.h>

#include <memory>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/gameclient.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/networkpeers.h"

namespace {

constexpr int kGameHostType = 3;

// A game host bound to one loopback address, with the status it answers.
std::unique_ptr<CSession> HostAt(const char* address, unsigned short port, int status, const char* name)
{
    auto host = std::make_unique<CSession>(
        CSessionConfiguration("Host", address, port, name, 0, kGameHostType, kSessionModeServer, status, CVersion(), false));
    host->GetConnection().SetServiceWait(1);
    return host;
}

// Three hosts on 127.0.0.7 to .9, on one port, and a searching client that
// takes their network to be 127.0.0.x.
class GameSearchTest : public testing::Test
{
protected:
    GameSearchTest()
    {
        m_hosts.push_back(HostAt("127.0.0.7", 0, 1, "Listed"));
        // The first host takes a free port and the others use the same number, which works because
        // each binds an address of its own. The searcher has one port to probe, so all three have
        // to share it.
        const unsigned short port = m_hosts[0]->GetPort();
        m_hosts.push_back(HostAt("127.0.0.8", port, 0, "Not yet open"));
        m_hosts.push_back(HostAt("127.0.0.9", port, 3, "Running"));
        // As the multiplayer menu's scan makes it: no host named.
        CSessionParameters searcher = NetworkSessionParameters("Searcher", kSessionModeClient, port);
        searcher.address = " ";
        m_searcher = std::make_unique<CSession>(searcher);
        m_searcher->GetConnection().SetServiceWait(1);
        GetClient().SetSearchPrefix("127.0.0.");
    }

    // The cast holds only because the searcher was made in client mode.
    CGameClient& GetClient() { return static_cast<CGameClient&>(m_searcher->GetConnection()); }

    void StepHosts()
    {
        for (const std::unique_ptr<CSession>& host : m_hosts) {
            // A test may end a host by resetting its slot; the others keep their indexes.
            if (host)
                host->Update();
        }
    }

    CLogRecorder m_log;
    std::vector<std::unique_ptr<CSession>> m_hosts;
    std::unique_ptr<CSession> m_searcher;
};

TEST_F(GameSearchTest, OpenGameIsListedOnceAndLeavesWhenItGoes)
{
    m_searcher->StartGameSearch(kGameHostType);
    CList<CSessionConfiguration> found;
    // Each step serves the hosts before it fetches the list again, so the answers to earlier
    // probes can come in.
    const auto step = [&] {
        StepHosts();
        found = m_searcher->GetFoundSessions();
    };
    ASSERT_TRUE(StepUntil(step, [&] { return found.GetSize() == 1; }));
    // A whole pass over the network, which reaches the other two hosts.
    for (int probe = 0; probe < 300; ++probe)
        step();
    // The 300 steps exceed the 256 values of the last address byte, so the listed host comes round
    // again and has to stay a single entry.
    ASSERT_EQ(found.GetSize(), 1);
    // The reference points into the list and is valid only until the next step assigns a new one.
    const CSessionConfiguration& game = found.GetHead()->value;
    EXPECT_EQ(game.GetStringAddress(), CString("127.0.0.7"));
    EXPECT_EQ(game.GetGameText(), CString("Listed"));
    EXPECT_EQ(game.GetType(), kGameHostType);
    EXPECT_EQ(game.GetStatus(), 1);
    // The record is named after the searching session, while the game text comes from the host.
    EXPECT_EQ(game.GetSessionName(), CString("Searcher"));

    m_hosts[0]->Disconnect(50);
    m_hosts[0].reset();
    EXPECT_TRUE(StepUntil(step, [&] { return found.IsEmpty(); }));
    m_searcher->StopGameSearch();
    EXPECT_FALSE(m_searcher->IsSearching());
    EXPECT_TRUE(m_log.GetLines(LOG_ERROR).empty());
}

TEST_F(GameSearchTest, ScanListsEveryGameWithAStatus)
{
    CList<CSessionConfiguration> found;
    {
        // The scan blocks until it is done, so the hosts have to answer from another thread.
        CBackgroundLoop hosts([this] { StepHosts(); });
        found = GetClient().ScanLocalGames();
    }
    std::vector<std::string> names;
    for (auto* node = found.GetHead(); node != nullptr; node = node->next)
        names.push_back(node->value.GetStringAddress().GetString() + " " + node->value.GetGameText().GetString() + " " +
                        std::to_string(node->value.GetStatus()));
    // Answers arrive in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"127.0.0.7 Listed 1", "127.0.0.9 Running 3"}));
}

} // namespace
