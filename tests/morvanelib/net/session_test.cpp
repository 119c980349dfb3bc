/*
 * Drives a CSession through its offline connection and checks what it executes, logs and reports.
 * Commands go in through PostCommand, which numbers and stamps them, or straight into the
 * connection's lists with numbers chosen by the test; Update then runs them. What ran is read back
 * from the static execution log of CTestCommand, from the recorded log lines and from the events
 * an observer collects. The synchronising tests bring the session to its synchronising state with
 * a hand-made game state and call SynchronizeWithServer. The last tests build sessions outside the
 * fixture, to see what their construction and destruction do.
 */
#include "morvanelib/net/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "morvanelib/net/localconnection.h"
#include "morvanelib/net/sessionpayload.h"
#include "tests/morvanelib/log/recordinglog.h"
#include "tests/morvanelib/net/offlinesession.h"
#include "tests/morvanelib/net/testcommands.h"

namespace {

// Tests keep the recorder on the stack while the session is a member of the fixture and outlives
// the test body, so each test must remove it before it returns.
class CEventRecorder : public CSessionInfoObserver
{
public:
    void OnSessionEvent(int event) override { events.push_back(event); }
    std::vector<int> events;
};

// For commands put straight into the connection's lists: they skip PostCommand, so the test picks
// the number itself, gaps and repeats included.
CTestCommand* Numbered(int value, int identity, bool asynchronous = false)
{
    auto* command = new CTestCommand(value, asynchronous);
    command->SetIdentity(identity);
    return command;
}

// The application's own offline session, with the test commands registered
// and the log recorded.
class SessionTest : public testing::Test
{
protected:
    // The body runs after the members are built, so m_log holds nothing that the session logged
    // during its construction.
    SessionTest() { SetLogManager(new CRecordingLog(&m_log)); }
    // Runs before the members are destroyed, so the recorder is gone before m_log is, and m_log
    // gets no line from the session's own end.
    ~SessionTest() override { SetLogManager(nullptr); }

    // One static list for all sessions: with two of them alive, the order in which they are
    // updated shows in it.
    std::vector<int>& Executed() { return CTestCommand::ExecutionLog(); }

    bool Logged(const char* text) const
    {
        return std::find(m_log.begin(), m_log.end(), CString(text)) != m_log.end();
    }

    // Posts the values 0 to count - 1 and runs them in one update, so PostAndRun(4) adds 0, 1, 2,
    // 3 to the execution log and uses up four numbers.
    void PostAndRun(int count)
    {
        for (int index = 0; index < count; ++index)
            m_session->PostCommand(new CTestCommand(index));
        m_session->Update();
    }

    // What is added here is checked for sequence by the next Update, without the checks and the
    // numbering that posting does.
    CList<CCommand*>& Received() { return m_session->GetConnection().GetReceivedCommands(); }
    CList<CCommand*>& EarlyAsync() { return m_session->GetConnection().GetEarlyAsyncCommands(); }

    std::vector<CString> m_log;
    // Declared before the session so that it is destroyed after it: the commands a session still
    // holds are deleted while their types are registered.
    CTestCommandRegistration m_registration;
    std::unique_ptr<CSession> m_session =
        std::make_unique<CSession>(OfflineSessionParameters("InitialSession"));
};

// Nothing calls Connect here: construction from offline parameters is enough to leave the session
// running.
TEST_F(SessionTest, OfflineSessionStartsRunningAsHost)
{
    EXPECT_EQ(m_session->GetState(), kSessionRunning);
    EXPECT_EQ(m_session->GetSessionType(), 5);
    EXPECT_TRUE(m_session->IsHost());
    EXPECT_EQ(m_session->GetMachineId(), 1);
    EXPECT_EQ(m_session->GetPort(), 666);
    EXPECT_EQ(m_session->GetNameString(), CString("InitialSession"));
    EXPECT_EQ(m_session->GetConfiguration().GetGameText(), CString("Default Game"));
    EXPECT_EQ(m_session->GetConfiguration().GetStatus(), 1);
    EXPECT_EQ(m_session->QueryRemoteType(), 3);
}

TEST_F(SessionTest, CommandsPostedInAFrameRunInTheNextInPostingOrder)
{
    // The values neither rise nor fall steadily, so a run sorted by value could not pass for
    // posting order.
    m_session->PostCommand(new CTestCommand(30));
    m_session->PostCommand(new CTestCommand(10));
    m_session->PostCommand(new CTestCommand(20));
    EXPECT_TRUE(Executed().empty());
    EXPECT_TRUE(m_session->Update());
    EXPECT_EQ(Executed(), (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(m_session->GetLastIdentity(), 3);
    // A second update must find nothing left: each command runs once.
    m_session->Update();
    EXPECT_EQ(Executed().size(), 3u);
}

// The tick changes between the two postings and the connection is updated only after both. The
// first command still carries 40, so the stamp is taken at posting and not at loop-back. The
// asynchronous one gets neither number nor stamp: both stay 0 although the tick was 40000. Only
// the connection is updated, so the commands can be looked at in the received list before they
// run; that alone moves the tick to 40001.
TEST_F(SessionTest, LoopBackNumbersStampsAndRecreatesEachCommand)
{
    m_session->SetTick(40);
    m_session->PostCommand(new CTestCommand(7));
    m_session->SetTick(40000);
    m_session->PostCommand(new CTestCommand(8, true));
    m_session->GetConnection().Update(false);
    ASSERT_EQ(Received().GetSize(), 2);
    const auto& first = static_cast<const CTestCommand&>(*Received().GetHeadData());
    const auto& second = static_cast<const CTestCommand&>(*Received().GetTailData());
    EXPECT_EQ(first.GetIdentity(), 1u);
    EXPECT_EQ(first.GetTickstamp(), 40);
    EXPECT_EQ(first.GetValue(), 7);
    EXPECT_EQ(second.GetIdentity(), 0u);
    EXPECT_EQ(second.GetTickstamp(), 0);
    EXPECT_TRUE(second.IsTargetAsynchronous());
    EXPECT_EQ(m_session->GetTick(), 40001);
}

// Two empty updates and one that runs two commands give 3: the tick counts updates, not commands.
TEST_F(SessionTest, TickGrowsByOneEveryUpdate)
{
    m_session->Update();
    m_session->Update();
    PostAndRun(2);
    EXPECT_EQ(m_session->GetTick(), 3);
}

// A value of -1 makes the command invalid. PostCommand deletes it at once, as the live count shows
// before any update, and the next valid command gets number 1. Posting null changes nothing
// either.
TEST_F(SessionTest, InvalidCommandIsDeletedAtPostingAndTakesNoNumber)
{
    const int live = CTestCommand::LiveCount();
    m_session->PostCommand(new CTestCommand(-1));
    EXPECT_EQ(CTestCommand::LiveCount(), live);
    m_session->PostCommand(new CTestCommand(5));
    m_session->PostCommand(nullptr);
    m_session->Update();
    EXPECT_EQ(Executed(), std::vector<int>{5});
    EXPECT_EQ(m_session->GetLastIdentity(), 1);
}

// Each live offline session has an entry in g_LocalConnections, and a command posted to one
// session reaches all of them. Both run their own copy of 4, hence the two entries in the shared
// log. Once launch is destroyed its entry is gone, and 6 runs a single time.
TEST_F(SessionTest, EveryOfflineSessionGetsItsOwnCopy)
{
    auto launch = std::make_unique<CSession>(OfflineSessionParameters("Launch"));
    ASSERT_EQ(g_LocalConnections.GetSize(), 2);
    m_session->PostCommand(new CTestCommand(4));
    launch->Update();
    m_session->Update();
    EXPECT_EQ(Executed(), (std::vector<int>{4, 4}));

    launch.reset();
    ASSERT_EQ(g_LocalConnections.GetSize(), 1);
    m_session->PostCommand(new CTestCommand(6));
    m_session->Update();
    EXPECT_EQ(Executed(), (std::vector<int>{4, 4, 6}));
}

// Each session runs them by the numbers the posting one gave, though their
// copies are made anew.
TEST_F(SessionTest, EveryOfflineSessionRunsCommandsWhoseCloneMakesThemAnewInSequence)
{
    auto launch = std::make_unique<CSession>(OfflineSessionParameters("Launch"));
    for (int value = 1; value <= 3; ++value)
        m_session->PostCommand(new CFreshCloneTestCommand(value));
    launch->Update();
    m_session->Update();
    // The first three entries are from launch, which is updated first.
    EXPECT_EQ(Executed(), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(launch->GetLastIdentity(), 3);
    EXPECT_EQ(m_session->GetLastIdentity(), 3);
}

// What a save keeps of the commands posted and not yet run: the game
// commands without this machine's stamps; a loaded game drops the running
// game's, whose numbers the saved ones then take, so that none runs out of
// sequence.
TEST_F(SessionTest, CommandsInFlightAreCopiedWithoutStampsDroppedAndResumedInSequence)
{
    // Made before anything is posted, so that it receives copies of the commands from the start.
    auto other = std::make_unique<CSession>(OfflineSessionParameters("Other"));
    PostAndRun(2);
    m_session->SetTick(40);
    m_session->PostCommand(new CTestCommand(7));
    m_session->PostCommand(new CTestCommand(8, true));
    std::vector<std::unique_ptr<CCommand>> saved = m_session->GetConnection().CopyCommandsInFlight();
    // Only 7 is copied: 8 is asynchronous and is left out.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(static_cast<const CTestCommand&>(*saved[0]).GetValue(), 7);
    EXPECT_EQ(saved[0]->GetIdentity(), 0u);
    EXPECT_EQ(saved[0]->GetTickstamp(), CCommand::kUnstamped);

    // Dropping also removes the asynchronous 8, so the update that follows adds nothing after 0
    // and 1.
    m_session->GetConnection().DropCommandsInFlight();
    m_session->Update();
    EXPECT_EQ(Executed(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(m_session->GetConnection().CopyCommandsInFlight().empty());

    saved.push_back(std::make_unique<CTestCommand>(-1));
    saved.push_back(std::make_unique<CGuardedTestCommand>(9, 2));
    saved.push_back(std::make_unique<CTestCommand>(5));
    // 0 and 1 had the numbers 1 and 2, and the dropped 7 had 3. Numbering restarts after 2: 7
    // takes 3, the invalid -1 takes 4, the guarded command takes none, 5 takes 5, and 6, posted
    // afterwards, takes 6.
    m_session->GetConnection().ResumeCommandsInFlight(std::move(saved));
    m_session->PostCommand(new CTestCommand(6));
    m_session->Update();
    // The invalid one is dropped as it runs, in its place; the machine may
    // not send the guarded one.
    EXPECT_EQ(Executed(), (std::vector<int>{0, 1, 7, 5, 6}));
    EXPECT_EQ(m_session->GetLastIdentity(), 6);
    // This line would appear if numbering had gone on from the dropped 3: the resumed 7 would then
    // arrive as 4 right after 2 and be refused.
    EXPECT_FALSE(Logged("Out of order message with id 4 Last id processed was 2\n"));
    EXPECT_TRUE(Logged("Atempted to execute invalid order with token 1790\n"));
    // The other offline session never saw the save.
    Executed().clear();
    other->Update();
    // Here 7 and 8 are the copies made at posting, which the drop in the first session did not
    // touch. 6 does not run: its number is 6, while the last one this session ran is 3.
    EXPECT_EQ(Executed(), (std::vector<int>{0, 1, 7, 8}));
}

// The four posted commands take the numbers 1 to 4, so 5 fits. 7 leaves a gap and is refused, and
// as the last number then stays 5, 8 is refused as well: after a gap nothing runs until the
// expected number comes.
TEST_F(SessionTest, CommandOutOfSequenceIsLoggedAndDropped)
{
    PostAndRun(4);
    Executed().clear();
    for (int identity : {5, 7, 8})
        Received().AddTail(Numbered(identity * 10, identity));
    m_session->Update();
    EXPECT_EQ(Executed(), std::vector<int>{50});
    EXPECT_EQ(m_session->GetLastIdentity(), 5);
    EXPECT_TRUE(Logged("Out of order message with id 7 Last id processed was 5\n"));
    EXPECT_TRUE(Logged("Out of order message with id 8 Last id processed was 5\n"));
    EXPECT_TRUE(Logged("Order token was 1790\n"));
}

// A last number of 0 counts as no command yet. The command numbered 0 leaves it at 0, so 9 is
// again accepted as a first one. From then on the sequence binds: 0 does not follow 9 and is
// dropped, 10 does and runs.
TEST_F(SessionTest, FirstCommandIsAcceptedWhateverItsIdentity)
{
    Received().AddTail(Numbered(1, 0));
    m_session->Update();
    EXPECT_EQ(m_session->GetLastIdentity(), 0);
    Received().AddTail(Numbered(2, 9));
    Received().AddTail(Numbered(3, 0));
    Received().AddTail(Numbered(4, 10));
    m_session->Update();
    EXPECT_EQ(Executed(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(m_session->GetLastIdentity(), 10);
}

TEST_F(SessionTest, InvalidTickCommandStillTakesItsPlaceInTheSequence)
{
    // Added to the received list directly, as posting would delete it; this way the validity check
    // made at execution is the one that meets it.
    Received().AddTail(Numbered(-1, 1));
    Received().AddTail(Numbered(2, 2));
    m_session->Update();
    EXPECT_EQ(Executed(), std::vector<int>{2});
    EXPECT_EQ(m_session->GetLastIdentity(), 2);
    EXPECT_TRUE(Logged("Atempted to execute invalid order with token 1790\n"));
}

// The history covers the last 100 commands, and tick commands take places in it too. After 99
// others, number 1000 is still remembered and value 3 is skipped; one more pushes it out and value
// 4 runs. A skipped repeat does not renew its place, or value 4 would be skipped too.
TEST_F(SessionTest, RepeatedAsynchronousCommandIsSkippedUntilItLeavesTheHistory)
{
    EarlyAsync().AddTail(Numbered(1, 1000, true));
    m_session->Update();
    EarlyAsync().AddTail(Numbered(2, 1000, true));
    m_session->Update();
    EXPECT_EQ(Executed(), std::vector<int>{1});
    EXPECT_TRUE(Logged("Command double! Skipping.\n"));

    PostAndRun(99);
    EarlyAsync().AddTail(Numbered(3, 1000, true));
    m_session->Update();
    // 98 is the last value of the 99 posted commands, so value 3 did not run after them.
    EXPECT_EQ(Executed().back(), 98);
    PostAndRun(1);
    EarlyAsync().AddTail(Numbered(4, 1000, true));
    m_session->Update();
    EXPECT_EQ(Executed().back(), 4);
}

// The command was never posted and so never stamped, which the log shows as 65535. The session
// must delete the refused command itself, and the refusal must not keep a later update from
// running.
TEST_F(SessionTest, InvalidAsynchronousCommandIsDroppedAndNextUpdateRuns)
{
    const int live = CTestCommand::LiveCount();
    EarlyAsync().AddTail(Numbered(-5, 0, true));
    m_session->Update();
    EXPECT_TRUE(Logged("Atempted to execute invalid order with stamp 65535\n"));
    EXPECT_EQ(CTestCommand::LiveCount(), live);
    PostAndRun(1);
    EXPECT_EQ(Executed(), std::vector<int>{0});
}

// The asynchronous command is queued first and still runs last, so the order comes from the kind
// of command and not from its arrival.
TEST_F(SessionTest, AsynchronousCommandsRunAfterTheFramesTickCommands)
{
    EarlyAsync().AddTail(Numbered(1, 0, true));
    m_session->PostCommand(new CTestCommand(2));
    m_session->Update();
    EXPECT_EQ(Executed(), (std::vector<int>{2, 1}));
}

// The plain command 2 runs between the two set-up commands but is not kept; the kept ones stay in
// execution order.
TEST_F(SessionTest, ExecutedSetUpCommandsAreKeptAsClones)
{
    m_session->PostCommand(new CTestSetupCommand(1));
    m_session->PostCommand(new CTestCommand(2));
    m_session->PostCommand(new CTestSetupCommand(3));
    m_session->Update();
    const CList<CCommand*>& kept = m_session->GetSessionCommands();
    ASSERT_EQ(kept.GetSize(), 2);
    EXPECT_EQ(static_cast<CTestCommand*>(kept.GetHeadData())->GetValue(), 1);
    EXPECT_EQ(static_cast<CTestCommand*>(kept.GetTailData())->GetValue(), 3);
}

// The hook is called while a command executes, so each of the two commands starts a nested Update.
// The nested calls only log their refusal, and the outer update goes on from 1 to 2.
TEST_F(SessionTest, UpdateFromInsideACommandIsRefused)
{
    CTestCommand::ExecutionHook() = [this] { m_session->Update(); };
    m_session->PostCommand(new CTestCommand(1));
    m_session->PostCommand(new CTestCommand(2));
    m_session->Update();
    EXPECT_EQ(Executed(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Logged("Update within execution. Skipping.\n"));
}

// The session is already running, so the first call raises nothing. Removed raises 9 each time,
// even when repeated; synchronising raises 8 only on entry; the return to running raises 0.
TEST_F(SessionTest, StatesRaiseTheirEvents)
{
    CEventRecorder recorder;
    m_session->AddObserver(&recorder);
    m_session->SetState(kSessionRunning);
    m_session->SetState(kSessionRemoved);
    m_session->SetState(kSessionRemoved);
    m_session->SetState(kSessionSynchronising);
    m_session->SetState(kSessionSynchronising);
    m_session->SetState(kSessionRunning);
    EXPECT_EQ(recorder.events, (std::vector<int>{9, 9, 8, 0}));
    m_session->RemoveObserver(&recorder);
}

// In this state Update returns false, the tick stays at 0 and the posted command does not run.
TEST_F(SessionTest, StateSevenOnlyRaisesEventTwo)
{
    CEventRecorder recorder;
    m_session->AddObserver(&recorder);
    m_session->SetState(kSessionNotMigrating);
    m_session->PostCommand(new CTestCommand(1));
    EXPECT_FALSE(m_session->Update());
    EXPECT_FALSE(m_session->Update());
    EXPECT_EQ(recorder.events, (std::vector<int>{2, 2}));
    EXPECT_EQ(m_session->GetTick(), 0);
    EXPECT_TRUE(Executed().empty());
    m_session->RemoveObserver(&recorder);
}

// The loss is reported by a single pair of events; the second update must not repeat it.
TEST_F(SessionTest, LostHostRaisesEventsThreeAndElevenOnce)
{
    CEventRecorder recorder;
    m_session->AddObserver(&recorder);
    m_session->SetHostLost();
    m_session->Update();
    m_session->Update();
    EXPECT_EQ(recorder.events, (std::vector<int>{3, 11}));
    m_session->RemoveObserver(&recorder);
}

// A command posted while disconnected is held back, not lost: it runs in the first update after
// Connect.
TEST_F(SessionTest, CommandsWaitWhileTheSessionIsNotRunning)
{
    m_session->Disconnect(0);
    EXPECT_EQ(m_session->GetState(), kSessionNotConnected);
    m_session->PostCommand(new CTestCommand(1));
    m_session->Update();
    EXPECT_TRUE(Executed().empty());
    EXPECT_TRUE(m_session->Connect(0));
    m_session->Update();
    EXPECT_EQ(Executed(), std::vector<int>{1});
}

// RemoveMachine returns how many machines remain, and an unknown id such as 7 changes nothing and
// is not recorded as departed. Allocation does not look at the list: it hands out 2 and 3 although
// both are in it. Taking the departed machines empties the session's record, so the second take
// adds nothing.
TEST_F(SessionTest, MachinesAndBans)
{
    m_session->AddMachine(1);
    m_session->AddMachine(2);
    m_session->AddMachine(3);
    EXPECT_EQ(m_session->RemoveMachine(1), 2);
    EXPECT_EQ(m_session->RemoveMachine(7), 2);
    EXPECT_EQ(m_session->AllocateMachineId(), 2);
    EXPECT_EQ(m_session->AllocateMachineId(), 3);
    CList<int> departed;
    m_session->TakeDepartedMachines(departed);
    ASSERT_EQ(departed.GetSize(), 1);
    EXPECT_EQ(departed.GetHeadData(), 1);
    m_session->TakeDepartedMachines(departed);
    EXPECT_EQ(departed.GetSize(), 1);
    m_session->RemoveMachine(2);
    EXPECT_EQ(m_session->RemoveMachine(3), 0);

    m_session->BanMachine(2);
    EXPECT_FALSE(m_session->IsBanned(0xFFFFFFFFu));
}

// A joining client's session, once its role has brought it to state 6.
class SynchronizeTest : public SessionTest
{
protected:
    // SynchronizeWithServer needs both steps: without the state it does not replay, and without
    // the buffer there is nothing to replay.
    void Receive(const CByteBuffer& gameState)
    {
        m_session->SetState(kSessionSynchronising);
        m_session->SetReceivedGameState(new CByteBuffer(gameState));
    }

    // Negative values make commands that are invalid on this machine.
    CByteBuffer HostGameState(int count, int firstValue = 1)
    {
        // The commands are needed only until they are written, so they are deleted here and the
        // replay has to make its own from the bytes.
        CList<CCommand*> kept;
        for (int value = firstValue; value < firstValue + count; ++value)
            kept.AddTail(new CTestSetupCommand(value));
        CByteBuffer gameState = WriteCommandList(kept);
        kept.DeleteAll();
        return gameState;
    }
};

TEST_F(SynchronizeTest, ReplaysTheHostsCommandsThenTheEarlyOnes)
{
    CEventRecorder recorder;
    m_session->AddObserver(&recorder);
    Receive(HostGameState(12));
    m_session->GetConnection().GetPreSynchCommands().AddTail(new CTestCommand(13));
    m_session->GetConnection().GetPreSynchCommands().AddTail(new CTestCommand(-1));
    std::vector<int> ticksAtExecution;
    // Samples the tick inside each command, so the places where the replay lets an update through
    // show as steps in the list.
    CTestCommand::ExecutionHook() = [&] { ticksAtExecution.push_back(m_session->GetTick()); };
    m_session->SynchronizeWithServer();

    EXPECT_EQ(Executed(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    // One update before the replay, one after the 5th and the 10th command,
    // one in state 4.
    EXPECT_EQ(ticksAtExecution,
              (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(m_session->GetTick(), 4);
    EXPECT_EQ(m_session->GetState(), kSessionRunning);
    // The 12 replayed commands and both early ones, although the early ones are plain commands and
    // -1 was refused execution.
    EXPECT_EQ(m_session->GetSessionCommands().GetSize(), 14);
    EXPECT_EQ(recorder.events, (std::vector<int>{8, 0}));
    EXPECT_TRUE(Logged("Executing 12 commands.\n"));
    EXPECT_TRUE(Logged("Atempted to execute invalid order with stamp 65535\n"));
    EXPECT_TRUE(Logged("REQUESTING SYNCHED\n"));
    m_session->RemoveObserver(&recorder);
}

// The host's list is replayed whole, also what is invalid here; the
// commands received before it still pass the validity check.
TEST_F(SynchronizeTest, HostCommandsAreExecutedWithoutTheValidityCheck)
{
    // Gives the values -1, 0 and 1, of which the first fails the validity check when a command is
    // posted.
    Receive(HostGameState(3, -1));
    m_session->GetConnection().GetPreSynchCommands().AddTail(new CTestCommand(-2));
    m_session->SynchronizeWithServer();
    EXPECT_EQ(Executed(), (std::vector<int>{-1, 0, 1}));
    EXPECT_TRUE(Logged("Atempted to execute invalid order with stamp 65535\n"));
    EXPECT_EQ(m_session->GetState(), kSessionRunning);
}

// An empty game state must not leave the client stuck in the synchronising state.
TEST_F(SynchronizeTest, WithoutAGameStateTheSessionStillRuns)
{
    m_session->SetState(kSessionSynchronising);
    m_session->SynchronizeWithServer();
    EXPECT_EQ(m_session->GetState(), kSessionRunning);
    EXPECT_TRUE(Logged("Connected with previously empty gamestate\n"));
}

// The cut damages only the end of the list, yet the commands before it are not replayed either.
// The session goes on to run with none.
TEST_F(SynchronizeTest, MalformedGameStateIsDroppedWhole)
{
    CByteBuffer gameState = HostGameState(3);
    gameState.Resize(gameState.GetSize() - 3);
    Receive(gameState);
    m_session->SynchronizeWithServer();
    EXPECT_TRUE(Executed().empty());
    EXPECT_EQ(m_session->GetState(), kSessionRunning);
    EXPECT_TRUE(Logged("Executing 0 commands.\n"));
}

// The session is still running here, so the game state it was given is left alone; only the
// request is logged.
TEST_F(SynchronizeTest, OnlyASynchronisingSessionReplays)
{
    m_session->SetReceivedGameState(new CByteBuffer(HostGameState(2)));
    m_session->SynchronizeWithServer();
    EXPECT_TRUE(Executed().empty());
    EXPECT_TRUE(Logged("REQUESTING SYNCH\n"));
}

// The nested scopes fix the order: the session ends first, while the types are registered and the
// recorder is in place to catch its last line. At that point one command is posted but not run,
// one waits in the early list and a clone of the set-up command is kept; all must be deleted. The
// logged 3 is the last executed number, so the waiting fourth command does not count.
TEST(SessionLifetime, DestroyingLogsTheLastIdentityAndDeletesEveryCommand)
{
    std::vector<CString> log;
    SetLogManager(new CRecordingLog(&log));
    {
        CTestCommandRegistration registration;
        const int live = CTestCommand::LiveCount();
        {
            CSession session(OfflineSessionParameters("InitialSession"));
            session.PostCommand(new CTestSetupCommand(1));
            session.PostCommand(new CTestCommand(2));
            session.PostCommand(new CTestCommand(3));
            session.Update();
            session.PostCommand(new CTestCommand(4));
            session.GetConnection().GetPreSynchCommands().AddTail(new CTestCommand(5));
        }
        EXPECT_EQ(CTestCommand::LiveCount(), live);
    }
    SetLogManager(nullptr);
    EXPECT_EQ(log.back(), CString("Terminated session InitialSession after 3 executed commands\n"));
}

// The offline mode in the configuration is enough for the session to run at once, without Connect.
TEST(SessionLifetime, ConfigurationGivesNameModeAndType)
{
    const CSessionConfiguration configuration("Launch", "NoAdress", 666, "Game", 0, 5,
                                              kSessionModeOffline, 1, CVersion("v"), false);
    CSession session(configuration);
    EXPECT_EQ(session.GetNameString(), CString("Launch"));
    EXPECT_EQ(session.GetSessionType(), 5);
    EXPECT_EQ(session.GetState(), kSessionRunning);
    EXPECT_EQ(session.GetLocalVersion().GetName(), CString("v"));
}

} // namespace
