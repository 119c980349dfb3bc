/*
 * Lets locks of one name share a single recursive mutex. The registry holds weak pointers and each
 * lock object a strong one, so a mutex lives as long as some lock of its name. One guard protects
 * the registry; locking and unlocking do not take it.
 */
#include "morvanelib/platform/namedlock.h"

#include <map>
#include <optional>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

using CRegistry = std::map<CString, std::weak_ptr<std::recursive_mutex>>;

// Guarded, so that locks may be made and deleted on any thread.
std::mutex g_registryGuard;
std::optional<CRegistry> g_registry;

} // namespace

void CreateNamedLockRegistry()
{
    std::lock_guard<std::mutex> guard(g_registryGuard);
    if (!g_registry)
        g_registry.emplace();
}

void DeleteNamedLockRegistry()
{
    std::lock_guard<std::mutex> guard(g_registryGuard);
    g_registry.reset();
}

CNamedLock::CNamedLock(const CString& name) : m_name(name)
{
    std::lock_guard<std::mutex> guard(g_registryGuard);
    if (!g_registry) {
        CLogStream(__FILE__, __LINE__, LOG_KERNEL_DEBUG)
            << "Warning: Critical section created before system initialized. Memory may leak. \n";
        g_registry.emplace();
    }
    // A new name gets an empty entry here, and lock() on it gives null just as on an expired one.
    std::weak_ptr<std::recursive_mutex>& shared = (*g_registry)[m_name];
    m_mutex = shared.lock();
    if (!m_mutex) {
        m_mutex = std::make_shared<std::recursive_mutex>();
        shared = m_mutex;
    }
}

CNamedLock::~CNamedLock()
{
    std::lock_guard<std::mutex> guard(g_registryGuard);
    // This share must go before the test below, or the entry could not have expired.
    m_mutex.reset();
    if (!g_registry)
        return;
    const auto entry = g_registry->find(m_name);
    if (entry != g_registry->end() && entry->second.expired())
        g_registry->erase(entry);
}

bool CNamedLock::TryLock()
{
    return m_mutex->try_lock();
}

void CNamedLock::Lock()
{
    m_mutex->lock();
}

void CNamedLock::Unlock()
{
    m_mutex->unlock();
}

const CString& CNamedLock::GetName()
{
    return m_name;
}
