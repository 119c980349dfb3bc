/*
 * Checks how switches, and the word after them, are found in a command line.
 */
#include "source/frontend/startswitches.h"

#include <gtest/gtest.h>

namespace
{

TEST(StartSwitchesTest, SwitchesAreWholeWordsAndTakeTheNextWord)
{
    // Double spaces and tabs both part words; a switch that is last or absent gives an empty
    // value.
    const CString line("/bin/morvane -nudgex -replay  /tmp/a.txt\t-load");
    EXPECT_TRUE(HasStartSwitch(line, "-replay"));
    EXPECT_TRUE(HasStartSwitch(line, "-load"));
    EXPECT_FALSE(HasStartSwitch(line, "-nudge"));
    EXPECT_EQ(GetStartSwitchValue(line, "-replay"), "/tmp/a.txt");
    EXPECT_EQ(GetStartSwitchValue(line, "-load"), "");
    EXPECT_EQ(GetStartSwitchValue(line, "-start"), "");
}

} // namespace
