/*
 * Checks that named locks exclude other threads by name, are recursive for their holder and still
 * work once the registry is deleted. The tests ask a second thread whether a lock is free, because
 * the holder itself could simply take it again.
 */
#include "morvanelib/platform/namedlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

bool TryLockOnAnotherThread(TCriticalSection& lock)
{
    bool taken = false;
    std::thread other([&] {
        taken = lock.TryLock();
        if (taken)
            lock.Unlock();
    });
    other.join();
    return taken;
}

class NamedLock : public testing::Test
{
protected:
    void SetUp() override { CreateNamedLockRegistry(); }
    void TearDown() override { DeleteNamedLockRegistry(); }
};

} // namespace

TEST_F(NamedLock, LocksOfOneNameShareOneLock)
{
    auto holder = std::make_unique<CNamedLock>("MORVANE_SYSTEM_MUTEX");
    CNamedLock other("MORVANE_SYSTEM_MUTEX");
    CNamedLock unrelated("MORVANE_LEXER_MUTEX");

    holder->Lock();
    EXPECT_FALSE(TryLockOnAnotherThread(other));
    EXPECT_TRUE(TryLockOnAnotherThread(unrelated));
    holder->Unlock();
    holder.reset();

    // The object that held the lock is gone, yet the name's lock must still work through the
    // second one.
    EXPECT_TRUE(TryLockOnAnotherThread(other));
    other.Lock();
    EXPECT_FALSE(TryLockOnAnotherThread(other));
    other.Unlock();
}

TEST_F(NamedLock, IsRecursiveForItsHolder)
{
    CNamedLock lock("MORVANE_LEXER_MUTEX");
    lock.Lock();
    EXPECT_TRUE(lock.TryLock());
    // Two takes need two releases, so the lock is still held after this one.
    lock.Unlock();
    EXPECT_FALSE(TryLockOnAnotherThread(lock));
    lock.Unlock();
    EXPECT_TRUE(TryLockOnAnotherThread(lock));
}

TEST_F(NamedLock, LockSurvivesTheRegistry)
{
    CNamedLock lock("MORVANE_SYSTEM_MUTEX");
    // TearDown deletes the registry again after this, so the deletion has to bear being repeated.
    DeleteNamedLockRegistry();
    lock.Lock();
    EXPECT_FALSE(TryLockOnAnotherThread(lock));
    lock.Unlock();
}
