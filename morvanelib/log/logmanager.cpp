#include "morvanelib/log/logmanager.h"

#include <utility>

#include "morvanelib/log/nulllogmanager.h"

namespace {

// A plain pointer rather than an object with a destructor, so that it can be
// asked for at any time of start-up and exit.
CLogManager* g_currentManager = nullptr;

struct CReleaseAtExit
{
    ~CReleaseAtExit() { delete std::exchange(g_currentManager, nullptr); }
} g_releaseAtExit;

} // namespace

CLogManager* GetLogManager()
{
    if (!g_currentManager)
        g_currentManager = new CNullLogManager;
    return g_currentManager;
}

void SetLogManager(CLogManager* manager)
{
    if (manager != g_currentManager)
        delete g_currentManager;
    g_currentManager = manager;
}

std::unique_ptr<CLogManager> ExchangeLogManager(CLogManager* manager)
{
    GetLogManager();
    return std::unique_ptr<CLogManager>(std::exchange(g_currentManager, manager));
}
