/*
 * Runs a hosted game and a raw network peer in one thread and checks that the host's clock depends
 * on the peer answering. Each step of a wait loop serves the host and, where the test wants the
 * peer alive, lets the peer answer as well. Leaving out that answer is how a test makes the
 * machine fall silent.
 */
#include "source/game/headlessgame.h"

#include <gtest/gtest.h>

#include <optional>

#include "morvanelib/net/session.h"
#include "source/game/gamestate.h"
#include "tests/morvanelib/net/networkpeers.h"
#include "tests/source/game/samplegame.h"

namespace
{

// The sample game hosted on 127.0.0.1 for a bare machine that joined it.
class HeadlessHostTest : public CSampleGameTest
{
protected:
    void SetUp() override
    {
        CSampleGameTest::SetUp();
        // Port 0 leaves the choice of a free port to the system, so the peer asks the session for
        // the real one.
        m_game.emplace(NetworkSessionParameters("Host", kSessionModeServer, 0));
        CSession& session = m_game->GetGameSession();
        session.GetConnection().SetServiceWait(0);
        m_peer.emplace();
        m_peer->ConnectTo(session.GetPort());
        ASSERT_TRUE(StepUntil([&] { Serve(); }, [&] { return m_peer->connected; }));
        m_peer->SendRecord(EControlType::ConnectionRequest);
        // The host counts as a machine too, so two means that the peer has been let in. The game
        // starts only after that.
        ASSERT_TRUE(StepUntil([&] { Serve(); }, [&] { return session.GetMachines().GetSize() == 2; }));
        m_game->StartNewGame();
        m_game->SetUp(1936);
    }

    void TearDown() override
    {
        m_peer.reset();
        m_game.reset();
        CSampleGameTest::TearDown();
    }

    void Serve()
    {
        m_game->GetGameSession().Update();
        Answer();
    }

    void Answer()
    {
        m_peer->Service();
        m_peer->Take();
    }

    CString Today() const { return m_game->GetState().GetDate().ToString(); }

    std::optional<CHeadlessGame> m_game;
    std::optional<CRawPeer> m_peer;
};

// A silent machine stops the host's hours and the idler's real-time clock,
// and the game goes on with it as soon as it answers again.
TEST_F(HeadlessHostTest, TheHostHoldsItsClockWhileAJoinedMachineIsSilent)
{
    const CString start = Today();
    const auto answered = [&] {
        m_game->RunFrame();
        Answer();
    };
    ASSERT_TRUE(StepUntil(answered, [&] { return !(Today() == start); }));
    EXPECT_FALSE(m_game->IsWaitingForMachines());

    // Only the host runs here. The peer is not serviced, so nothing is answered until the host
    // begins to wait.
    ASSERT_TRUE(StepUntil([&] { m_game->RunFrame(); }, [&] { return m_game->IsWaitingForMachines(); }));
    const CString held = Today();
    const float clock = m_game->GetRealTimeClock();
    for (int frame = 0; frame < 100; ++frame)
        m_game->RunFrame();
    EXPECT_EQ(Today(), held);
    EXPECT_EQ(m_game->GetRealTimeClock(), clock);

    ASSERT_TRUE(StepUntil(answered, [&] { return !(Today() == held); }));
    // The peer was held for, not dropped: it is still the second machine.
    EXPECT_EQ(m_game->GetGameSession().GetMachines().GetSize(), 2);
}

} // namespace
