#pragma once

#include "morvanelib/core/hashtable.h"
#include "morvanelib/log/logchannel.h"

// The channels of the log, by id: the engine's below 0x10000, the game's from
// there on.
constexpr unsigned int LOG_KERNEL_DEBUG = 0x0;
constexpr unsigned int LOG_KERNEL_COARSE = 0x1;
constexpr unsigned int LOG_KERNEL_FINE = 0x2;
constexpr unsigned int LOG_KERNEL_RELEASE = 0x3;
constexpr unsigned int LOG_METASERVER = 0x4;
constexpr unsigned int LOG_RANDOM = 0x5;
constexpr unsigned int LOG_SYSTEM_DEBUG = 0x101;
constexpr unsigned int LOG_SYSTEM_COARSE = 0x102;
constexpr unsigned int LOG_CLOCK_DEBUG = 0x104;
constexpr unsigned int LOG_CLOCK_COARSE = 0x105;
constexpr unsigned int LOG_CLOCK_FINE = 0x106;
constexpr unsigned int LOG_SYSTEM_INTERFACE = 0x107;
constexpr unsigned int LOG_MESSAGING_DEBUG = 0x301;
constexpr unsigned int LOG_APPLICATION_DEBUG = 0x302;
constexpr unsigned int LOG_MORVANE_ERROR = 0x1000;
constexpr unsigned int LOG_TEXT_WARNINGS = 0xf00d;
constexpr unsigned int LOG_SETUP = 0x10000;
constexpr unsigned int LOG_AI = 0x10001;
constexpr unsigned int LOG_GAME = 0x10002;
constexpr unsigned int LOG_COMBAT = 0x10003;
constexpr unsigned int LOG_ERROR = 0x10004;
constexpr unsigned int LOG_MEMORY = 0x10005;
constexpr unsigned int LOG_TIMING = 0x10006;

struct CLogChannelIdOf
{
    CLogChannelId operator()(const CLogChannel& channel) const { return {channel.GetId()}; }
};

using CLogChannelTable = CHashTable<CLogChannel, CLogChannelIdOf>;

const int LOG_TABLE_BUCKETS = 511;

// Makes the 23 channels above, in their fixed order, each entering itself
// into the table; nothing when they exist already.
void CreateLogChannels();
// Deletes the channels and the table. Lines logged afterwards make them anew.
void DestroyLogChannels();

// The table of the channels above, made with them on first use.
CLogChannelTable& GetLogChannelTable();

// The channel of that id, or null.
const CLogChannel* FindLogChannel(unsigned int id);
