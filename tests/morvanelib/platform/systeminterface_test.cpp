/*
 * Checks the life of the global system interface and of the global clock that comes with it: a
 * null system appears on first use, SetSystemInterface puts another in its place, and
 * ReleaseSystemInterface removes both system and clock. A recording system, whose timer sets a
 * flag when started and reads a fixed 12.5, shows whether the clock in use is its own. As this
 * state is global, the fixture releases it after each test.
 */
#include "morvanelib/platform/systeminterface.h"

#include <gtest/gtest.h>

#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/nullsystem.h"
#include "morvanelib/platform/process.h"
#include "morvanelib/platform/systeminformation.h"
#include "morvanelib/platform/thread.h"
#include "morvanelib/platform/timer.h"

namespace {

// A platform whose clock the test can see.
class CRecordingSystem : public CNullSystem
{
public:
    class CClock : public CNullTimer
    {
    public:
        // The clock keeps a reference to the system's flag, so that system must still exist when
        // Start is called.
        explicit CClock(bool& started) : m_started(started) {}
        void Start() override { m_started = true; }
        double GetTime() override { return 12.5; }

    private:
        bool& m_started;
    };

    std::unique_ptr<TTimer> CreateTimer() override { return std::make_unique<CClock>(clockStarted); }

    bool clockStarted = false;
};

class SystemInterface : public testing::Test
{
protected:
    void TearDown() override { ReleaseSystemInterface(); }
};

} // namespace

TEST_F(SystemInterface, NullSystemIsMadeOnceOnFirstUse)
{
    CSystemInterface* first = GetSystemInterface();
    ASSERT_NE(dynamic_cast<CNullSystem*>(first), nullptr);
    EXPECT_EQ(GetSystemInterface(), first);
    EXPECT_EQ(GetTimer(), nullptr);
    EXPECT_EQ(GetTimeInSeconds(), 0.0);
}

TEST_F(SystemInterface, NullSystemAnswersNothing)
{
    CSystemInterface* system = GetSystemInterface();
    // The root directory exists on the machine, so the answer false shows that the null system
    // does not look at the disk.
    EXPECT_FALSE(system->FileExists("/"));
    EXPECT_FALSE(system->DeleteFile("/tmp"));
    EXPECT_TRUE(system->ListFiles("/", "", false).IsEmpty());
    EXPECT_TRUE(system->ListDirectories("/").IsEmpty());
    EXPECT_TRUE(system->ListFilesExcept("/", CList<CString>(), "").IsEmpty());
    EXPECT_EQ(system->CreateLock("MORVANE_LEXER_MUTEX"), nullptr);
    EXPECT_EQ(system->CreateThread(), nullptr);
    system->SetThreadValue("key", "value");
    // Compares addresses: the value is the shared empty string itself, even after a value was set.
    EXPECT_EQ(&system->GetThreadValue("key"), &GetEmptyString());
    // Unlike locks and threads, a process object is returned even here, so callers can use it
    // without a null check.
    EXPECT_FALSE(system->StartProcess("/bin/true")->IsRunning());
    EXPECT_EQ(system->GetSystemInformation()->GetFixedDriveCount(), 0);
    EXPECT_EQ(system->GetSystemInformation()->GetTotalPhysicalMemory(), 0);
}

TEST_F(SystemInterface, NullTimerReadsZeroWhenStarted)
{
    std::unique_ptr<TTimer> timer = GetSystemInterface()->CreateTimer();
    EXPECT_EQ(timer->GetTime(), 0.0);
    timer->Start();
    EXPECT_EQ(timer->GetTime(), 0.0);
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(SystemInterface, BaseLockAlwaysTakes)
{
    CRecordingSystem system;
    // The qualified call picks the base class version, because the null system's own answer is a
    // null pointer.
    std::unique_ptr<TCriticalSection> lock = system.CSystemInterface::CreateLock("any");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->TryLock());
    EXPECT_TRUE(lock->TryLock());
    // The base lock drops the name it was given and returns the shared empty string.
    EXPECT_EQ(&lock->GetName(), &GetEmptyString());
}

TEST_F(SystemInterface, InstallingReplacesTheNullSystemAndStartsTheGlobalClock)
{
    GetSystemInterface();
    // The test does not delete this object; it hands it over, and TearDown releases it.
    auto* installed = new CRecordingSystem;
    SetSystemInterface(installed);
    EXPECT_EQ(GetSystemInterface(), installed);
    EXPECT_TRUE(installed->clockStarted);
    ASSERT_NE(GetTimer(), nullptr);
    EXPECT_EQ(GetTimeInSeconds(), 12.5);
}

TEST_F(SystemInterface, ReleasingRemovesTheFactoryAndTheClock)
{
    SetSystemInterface(new CRecordingSystem);
    ReleaseSystemInterface();
    EXPECT_EQ(GetTimer(), nullptr);
    EXPECT_EQ(GetTimeInSeconds(), 0.0);
    // After a release the next request makes a null system again, just as on first use.
    EXPECT_NE(dynamic_cast<CNullSystem*>(GetSystemInterface()), nullptr);
}

TEST_F(SystemInterface, DeletingAFactoryThatIsNotInstalledKeepsTheGlobalClock)
{
    SetSystemInterface(new CRecordingSystem);
    {
        // Destroyed at the end of this block while another system is installed, so its destructor
        // must leave that one's clock alone.
        CRecordingSystem other;
    }
    EXPECT_NE(GetTimer(), nullptr);
}
