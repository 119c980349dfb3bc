/*
 * Checks how a session decides whether a command from a given machine may run. AdmitCommand is
 * asked directly with a chosen sender, or a command goes through PostCommand and runs in Update.
 * The test commands record executions and the senders they were asked about in lists reached
 * through their classes, and refusals show in the messaging debug log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/session.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

constexpr int kHostMachine = 1;
// Just a number passed as sender or as the allowed machine; the tests connect no second machine.
constexpr int kClientMachine = 2;

// The application's own offline session: this machine, machine 1, is the
// host.
class CommandAdmissionTest : public testing::Test
{
protected:
    std::vector<int>& Executed() { return CTestCommand::ExecutionLog(); }
    std::vector<CCommandSender>& Senders() { return CGuardedTestCommand::Senders(); }

    // Members are built in this order and destroyed in reverse, so the recorder and the
    // registration are there for the session's whole life.
    CLogRecorder m_log;
    CTestCommandRegistration m_registration;
    CSession m_session{OfflineSessionParameters("InitialSession")};
};

TEST_F(CommandAdmissionTest, TheHostAsksEachCommandWhoSentIt)
{
    struct Case
    {
        int sender;
        int allowed;
        bool admitted;
        bool senderIsHost;
    };
    // Admission follows the match of sender and allowed machine alone. Being host gives no pass:
    // the last case refuses the host a command meant for machine 2.
    const Case cases[] = {
        {kHostMachine, kHostMachine, true, true},
        {kClientMachine, kClientMachine, true, false},
        {kClientMachine, kHostMachine, false, false},
        {kHostMachine, kClientMachine, false, true},
    };
    for (const Case& c : cases) {
        // The list is shared by all guarded commands, so it is emptied to show that one admission
        // asks exactly once.
        Senders().clear();
        CGuardedTestCommand command(0, c.allowed);
        EXPECT_EQ(m_session.AdmitCommand(command, c.sender), c.admitted) << c.sender << " " << c.allowed;
        ASSERT_EQ(Senders().size(), 1u);
        EXPECT_EQ(Senders()[0].machineId, c.sender);
        EXPECT_EQ(Senders()[0].isHost, c.senderIsHost);
    }
    // Two of the four cases are refused, and only those log a line.
    EXPECT_EQ(m_log.GetLines(LOG_MESSAGING_DEBUG).size(), 2u);
}

TEST_F(CommandAdmissionTest, EngineCommandsComeFromAnyMachine)
{
    CTestCommand command(1);
    EXPECT_TRUE(m_session.AdmitCommand(command, kClientMachine));
    EXPECT_TRUE(m_log.GetLines(LOG_MESSAGING_DEBUG).empty());
}

TEST_F(CommandAdmissionTest, AnOfflineSessionRunsItsOwnCommandsAsTheHost)
{
    m_session.PostCommand(new CGuardedTestCommand(7, kHostMachine));
    m_session.Update();
    EXPECT_EQ(Executed(), std::vector<int>{7});
    // One entry after both calls: posting and running together ask the command a single time.
    ASSERT_EQ(Senders().size(), 1u);
    EXPECT_EQ(Senders()[0].machineId, kHostMachine);
    EXPECT_TRUE(Senders()[0].isHost);
}

TEST_F(CommandAdmissionTest, ARefusedCommandIsLoggedOnceAndChangesNothing)
{
    const int live = CTestCommand::LiveCount();
    m_session.PostCommand(new CGuardedTestCommand(7, kClientMachine));
    // The session owns a posted command and destroys a refused one at once, before any Update.
    // Checked before the next post, which would raise the count.
    EXPECT_EQ(CTestCommand::LiveCount(), live);
    m_session.PostCommand(new CTestCommand(8));
    m_session.Update();

    EXPECT_EQ(Executed(), std::vector<int>{8});
    // Had the refused command used up a number, the accepted one would be 2.
    EXPECT_EQ(m_session.GetLastIdentity(), 1) << "the refused command took no number";
    EXPECT_EQ(m_log.GetLines(LOG_MESSAGING_DEBUG),
              std::vector<std::string>{"Refused command panel (1792) from machine 1, the host: it acts for "
                                       "what that machine does not control\n"});
}

} // namespace
