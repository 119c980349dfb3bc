#pragma once

#include "morvanelib/core/string.h"

// A lock known by a name; every lock object of one name is the same lock.
class TCriticalSection
{
public:
    virtual ~TCriticalSection() = default;
    // True when the lock was taken.
    virtual bool TryLock() = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual const CString& GetName() = 0;
};

class CNullCriticalSection : public TCriticalSection
{
public:
    bool TryLock() override { return true; }
    void Lock() override {}
    void Unlock() override {}
    const CString& GetName() override { return GetEmptyString(); }
};

// Holds the lock for its scope.
class CCriticalSectionGuard
{
public:
    explicit CCriticalSectionGuard(TCriticalSection& lock) : m_lock(lock) { m_lock.Lock(); }
    ~CCriticalSectionGuard() { m_lock.Unlock(); }
    CCriticalSectionGuard(const CCriticalSectionGuard&) = delete;
    CCriticalSectionGuard& operator=(const CCriticalSectionGuard&) = delete;

private:
    TCriticalSection& m_lock;
};
