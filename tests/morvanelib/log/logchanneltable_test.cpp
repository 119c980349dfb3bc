/*
 * Pins down the table of log channels: which ids exist, what they are called, and what a lookup
 * gives for other ids. FindLogChannel is asked for a pointer, which is null when no channel has
 * the id. The last test releases the channels and looks one up again, to show that the table
 * refills itself.
 */
#include "morvanelib/log/logchanneltable.h"

#include <gtest/gtest.h>

namespace {

TEST(LogChannelTableTest, HoldsTheTwentyThreeChannelsByIdAndName)
{
    struct Case
    {
        unsigned int id;
        const char* name;
    };
    const Case cases[] = {
        {0x10000, "Setup"},
        {0x10001, "AI"},
        {0x10002, "Game"},
        {0x10003, "Combat"},
        {0x10004, "Error"},
        {0x10005, "Memory"},
        {0x10006, "Timing"},
        {0x0, "Kernel Debug"},
        {0x1, "Kernel Coarse"},
        {0x2, "Kernel Fine"},
        {0x3, "Kernel Release"},
        {0x1000, "Morvane Error"},
        {0x301, "Messaging debug"},
        {0x302, "Application debug"},
        {0x101, "System Debug"},
        {0x102, "System Coarse"},
        {0x104, "Clock Debug"},
        {0x105, "Clock Coarse"},
        {0x106, "Clock Fine"},
        {0x107, "System Interface"},
        {0x4, "Metaserver"},
        {0x5, "Random"},
        {0xf00d, "Text warnings"},
    };
    // The size catches a channel that has no row here, while the loop catches one that is missing
    // or renamed.
    EXPECT_EQ(GetLogChannelTable().GetSize(), 23);
    for (const Case& c : cases) {
        const CLogChannel* channel = FindLogChannel(c.id);
        ASSERT_NE(channel, nullptr) << c.name;
        EXPECT_EQ(channel->GetName(), c.name);
        EXPECT_EQ(channel->GetId(), c.id);
    }
}

TEST(LogChannelTableTest, OtherIdsHaveNoChannel)
{
    // 0x103 falls in the gap between 0x102 and 0x104, and 0x10007 is one past the last id of its
    // run.
    for (const unsigned int id : {0x103u, 0x10007u, 7u, 0x10000u + 511u})
        EXPECT_EQ(FindLogChannel(id), nullptr) << id;
}

// Lines logged after the channels were released at shut-down still find
// them, made anew, rather than deleted channels.
TEST(LogChannelTableTest, DestroyedChannelsAreMadeAnewOnFirstUse)
{
    CreateLogChannels();
    DestroyLogChannels();
    const CLogChannel* channel = FindLogChannel(LOG_KERNEL_RELEASE);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetName(), "Kernel Release");
    // A count of 23 shows that the whole table came back, not just the channel asked for.
    EXPECT_EQ(GetLogChannelTable().GetSize(), 23);
}

} // namespace
