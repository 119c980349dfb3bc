/*
 * Keeps the installed platform in an atomic pointer, with the global clock beside it. A platform
 * created on demand by GetSystemInterface gets no clock, so the time reads 0 until
 * SetSystemInterface has made one.
 */
#include "morvanelib/platform/systeminterface.h"

#include <atomic>

#include "morvanelib/platform/criticalsection.h"
#include "morvanelib/platform/nullsystem.h"
#include "morvanelib/platform/timer.h"

namespace {

std::atomic<CSystemInterface*> g_installed{nullptr};
std::unique_ptr<TTimer> g_globalClock;

} // namespace

CSystemInterface::~CSystemInterface()
{
    CSystemInterface* self = this;
    // Only the installed platform clears the pointer and the clock; a spare one, such as the loser
    // in GetSystemInterface, leaves both alone.
    if (!g_installed.compare_exchange_strong(self, nullptr))
        return;
    g_globalClock.reset();
}

std::unique_ptr<TCriticalSection> CSystemInterface::CreateLock(CString)
{
    return std::make_unique<CNullCriticalSection>();
}

CSystemInterface* GetSystemInterface()
{
    CSystemInterface* installed = g_installed.load();
    if (installed != nullptr)
        return installed;
    auto made = std::make_unique<CNullSystem>();
    if (g_installed.compare_exchange_strong(installed, made.get()))
        return made.release();
    // When another thread installed first, the failed exchange has loaded its pointer into
    // installed, and the spare made here is deleted.
    return installed;
}

void SetSystemInterface(CSystemInterface* system)
{
    CSystemInterface* replaced = g_installed.exchange(system);
    // The old clock goes before the platform that made it.
    g_globalClock.reset();
    if (replaced != system)
        delete replaced;
    g_globalClock = system->CreateTimer();
    g_globalClock->Start();
}

// Clears the pointer too, so that a later call finds no deleted platform.
void ReleaseSystemInterface()
{
    g_globalClock.reset();
    delete g_installed.exchange(nullptr);
}

TTimer* GetTimer()
{
    return g_globalClock.get();
}

double GetTimeInSeconds()
{
    return g_globalClock != nullptr ? g_globalClock->GetTime() : 0.0;
}
