/*
 * Runs jobs on real threads and checks that a job runs once, that priorities reach the system, and
 * that destroying a thread object waits for its job or cancels it. The jobs hold atomic fields
 * because the test and the job's thread use them at the same time. Each job is declared before its
 * thread, so it outlives the thread that runs it.
 */
#include "morvanelib/platform/thread.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "morvanelib/platform/runnable.h"

namespace {

using namespace std::chrono_literals;

class CCountingJob : public TRunnable
{
public:
    void Run() override
    {
        ++runs;
        // On Linux the nice value belongs to a single thread and 0 means the calling one, so this
        // reads the priority of the job's own thread.
        nice = getpriority(PRIO_PROCESS, 0);
        while (hold)
            std::this_thread::sleep_for(1ms);
    }

    std::atomic<int> runs{0};
    std::atomic<int> nice{0};
    std::atomic<bool> hold{false};
};

// Runs until cancelled; its guard tells whether the thread unwound.
class CEndlessJob : public TRunnable
{
public:
    struct CGuard
    {
        std::atomic<bool>& unwound;
        ~CGuard() { unwound = true; }
    };

    void Run() override
    {
        CGuard guard{unwound};
        started = true;
        // The loop has no exit of its own. Its sleep is a point where a POSIX cancellation can
        // take effect.
        for (;;)
            std::this_thread::sleep_for(10ms);
    }

    std::atomic<bool> started{false};
    std::atomic<bool> unwound{false};
};

int RunAtLevel(int level)
{
    CCountingJob job;
    CThread thread;
    thread.SetRunnable(&job);
    thread.SetPriority(level);
    thread.Start();
    thread.Wait();
    return job.nice;
}

} // namespace

TEST(Thread, RunOnTheCreatorDoesNothing)
{
    CCountingJob job;
    CThread thread;
    thread.SetRunnable(&job);
    EXPECT_EQ(thread.Run(), 0);
    EXPECT_EQ(job.runs, 0);
}

TEST(Thread, RunsTheJobOnceOnItsOwnThread)
{
    CCountingJob job;
    // Holding the job keeps it running while Start is called again and IsRunning is checked.
    job.hold = true;
    CThread thread;
    thread.SetRunnable(&job);
    EXPECT_FALSE(thread.IsRunning());
    thread.Start();
    thread.Start();
    EXPECT_TRUE(thread.IsRunning());
    job.hold = false;
    thread.Wait();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(job.runs, 1);
}

TEST(Thread, PriorityLevels)
{
    // A higher nice value means a lower priority: level 0 is one step below normal and gives base
    // + 1, above normal gives base - 1.
    const int base = getpriority(PRIO_PROCESS, 0);
    EXPECT_EQ(RunAtLevel(0), base + 1);
    EXPECT_EQ(RunAtLevel(CThread::PRIORITY_NORMAL), base);
    if (geteuid() != 0)
        GTEST_SKIP() << "raising a priority needs privileges";
    EXPECT_EQ(RunAtLevel(CThread::PRIORITY_ABOVE_NORMAL), base - 1);
}

TEST(Thread, DeletingWaitsForAJobThatEndsInTime)
{
    CCountingJob job;
    job.hold = true;
    // Lives outside the block so that it can be joined after the destructor of the thread object
    // has waited for the job.
    std::thread release;
    {
        CThread thread;
        thread.SetRunnable(&job);
        thread.Start();
        release = std::thread([&] {
            std::this_thread::sleep_for(100ms);
            job.hold = false;
        });
    }
    EXPECT_EQ(job.runs, 1);
    EXPECT_FALSE(job.hold);
    release.join();
}

TEST(Thread, DeletingCancelsAJobThatRunsTooLong)
{
    CEndlessJob job;
    const auto start = std::chrono::steady_clock::now();
    {
        CThread thread;
        thread.SetRunnable(&job);
        thread.Start();
        // On a loaded machine the thread may not have begun its job yet.
        while (!job.started)
            std::this_thread::sleep_for(1ms);
    }
    // Counted from before the thread was started, so it is never shorter than the wait in the
    // destructor.
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(job.unwound);
    EXPECT_GE(waited, std::chrono::milliseconds(CThread::STOP_TIMEOUT_MILLISECONDS));
}
