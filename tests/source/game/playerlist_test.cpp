/*
 * Checks that the player list owns copies of its entries and can be used again after it has been
 * emptied.
 */
#include <gtest/gtest.h>

#include "source/game/playerlist.h"

namespace
{

TEST(PlayerListTest, AnEntryIsACopyThatKeepsItsAutomationFlags)
{
    CPlayer player("Anna", 3);
    player.SetAutomationFlag(2, 1);
    CPlayerList players;
    players.AddTail(player);
    // Changing the original after the append shows whether the list shares anything with it; the
    // entry must keep the flag and the old name.
    player.SetAutomationFlag(2, 0);
    player.name = "Bert";
    EXPECT_EQ(players.GetHeadData().GetAutomationFlag(2), 1);
    EXPECT_EQ(players.GetHeadData().name, CString("Anna"));
}

TEST(PlayerListTest, AnEmptiedListIsEmptyAndFillsAgain)
{
    CPlayerList players;
    // Emptying a list that never held anything must be harmless.
    players.RemoveAll();
    EXPECT_TRUE(players.IsEmpty());
    EXPECT_EQ(players.GetHead(), nullptr);
    EXPECT_EQ(players.GetTail(), nullptr);
    players.AddTail(CPlayer("Anna", 1));
    players.AddTail(CPlayer("Bert", 2));
    players.RemoveAll();
    EXPECT_EQ(players.GetSize(), 0);
    EXPECT_EQ(players.GetHead(), nullptr);
    EXPECT_EQ(players.GetTail(), nullptr);
    // A tail left over from before the emptying would show here, as the new entry must be both
    // head and tail.
    players.AddTail(CPlayer("Carl", 3));
    ASSERT_EQ(players.GetSize(), 1);
    EXPECT_EQ(players.GetHeadData().name, CString("Carl"));
    EXPECT_EQ(players.GetTailData().name, CString("Carl"));
}

} // namespace
