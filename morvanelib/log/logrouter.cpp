#include "morvanelib/log/logrouter.h"

#include <utility>

#include "morvanelib/core/hashtable.h"
#include "morvanelib/log/logchannel.h"
#include "morvanelib/log/logchanneltable.h"

namespace {

struct CLogRoute
{
    unsigned int channel;
    CLogManager* output;
};

struct CLogRouteIdOf
{
    CLogChannelId operator()(const CLogRoute& route) const { return {route.channel}; }
};

using CLogRouteTable = CHashTable<CLogRoute, CLogRouteIdOf>;

// Plain pointers, so that they can be asked for at any time of start-up and
// exit. The route table exists from the first registration until the
// router is deleted.
CLogRouteTable* g_routes = nullptr;
CLogManager* g_defaultOutput = nullptr;

struct CReleaseAtExit
{
    ~CReleaseAtExit() { delete std::exchange(g_defaultOutput, nullptr); }
} g_releaseAtExit;

} // namespace

CLogRouter::~CLogRouter()
{
    if (!g_routes)
        return;
    g_routes->ForEach([](CLogRoute* route) { delete route; });
    delete std::exchange(g_routes, nullptr);
}

// Lines that arrive once the default output has been released at exit are
// dropped.
void CLogRouter::Write(unsigned int channel, const CString& file, int line, const CString& text)
{
    const CLogRoute* route = g_routes ? g_routes->Find({channel}) : nullptr;
    CLogManager* output = route ? route->output : g_defaultOutput;
    if (output)
        output->Write(channel, file, line, text);
}

void SetDefaultLogOutput(CLogManager* output)
{
    if (output != g_defaultOutput)
        delete g_defaultOutput;
    g_defaultOutput = output;
}

void RegisterLogOutput(unsigned int channel, CLogManager* output)
{
    if (!g_routes)
        g_routes = new CLogRouteTable(LOG_TABLE_BUCKETS);
    g_routes->Insert(new CLogRoute{channel, output});
}
