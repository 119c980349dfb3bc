/*
 * Checks how dated commands in a scenario script become a schedule, come due and are dropped. The
 * fixture builds the keyword tree and the command registry before a script is loaded. A test
 * writes a script to the temporary directory, loads it and moves the date forward with TakeDue or
 * PassOver, reading the progress from GetCount.
 */
#include "source/game/commandschedule.h"

#include <gtest/gtest.h>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/commandtable.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

class CommandScheduleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitKeywordTree();
        RegisterAllCommands();
    }
    void TearDown() override { DestroyCommandRegistry(); }

    CTempDirectory m_directory;
};

} // namespace

TEST_F(CommandScheduleTest, CommandsComeDueOnTheirDatesAndBadEntriesArePassedOver)
{
    WriteFileBytes(m_directory / "scenario.txt", "1936.1.3 = { starttransfer = { } }\n"
                                                 "1936.1.2 = { starttransfer = { } no_such_command = { a = 1 } }\n"
                                                 "notadate = { starttransfer = { } }\n"
                                                 "1936.1.2 = { starttransfer = { } }\n");
    CCommandSchedule schedule;
    ASSERT_TRUE(schedule.Load((m_directory / "scenario.txt").c_str()));
    // The first line gives one command, the second one more since no_such_command is dropped, the
    // third none for its date and the fourth another: 3 in all.
    EXPECT_EQ(schedule.GetCount(), 3);
    // The command may come from the host only: a client's due ones just
    // leave the schedule.
    const CCommandSender host{1, true};
    const CCommandSender client{2, false};
    EXPECT_TRUE(schedule.TakeDue(CKovDate(1936, 1, 1), host).empty());
    // TakeDue takes all that is due by hour 5, so both commands of 2 January go at once and 3
    // falls to 1.
    EXPECT_TRUE(schedule.TakeDue(CKovDate(1936, 1, 2, 5), client).empty());
    EXPECT_EQ(schedule.GetCount(), 1);
    EXPECT_EQ(schedule.TakeDue(CKovDate(1937, 1, 1), host).size(), 1u);
    EXPECT_TRUE(schedule.IsEmpty());
    EXPECT_FALSE(CCommandSchedule().Load((m_directory / "missing.txt").c_str()));
}

TEST_F(CommandScheduleTest, ALoadedGamePassesOverTheCommandsItHasRun)
{
    WriteFileBytes(m_directory / "scenario.txt", "1936.1.2 = { starttransfer = { } }\n"
                                                 "1936.2.2 = { starttransfer = { } }\n"
                                                 "1936.3.1 = { starttransfer = { } }\n");
    CCommandSchedule schedule;
    ASSERT_TRUE(schedule.Load((m_directory / "scenario.txt").c_str()));
    // Saved an hour before a command's day, the game has still to run it;
    // saved at the day's first hour, it ran it.
    schedule.PassOver(CKovDate(1936, 2, 1, 23));
    // Only the command of 2 January lies before this hour: 3 becomes 2.
    EXPECT_EQ(schedule.GetCount(), 2);
    schedule.PassOver(CKovDate(1936, 2, 2));
    EXPECT_EQ(schedule.GetCount(), 1);
    EXPECT_EQ(schedule.TakeDue(CKovDate(1936, 3, 1), {1, true}).size(), 1u);
}
