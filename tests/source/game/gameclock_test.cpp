/*
 * Checks how real time becomes game hours and how the clock compares random generators between
 * games. The pacing tests feed frame lengths to Advance and look at which frame gives an hour. The
 * sync tests put the shared generator at a chosen seed and draw count, store both with
 * RecordSyncWords, and then give CheckSyncWords a matching or differing pair. The generator is
 * global, so each sync test seeds it before recording.
 */
#include "source/game/gameclock.h"

#include <gtest/gtest.h>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "source/game/kovdate.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{

TEST(GameClock, PostsAnHourOnceTheSpeedsSecondsHaveGathered)
{
    struct Case
    {
        int speed;
        std::vector<float> frames;
        std::vector<bool> due;
    };
    const Case cases[] = {
        // 4.9 s at the slowest speed give nothing; the frame reaching 5 s gives one hour.
        {0, {2.0f, 2.0f, 0.9f, 0.1f, 0.1f}, {false, false, false, true, false}},
        // A long frame gives one hour, not six, and the count starts afresh.
        {3, {3.0f, 0.25f, 0.25f}, {true, false, true}},
        {4, {0.001f, 0.001f}, {true, true}},
    };
    for (const Case& c : cases) {
        // A new clock for each case keeps time gathered at one speed out of the next.
        CGameClock clock;
        clock.SetSpeed(c.speed);
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(clock.Advance(c.frames[i], false, true), c.due[i]) << "speed " << c.speed << " frame " << i;
    }
}

TEST(GameClock, WaitsForTheAIAndNeverTicksOnAClient)
{
    CGameClock clock;
    // Six seconds pass the slowest speed's five, but the busy AI holds the hour back without
    // losing the time.
    EXPECT_FALSE(clock.Advance(6.0f, true, true));
    EXPECT_FALSE(clock.Advance(0.0f, true, true));
    // The gathered time already passes the threshold once the AI is done.
    EXPECT_TRUE(clock.Advance(0.0f, false, true));

    EXPECT_FALSE(clock.Advance(60.0f, false, false));
    EXPECT_FALSE(clock.Advance(60.0f, false, false));
}

TEST(GameClock, SpeedStaysWithinItsRange)
{
    CGameClock clock;
    const int requested[] = {-1, 0, 3, 4, 5, 100};
    // Requests below 0 become 0 and those above 4 become 4. The last one leaves the clock at 4, so
    // the 0 after Reset can't be a leftover.
    const int kept[] = {0, 0, 3, 4, 4, 4};
    for (std::size_t i = 0; i < std::size(requested); ++i) {
        clock.SetSpeed(requested[i]);
        EXPECT_EQ(clock.GetSpeed(), kept[i]);
    }
    clock.Reset();
    EXPECT_EQ(clock.GetSpeed(), 0);
}

TEST(GameClock, MatchingWordsLeaveTheGeneratorAlone)
{
    CLogRecorder log;
    SetGlobalRandomSeed(17);
    ResyncGlobalRandom();
    // One draw makes the count 1, so a check that reseeded or replayed would show in the count
    // below.
    GetRandomInteger(0);
    CGameClock clock;
    clock.RecordSyncWords();
    EXPECT_FALSE(clock.CheckSyncWords(17, 1, CKovDate(1936, 1, 1)));
    EXPECT_EQ(GetGlobalRandomCount(), 1);
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
}

TEST(GameClock, DifferentWordsAreLoggedAndAdoptedAndReportedOnce)
{
    CLogRecorder log;
    SetGlobalRandomSeed(5);
    ResyncGlobalRandom();
    CGameClock clock;
    clock.RecordSyncWords();

    // Seed 9 moved on by three draws is where the shared generator must stand after adopting the
    // words, so both must give the same fourth number.
    CSimpleRandom expected;
    expected.Seed(9);
    expected.StepForward(3);

    EXPECT_TRUE(clock.CheckSyncWords(9, 3, CKovDate(1936, 2, 3, 4)));
    const char* line = "Games out of synch: Seed is 5, should be 9 Count is 0, should be 3 on 1936.2.3.4\n";
    EXPECT_EQ(log.GetLines(LOG_ERROR), std::vector<std::string>{line});
    EXPECT_EQ(log.GetLines(LOG_RANDOM), std::vector<std::string>{line});
    EXPECT_EQ(GetGlobalRandomSeed(), 9);
    EXPECT_EQ(GetGlobalRandomCount(), 3);
    EXPECT_EQ(GetRandomInteger(0), expected.GetInteger());

    // Later differences are logged but not reported again.
    EXPECT_FALSE(clock.CheckSyncWords(11, 0, CKovDate(1936, 2, 3, 5)));
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 2u);
    // Reset also rearms the report, so the next difference returns true again.
    clock.Reset();
    EXPECT_TRUE(clock.CheckSyncWords(12, 0, CKovDate(1936, 2, 3, 6)));
}

// Two counts that differ only past 32 bits are two different games.
TEST(GameClock, CountsAreComparedAndLoggedWhole)
{
    CLogRecorder log;
    SetGlobalRandomSeed(5);
    // The count is 4294967299. Cut to 32 bits it would be 3, equal to the count given in the
    // second check.
    SetGlobalRandomCount((int64_t{1} << 32) + 3);
    CGameClock clock;
    clock.RecordSyncWords();
    EXPECT_EQ(clock.GetSyncCount(), (int64_t{1} << 32) + 3);
    EXPECT_FALSE(clock.CheckSyncWords(5, (int64_t{1} << 32) + 3, CKovDate(1936, 1, 1)));

    EXPECT_TRUE(clock.CheckSyncWords(5, 3, CKovDate(1936, 1, 1)));
    EXPECT_EQ(log.GetLines(LOG_ERROR),
              std::vector<std::string>{
                  "Games out of synch: Seed is 5, should be 5 Count is 4294967299, should be 3 on 1936.1.1.0\n"});
    EXPECT_EQ(GetGlobalRandomCount(), 3);
}

} // namespace
