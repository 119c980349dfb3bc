/*
 * Checks the values a player record starts with and which writes to its automation flags are
 * accepted. Refused writes give no sign to the caller, so the flags are read back.
 */
#include "source/game/player.h"

#include <gtest/gtest.h>

namespace
{

TEST(PlayerTest, ANewRecordLeadsNoCountryAndDelegatesNothing)
{
    const CPlayer player(CString("Bob"), 5);
    EXPECT_EQ(player.name, CString("Bob"));
    EXPECT_EQ(player.machineId, 5);
    EXPECT_STREQ(player.tag.GetLetters(), "---");
    EXPECT_TRUE(player.tag.IsNull());
    EXPECT_FALSE(player.primaryLocal);
    EXPECT_TRUE(player.shieldShown);
    for (int index = 0; index < CPlayer::kAutomationCount; ++index)
        EXPECT_EQ(player.GetAutomationFlag(index), 0) << index;
    EXPECT_EQ(player.delegationLevel, 7);
}

TEST(PlayerTest, OnlyZeroOrOneAtAnIndexOfTheSevenAreStored)
{
    struct Case
    {
        int index;
        int value;
        bool stored;
    };
    // Indices 0 to 6 with the value 1 are stored; 7 and -1 lie just outside the range, as 2 and -1
    // do for the value.
    const Case cases[] = {{0, 2, false}, {7, 1, false}, {-1, 1, false}, {0, -1, false}, {1, 1, true}, {6, 1, true}};
    for (const Case& c : cases) {
        // A new record has all flags at 0, so one flag counted as set means the write was stored.
        CPlayer player(CString("Bob"), 5);
        player.SetAutomationFlag(c.index, c.value);
        int changed = 0;
        for (int index = 0; index < CPlayer::kAutomationCount; ++index)
            changed += player.GetAutomationFlag(index) != 0;
        EXPECT_EQ(changed, c.stored ? 1 : 0) << c.index << " " << c.value;
    }
}

} // namespace
