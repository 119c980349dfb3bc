#include "morvanelib/log/logchanneltable.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct CChannelDefinition
{
    unsigned int id;
    const char* name;
};

constexpr CChannelDefinition kChannels[] = {
    {LOG_SETUP, "Setup"},
    {LOG_AI, "AI"},
    {LOG_GAME, "Game"},
    {LOG_COMBAT, "Combat"},
    {LOG_ERROR, "Error"},
    {LOG_MEMORY, "Memory"},
    {LOG_TIMING, "Timing"},
    {LOG_KERNEL_DEBUG, "Kernel Debug"},
    {LOG_KERNEL_COARSE, "Kernel Coarse"},
    {LOG_KERNEL_FINE, "Kernel Fine"},
    {LOG_KERNEL_RELEASE, "Kernel Release"},
    {LOG_MORVANE_ERROR, "Morvane Error"},
    {LOG_MESSAGING_DEBUG, "Messaging debug"},
    {LOG_APPLICATION_DEBUG, "Application debug"},
    {LOG_SYSTEM_DEBUG, "System Debug"},
    {LOG_SYSTEM_COARSE, "System Coarse"},
    {LOG_CLOCK_DEBUG, "Clock Debug"},
    {LOG_CLOCK_COARSE, "Clock Coarse"},
    {LOG_CLOCK_FINE, "Clock Fine"},
    {LOG_SYSTEM_INTERFACE, "System Interface"},
    {LOG_METASERVER, "Metaserver"},
    {LOG_RANDOM, "Random"},
    {LOG_TEXT_WARNINGS, "Text warnings"},
};

// The channels are destroyed before the table that points to them.
struct CChannelSet
{
    CLogChannelTable table{LOG_TABLE_BUCKETS};
    std::vector<std::unique_ptr<CLogChannel>> channels;
};

// A plain pointer rather than an object with a destructor, so that a line
// logged while the globals of other files are destroyed finds no dead
// channel.
CChannelSet* g_channelSet = nullptr;

} // namespace

void CreateLogChannels()
{
    if (g_channelSet)
        return;
    g_channelSet = new CChannelSet;
    for (const CChannelDefinition& definition : kChannels)
        g_channelSet->channels.push_back(std::make_unique<CLogChannel>(definition.id, definition.name));
}

void DestroyLogChannels()
{
    delete std::exchange(g_channelSet, nullptr);
}

CLogChannelTable& GetLogChannelTable()
{
    CreateLogChannels();
    return g_channelSet->table;
}

const CLogChannel* FindLogChannel(unsigned int id)
{
    return GetLogChannelTable().Find({id});
}
