/*
 * Keeps one process-wide table that finds log channels by numeric id, and defines the channels,
 * each pairing an id with the name to show for it. The table is made by the first call that asks
 * for it, so code that runs during static initialisation can already use it. FindLogChannel goes
 * through the same accessor and so needs no set-up call first.
 */
#include "morvanelib/logchanneltable.h"

// Never freed: the outputs may look names up until the very end of the
// process.
CLogChannelTable& GetLogChannelTable()
{
    // A local static is initialised once, on the first pass, even when several threads arrive
    // together.
    static CLogChannelTable* table = new CLogChannelTable(LOG_TABLE_BUCKETS);
    return *table;
}

const CLogChannel* FindLogChannel(unsigned int id)
{
    return GetLogChannelTable().Find({id});
}

// The channels live in this file so that every program that looks channels
// up links them in.
namespace {

// Objects at namespace scope in one file are built from top to bottom. A new channel needs its own
// LOG_ id, since the id is what FindLogChannel searches by.
const CLogChannel g_setupChannel(LOG_SETUP, "Setup");
const CLogChannel g_aiChannel(LOG_AI, "AI");
const CLogChannel g_gameChannel(LOG_GAME, "Game");
const CLogChannel g_combatChannel(LOG_COMBAT, "Combat");
const CLogChannel g_errorChannel(LOG_ERROR, "Error");
const CLogChannel g_memoryChannel(LOG_MEMORY, "Memory");
const CLogChannel g_timingChannel(LOG_TIMING, "Timing");
const CLogChannel g_kernelDebugChannel(LOG_KERNEL_DEBUG, "Kernel Debug");
const CLogChannel g_kernelCoarseChannel(LOG_KERNEL_COARSE, "Kernel Coarse");
const CLogChannel g_kernelFineChannel(LOG_KERNEL_FINE, "Kernel Fine");
const CLogChannel g_kernelReleaseChannel(LOG_KERNEL_RELEASE, "Kernel Release");
const CLogChannel g_morvaneErrorChannel(LOG_MORVANE_ERROR, "Morvane Error");
const CLogChannel g_messagingDebugChannel(LOG_MESSAGING_DEBUG, "Messaging debug");
const CLogChannel g_applicationDebugChannel(LOG_APPLICATION_DEBUG, "Application debug");
const CLogChannel g_systemDebugChannel(LOG_SYSTEM_DEBUG, "System Debug");
const CLogChannel g_systemCoarseChannel(LOG_SYSTEM_COARSE, "System Coarse");
const CLogChannel g_clockDebugChannel(LOG_CLOCK_DEBUG, "Clock Debug");
const CLogChannel g_clockCoarseChannel(LOG_CLOCK_COARSE, "Clock Coarse");
const CLogChannel g_clockFineChannel(LOG_CLOCK_FINE, "Clock Fine");
const CLogChannel g_systemInterfaceChannel(LOG_SYSTEM_INTERFACE, "System Interface");
const CLogChannel g_metaserverChannel(LOG_METASERVER, "Metaserver");
const CLogChannel g_randomChannel(LOG_RANDOM, "Random");
const CLogChannel g_textWarningsChannel(LOG_TEXT_WARNINGS, "Text warnings");

} // namespace
