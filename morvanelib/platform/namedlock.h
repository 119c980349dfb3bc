#pragma once

#include <memory>
#include <mutex>

#include "morvanelib/platform/criticalsection.h"

// A recursive lock shared by every CNamedLock of the same name in the
// process. The name registry is made by the platform system object; a lock
// made without one makes it and warns.
class CNamedLock : public TCriticalSection
{
public:
    explicit CNamedLock(const CString& name);
    ~CNamedLock() override;
    CNamedLock(const CNamedLock&) = delete;
    CNamedLock& operator=(const CNamedLock&) = delete;

    bool TryLock() override;
    void Lock() override;
    void Unlock() override;
    const CString& GetName() override;

private:
    CString m_name;
    std::shared_ptr<std::recursive_mutex> m_mutex;
};

// The registry lives from the platform system object's construction to its
// destruction. Locks alive across its deletion keep their shared lock.
void CreateNamedLockRegistry();
void DeleteNamedLockRegistry();
