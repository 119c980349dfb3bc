/*
 * Opens a lock file of the user's own and takes a non-blocking flock on it. The descriptor kept in
 * m_file carries the lock until the destructor closes it.
 */
#include "morvanelib/window/singleinstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

std::string GetLockPath(const CString& name)
{
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder != nullptr && runtimeFolder[0] != '\0')
        return std::string(runtimeFolder) + "/" + name.GetString();
    return "/tmp/" + name.GetString() + "-" + std::to_string(getuid());
}

} // namespace

CSingleInstanceLock::~CSingleInstanceLock()
{
    if (m_file >= 0)
        close(m_file);
}

bool CSingleInstanceLock::Acquire(const CString& name)
{
    const int file = open(GetLockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return true;
    // errno is read before close, which may overwrite it. Only EWOULDBLOCK means another holder;
    // any other flock failure lets the program run unlocked.
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(file);
        return !heldElsewhere;
    }
    m_file = file;
    return true;
}
