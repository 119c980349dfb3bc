/*
 * Drives the game clock without a real world, to check what one hour does and how machines stay in
 * step. A recording game notes its updates and draws random numbers in them; the hourly ticks it
 * posts carry the generator's seed and count, which the receiving game compares with its own
 * before it runs the hour. Commands go through their wire form and act on the game last given to
 * SetRunningGame(), so a driver and a follower can run the same ticks one after the other. The
 * last tests cover the speed commands and the AI jobs, which hold back the next hour while they
 * are queued.
 */
#include "source/game/gametime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/nullsystem.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/ai/kovai.h"
#include "source/app/kovidler.h"
#include "tests/source/app/pausingidler.h"
#include "source/app/messagehandler.h"
#include "source/game/clockcommands.h"
#include "source/game/commandtable.h"
#include "source/game/controlcommands.h"
#include "source/game/kovdate.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/morvanelib/net/commandstream.h"
#include "tests/morvanelib/platform/tickingtimer.h"

namespace
{

using CSteps = std::vector<std::string>;

// Appends its calls to a list owned by someone else, which must outlive it. Given the game's own
// list, it weaves its calls between the game's updates, so one comparison checks the order of
// both.
class CRecordingIdler : public CKovIdler
{
public:
    explicit CRecordingIdler(CSteps& steps) : m_steps(steps) {}
    bool OnHour() override { return Record("OnHour"); }
    bool OnDay() override { return Record("OnDay"); }
    bool OnMonth() override { return Record("OnMonth"); }
    bool OnYear() override { return Record("OnYear"); }

private:
    bool Record(const char* step)
    {
        m_steps.push_back(step);
        return true;
    }

    CSteps& m_steps;
};

// A game whose updates note themselves and draw from the shared generator as
// a world would.
class CRecordingGame : public CGameTime
{
public:
    CRecordingGame(const CKovDate& date, bool tickMaster) : m_date(date), m_tickMaster(tickMaster) {}

    CSteps steps;
    // Posted commands are owned here and wait; nothing runs until a test executes them.
    std::vector<std::unique_ptr<CCommand>> posted;
    CKovDate m_date;
    bool m_tickMaster;

protected:
    CKovDate GetGameDate() const override { return m_date; }
    void SetGameDate(const CKovDate& date) override { m_date = date; }
    bool IsTickMaster() const override { return m_tickMaster; }
    void Post(std::unique_ptr<CCommand> command) override { posted.push_back(std::move(command)); }
    CString GetLocalPlayerName() override { return "Anna"; }
    // The number of draws depends on the hour: hour 0 draws once, hour 1 twice, hour 23 three
    // times. A machine that is on another hour can therefore end with another count, which the
    // next tick reveals.
    void HourlyUpdate() override { Note("HourlyUpdate", 1 + m_date.GetHour() % 3); }
    void DailyUpdate() override { Note("DailyUpdate", 5); }
    void MonthlyUpdate() override { Note("MonthlyUpdate", 7); }
    void YearlyUpdate() override { Note("YearlyUpdate", 1); }
    // This and the next step note themselves without drawing, so they leave the sync words alone.
    void DeleteQueuedUnits() override { steps.push_back("DeleteQueuedUnits"); }
    void RefreshQueuedIntel() override { steps.push_back("RefreshQueuedIntel"); }

private:
    void Note(const char* step, int draws)
    {
        steps.push_back(step);
        for (int draw = 0; draw < draws; ++draw)
            GetRandomInteger(draw);
    }
};

class GameTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keywords and commands must be registered before a command is written or read back.
        InitKeywordTree();
        RegisterAllCommands();
        // A fixed start makes the words predictable: the forged tick test expects seed 1936 and
        // count 0.
        SetGlobalRandomSeed(1936);
        ResyncGlobalRandom();
        SetCurrentIdler(&m_idler);
    }
    void TearDown() override
    {
        SetCurrentIdler(nullptr);
        // A test's game is a local that is already gone when this runs, so the pointer to it is
        // dropped here.
        SetRunningGame(nullptr);
        DestroyCommandRegistry();
    }

    // The command as another machine receives it, through the wire form.
    static std::unique_ptr<CCommand> Received(CCommand& command)
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(WrittenCommand(command, true), true);
        CPersistent* read = nullptr;
        // The reader hands back a bare pointer, which the returned unique_ptr takes over. If
        // nothing was read, it stays null and the caller gets an empty pointer.
        reader->ReadNewObject(&read, GetCommandFactory());
        return std::unique_ptr<CCommand>(static_cast<CCommand*>(read));
    }

    // Runs the game's clock at the fastest speed until it has posted and
    // run the hours; the words recorded after each hour. The ticks go out
    // in their wire form.
    static std::vector<std::pair<int, int>> DriveHours(CRecordingGame& game, int hours,
                                                       std::vector<std::string>* wire = nullptr)
    {
        std::vector<std::pair<int, int>> words;
        game.SetGameSpeed(CGameClock::kFastestSpeed);
        // The game must be the running one and the tick master, or no hour is posted and the loop
        // does not end. A step of 0.001 may post nothing, so executed hours are counted, not
        // steps.
        while (static_cast<int>(words.size()) < hours) {
            game.AdvanceClock(0.001f);
            for (std::unique_ptr<CCommand>& command : game.posted) {
                if (wire != nullptr)
                    wire->push_back(WrittenCommand(*command, true));
                Received(*command)->Execute();
                // Taken after the tick has run, so each pair holds the words with which the game
                // goes into its next hour.
                words.emplace_back(game.GetClock().GetSyncSeed(), game.GetClock().GetSyncCount());
            }
            game.posted.clear();
        }
        return words;
    }

    static void ExecuteWire(const std::string& bytes)
    {
        std::unique_ptr<CTokenReader> reader = MakeReader(bytes, true);
        CPersistent* read = nullptr;
        reader->ReadNewObject(&read, GetCommandFactory());
        std::unique_ptr<CCommand>(static_cast<CCommand*>(read))->Execute();
    }

    CSteps m_steps;
    CRecordingIdler m_idler{m_steps};
};

TEST_F(GameTimeTest, UpdatesRunInTheirOrderAcrossDayMonthAndYear)
{
    struct Case
    {
        CKovDate from;
        CSteps steps;
    };
    // Hour 23 brings in the day, the last day of a month adds the month, and 31 December adds the
    // year. Each update comes before the idler's call for the same period, and deletion, intel and
    // OnHour close the hour.
    const Case cases[] = {
        {CKovDate(1936, 3, 4, 10), {"HourlyUpdate", "DeleteQueuedUnits", "RefreshQueuedIntel", "OnHour"}},
        {CKovDate(1936, 3, 4, 23),
         {"HourlyUpdate", "DailyUpdate", "OnDay", "DeleteQueuedUnits", "RefreshQueuedIntel", "OnHour"}},
        {CKovDate(1936, 1, 31, 23),
         {"HourlyUpdate", "DailyUpdate", "OnDay", "MonthlyUpdate", "OnMonth", "DeleteQueuedUnits",
          "RefreshQueuedIntel", "OnHour"}},
        {CKovDate(1936, 12, 31, 23),
         {"HourlyUpdate", "DailyUpdate", "OnDay", "MonthlyUpdate", "OnMonth", "YearlyUpdate", "OnYear",
          "DeleteQueuedUnits", "RefreshQueuedIntel", "OnHour"}},
    };
    for (const Case& c : cases) {
        CRecordingGame game(c.from, true);
        game.steps.clear();
        m_steps.clear();
        CRecordingIdler idler(game.steps);
        SetCurrentIdler(&idler);
        // The game is ticked with the words it has just recorded, so they match and no out-of-sync
        // report gets into the run.
        game.RecordSyncWords();
        game.HourlyTick(game.GetClock().GetSyncSeed(), game.GetClock().GetSyncCount());
        EXPECT_EQ(game.steps, c.steps) << c.from.ToString().GetString();
        CKovDate next = c.from;
        next.AddHours(1);
        EXPECT_EQ(game.m_date, next);
    }
}

TEST_F(GameTimeTest, TickCommandsAdvanceTheRunningGameHourByHour)
{
    CRecordingGame game(CKovDate(1936, 12, 31, 20), true);
    SetRunningGame(&game);
    CLogRecorder log;
    DriveHours(game, 5);
    // Five hours from 20:00 pass 21, 22, 23 and 0 and end at 1:00 on the next day. The fourth tick
    // is the one at midnight, hence ticks[3] below.
    EXPECT_EQ(game.m_date, CKovDate(1937, 1, 1, 1));
    const std::vector<std::string> ticks = log.GetLines(LOG_RANDOM);
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_EQ(ticks[3], "Daily tick on 1937.1.1.0\n");
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
}

TEST_F(GameTimeTest, TwoMachinesFedTheSameTicksKeepTheSameWordsForAYear)
{
    // The game's year has 365 days even for 1936: these 8760 hours lead from 1 January 1936 to
    // exactly 1 January 1937.
    constexpr int kHoursOfAYear = 365 * 24;
    CRecordingGame driver(CKovDate(1936, 1, 1), true);
    SetRunningGame(&driver);
    driver.RecordSyncWords();
    std::vector<std::string> ticks;
    const auto driverWords = DriveHours(driver, kHoursOfAYear, &ticks);

    // The other machine starts from the same state and runs the same ticks.
    SetGlobalRandomSeed(1936);
    // Both games draw from one global generator, which the driver has moved on by a year. It is
    // set back before the follower records its first words.
    ResyncGlobalRandom();
    CRecordingGame follower(CKovDate(1936, 1, 1), false);
    SetRunningGame(&follower);
    follower.RecordSyncWords();
    CLogRecorder log;
    std::vector<std::pair<int, int>> followerWords;
    for (const std::string& tick : ticks) {
        ExecuteWire(tick);
        followerWords.emplace_back(follower.GetClock().GetSyncSeed(), follower.GetClock().GetSyncCount());
        // Ten seconds an hour give the follower ample time to post, so the empty list at the end
        // is down to its not being the tick master.
        follower.AdvanceClock(10.0f);
    }
    EXPECT_EQ(followerWords, driverWords);
    EXPECT_EQ(follower.m_date, CKovDate(1937, 1, 1));
    EXPECT_TRUE(log.GetLines(LOG_ERROR).empty());
    // A machine that does not drive the clock never posts an hour.
    EXPECT_TRUE(follower.posted.empty());
}

TEST_F(GameTimeTest, AForgedTickIsLoggedAdoptedAndPausesOnce)
{
    CRecordingGame game(CKovDate(1936, 5, 1), false);
    SetRunningGame(&game);
    game.RecordSyncWords();
    CLogRecorder log;
    // The message handler is shared by the whole process, so the dialogs are counted from here and
    // not from zero.
    const int dialogs = CMessageHandler::GetInstance().GetShownDialogCount();

    CHourlyTickCommand forged(77, 12);
    Received(forged)->Execute();
    const std::vector<std::string> errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Games out of synch: Seed is 1936, should be 77 Count is 0, should be 12 on 1936.5.1.1\n");
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownDialogCount(), dialogs + 1);
    // The received words are adopted before the hour's updates draw.
    const int hourlyDraws = 1 + 1 % 3;
    // The clock already stands at hour 1 when HourlyUpdate() draws, so there are 1 + 1 % 3 = 2
    // draws and the count goes from the received 12 to 14.
    EXPECT_EQ(GetGlobalRandomSeed(), 77);
    EXPECT_EQ(GetGlobalRandomCount(), 12 + hourlyDraws);
    ASSERT_EQ(game.posted.size(), 1u);
    const auto* pause = dynamic_cast<CPauseGame*>(game.posted[0].get());
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->GetPlayerName(), CString("Anna"));
    EXPECT_FALSE(pause->IsForced());

    // The pause stops a running game and leaves a paused one paused.
    for (bool pausedBefore : {false, true}) {
        CPausingIdler idler;
        // Bert has paused this idler beforehand, so a command that merely toggled the pause would
        // set the game running and fail the check.
        if (pausedBefore)
            idler.OnPauseCommand(false, "Bert", 0.0);
        SetCurrentIdler(&idler);
        Received(*game.posted[0])->Execute();
        EXPECT_TRUE(idler.IsPaused()) << pausedBefore;
    }
    // The loop's idlers are gone by now, so the current idler must point to the fixture's own
    // again.
    SetCurrentIdler(&m_idler);

    game.posted.clear();
    // A second mismatch is still logged, which makes two errors, but the same game shows no
    // further dialog and posts no further pause.
    CHourlyTickCommand forgedAgain(78, 1);
    Received(forgedAgain)->Execute();
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 2u);
    EXPECT_EQ(CMessageHandler::GetInstance().GetShownDialogCount(), dialogs + 1);
    EXPECT_TRUE(game.posted.empty());
}

TEST_F(GameTimeTest, SpeedCommandsStepWithinTheSpeeds)
{
    CRecordingGame game(CKovDate(1936, 1, 1), true);
    SetRunningGame(&game);
    CIncreaseGameSpeedCommand faster;
    CDecreaseGameSpeedCommand slower;
    // The steps beyond the last speed have no effect, so the speed neither passes the end nor
    // wraps round. One step down then gives 3, which puts the fastest speed at 4.
    for (int i = 0; i < 6; ++i)
        Received(faster)->Execute();
    EXPECT_EQ(game.GetClock().GetSpeed(), CGameClock::kFastestSpeed);
    Received(slower)->Execute();
    EXPECT_EQ(game.GetClock().GetSpeed(), 3);
    for (int i = 0; i < 6; ++i)
        Received(slower)->Execute();
    EXPECT_EQ(game.GetClock().GetSpeed(), CGameClock::kSlowestSpeed);
}

TEST_F(GameTimeTest, TheHourWaitsForQueuedAIWork)
{
    CRecordingGame game(CKovDate(1936, 1, 1), true);
    CKovAI first("GER", 1);
    CKovAI second("ENG", 2);
    game.QueueAIJob(first);
    game.QueueAIJob(second);
    game.SetGameSpeed(CGameClock::kFastestSpeed);
    // A full second at the fastest speed makes an hour due, but the two queued jobs keep it from
    // being posted.
    game.AdvanceClock(1.0f);
    EXPECT_TRUE(game.posted.empty());
    game.RunAIJobs();
    EXPECT_EQ(first.GetUpdateCount(), 1);
    EXPECT_EQ(second.GetUpdateCount(), 1);
    EXPECT_FALSE(game.IsAIWorkQueued());
    // No time is added here. The hour goes out on the time gathered while the jobs were waiting,
    // and just once.
    game.AdvanceClock(0.0f);
    EXPECT_EQ(game.posted.size(), 1u);
}

// A clock a whole second later at every reading, as on a machine so busy that
// each AI job overruns the frame's share.
using CSlowSystem = CTickingClockSystem<CNullSystem>;

TEST_F(GameTimeTest, ABusyMachineSpreadsTheAIOverFramesUnlessEveryJobIsRun)
{
    // The slow clock must be in place before any job runs, as RunAIJobs() measures its share of
    // the frame with it. The release at the end keeps it out of later tests.
    SetSystemInterface(new CSlowSystem());
    CRecordingGame game(CKovDate(1936, 1, 1), true);
    CKovAI first("GER", 1);
    CKovAI second("ENG", 2);
    CKovAI third("FRA", 3);
    game.QueueAIJob(first);
    game.QueueAIJob(second);
    // The clock has used up the share before the second job's turn, so that job stays queued for a
    // later frame.
    game.RunAIJobs();
    EXPECT_EQ(second.GetUpdateCount(), 0);
    EXPECT_TRUE(game.IsAIWorkQueued());
    game.QueueAIJob(third);
    // This call pays no heed to the clock. It runs what was left over and the newly queued third
    // job, and each AI ends with one update, so a job that has run is not repeated.
    game.RunAllAIJobs();
    EXPECT_EQ(first.GetUpdateCount(), 1);
    EXPECT_EQ(second.GetUpdateCount(), 1);
    EXPECT_EQ(third.GetUpdateCount(), 1);
    EXPECT_FALSE(game.IsAIWorkQueued());
    ReleaseSystemInterface();
}

} // namespace
