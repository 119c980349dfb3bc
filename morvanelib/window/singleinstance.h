#pragma once

#include "morvanelib/core/string.h"

// The lock that lets one instance of a program run per user: an exclusive
// lock on the file named after the program in the user's runtime folder
// (XDG_RUNTIME_DIR, else the temporary folder), held while the object lives.
class CSingleInstanceLock
{
public:
    CSingleInstanceLock() = default;
    ~CSingleInstanceLock();
    CSingleInstanceLock(const CSingleInstanceLock&) = delete;
    CSingleInstanceLock& operator=(const CSingleInstanceLock&) = delete;

    // False when another instance holds it. A lock file that cannot be
    // opened locks nothing: the program runs.
    bool Acquire(const CString& name);

private:
    int m_file = -1;
};
