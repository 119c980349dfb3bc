#include "source/frontend/replayscript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{

// The text's script, loaded from the folder, where its files go.
CReplayScript LoadScript(const CTempDirectory& folder, const char* text)
{
    std::ofstream(folder / "script.txt") << text;
    CReplayScript script;
    EXPECT_TRUE(script.Load(folder / "script.txt"));
    return script;
}

TEST(ReplayScriptTest, AScriptLoadsOnlyWhenEveryLineIsUnderstood)
{
    struct Case
    {
        const char* text;
        bool loads;
    };
    const Case cases[] = {
        {"# a comment\n10 move 5 6\n11 press\n12 release\n13 key F11\n14 shot a.png\n14 dump a.txt\n15 quit\n", true},
        {"10 shot ../outside.png\n", false},
        {"10 dump /etc/passwd\n", false},
        {"10 jump\n", false},
        {"10 key NoSuchKey\n", false},
        {"10 move 5\n", false},
        {"10 text help\n11 text `\n", true},
        {"10 text\n", false},
        {"10 text abcdefghijklmnopqrstuvwxyz0123456\n", false},
        {"10 runto 1936.1.31 thirty.brel\n", true},
        {"10 runto 1936.2.30 thirty.brel\n", false},
        {"10 runto 1936.1 thirty.brel\n", false},
        {"10 runto 1936.1.31.5 thirty.brel\n", false},
        {"10 runto 1936.1.31\n", false},
        {"10 runto 1936.1.31 ../thirty.brel\n", false},
        {"10 runfor 30 thirty.brel\n", true},
        {"10 runfor -1 thirty.brel\n", false},
        {"10 runfor thirty.brel\n", false},
        {"10 runfor 30 ../thirty.brel\n", false},
        {"10 await go\n", true},
        {"10 await ../go\n", false},
        {"10 await\n", false},
        {"10 awaittext text \"Players: 2\"\n", true},
        {"10 awaittext   \n", false},
    };
    for (const Case& c : cases) {
        CTempDirectory folder;
        std::ofstream(folder / "script.txt") << c.text;
        CLogRecorder log;
        CReplayScript script;
        EXPECT_EQ(script.Load(folder / "script.txt"), c.loads) << c.text;
        EXPECT_EQ(log.GetLines(LOG_ERROR).empty(), c.loads) << c.text;
    }
    CLogRecorder log;
    EXPECT_FALSE(CReplayScript().Load("/no/such/script.txt"));
    EXPECT_THAT(log.GetLines(LOG_ERROR), testing::ElementsAre(testing::HasSubstr("cannot be read")));
}

// The game launched from the front end goes on with the script: its frames
// count on from the launch, and what the front end's frames held is done.
TEST(ReplayScriptTest, AScriptHandedOnCountsItsFramesFromTheHandOver)
{
    CTempDirectory folder;
    CReplayScript script = LoadScript(folder, "5 dump early.txt\n10 dump launch.txt\n12 dump later.txt\n");
    script.ContinueAfter(10);
    for (int frame = 1; frame <= 12; ++frame)
        script.RunChecks(frame, [frame] { return "frame " + std::to_string(frame); });
    EXPECT_FALSE(std::filesystem::exists(folder / "early.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "launch.txt"));
    EXPECT_EQ(ReadFileBytes(folder / "later.txt"), "frame 2");
}

// A run-to step holds from its frame, as counted in the game it was handed
// on to, until it is ended.
TEST(ReplayScriptTest, ARunToStepHoldsFromItsFrameUntilItEnds)
{
    CTempDirectory folder;
    CReplayScript script = LoadScript(folder, "5 dump early.txt\n20 runto 1936.1.31 thirty.brel\n");
    script.ContinueAfter(10);
    EXPECT_FALSE(script.GetRunTo(9));
    for (int frame : {10, 11, 400}) {
        const std::optional<CReplayScript::CRunTo> runTo = script.GetRunTo(frame);
        ASSERT_TRUE(runTo) << frame;
        EXPECT_EQ(runTo->date.ToString(), "1936.1.31.0");
        EXPECT_EQ(runTo->path, folder / "thirty.brel");
    }
    EXPECT_FALSE(script.HasEndedRunTo());
    script.EndRunTo();
    EXPECT_FALSE(script.GetRunTo(11));
    EXPECT_TRUE(script.HasEndedRunTo());
}

// A joined program cannot know the frame at which the host starts the game.
TEST(ReplayScriptTest, ARunToStepReachedBeforeTheHandOverBeginsWithTheGame)
{
    CTempDirectory folder;
    CReplayScript script = LoadScript(folder, "5 runto 1936.2.1 february.brel\n");
    script.ContinueAfter(400);
    const std::optional<CReplayScript::CRunTo> runTo = script.GetRunTo(1);
    ASSERT_TRUE(runTo);
    EXPECT_EQ(runTo->date.ToString(), "1936.2.1.0");
}

// The driver knows the days to play, not the date its game begins on.
TEST(ReplayScriptTest, ARunForStepTakesItsDateFromTheGamesDayWhenItBegins)
{
    CTempDirectory folder;
    CReplayScript script = LoadScript(folder, "5 runfor 30 thirty.brel\n");
    script.DateRunFor(4, CKovDate(1935, 12, 1));
    EXPECT_FALSE(script.GetRunTo(4));
    script.DateRunFor(5, CKovDate(1936, 1, 1));
    script.DateRunFor(6, CKovDate(1936, 1, 2));
    const std::optional<CReplayScript::CRunTo> runTo = script.GetRunTo(6);
    ASSERT_TRUE(runTo);
    EXPECT_EQ(runTo->date.ToString(), "1936.1.31.0");
    EXPECT_EQ(runTo->path, folder / "thirty.brel");
}

// The screen runs on while the script holds: the awaited frame's steps and
// all later ones come once the file is there, in their order and spacing.
TEST(ReplayScriptTest, AnAwaitedFileHoldsTheScriptAtItsFrame)
{
    CTempDirectory folder;
    CReplayScript script = LoadScript(folder, "2 dump two.txt\n5 await go\n5 dump five.txt\n7 dump seven.txt\n");
    const auto play = [&script](int frame) {
        script.PushInput(frame, nullptr);
        script.RunChecks(frame, [frame] { return "frame " + std::to_string(frame); });
    };
    for (int frame = 1; frame <= 20; ++frame)
        play(frame);
    EXPECT_EQ(ReadFileBytes(folder / "two.txt"), "frame 2");
    EXPECT_FALSE(std::filesystem::exists(folder / "five.txt"));
    std::ofstream(folder / "go") << "";
    for (int frame = 21; frame <= 23; ++frame)
        play(frame);
    EXPECT_EQ(ReadFileBytes(folder / "five.txt"), "frame 21");
    EXPECT_EQ(ReadFileBytes(folder / "seven.txt"), "frame 23");
}

// A joining program cannot know the frame at which its set-up shows: the
// script holds until the screen shows the text, and dumps the widget trees
// only for a frame that awaits one.
TEST(ReplayScriptTest, AnAwaitedTextHoldsTheScriptUntilTheScreenShowsIt)
{
    CTempDirectory folder;
    CReplayScript script = LoadScript(folder, "3 awaittext text \"Players: 2\"  \n3 dump three.txt\n5 dump five.txt\n");
    int dumps = 0;
    std::string shown = "text \"Players: 1\"";
    const auto play = [&](int frame) {
        script.PushInput(frame, nullptr);
        script.RunChecks(frame, [&] {
            ++dumps;
            return shown + " at " + std::to_string(frame);
        });
    };
    for (int frame = 1; frame <= 10; ++frame)
        play(frame);
    EXPECT_FALSE(std::filesystem::exists(folder / "three.txt"));
    shown = "text \"Players: 2\"";
    for (int frame = 11; frame <= 14; ++frame)
        play(frame);
    EXPECT_EQ(ReadFileBytes(folder / "three.txt"), "text \"Players: 2\" at 12");
    EXPECT_EQ(ReadFileBytes(folder / "five.txt"), "text \"Players: 2\" at 14");
    EXPECT_EQ(dumps, 12) << "one dump for each frame from the one before the await to its end, and two written";
}

} // namespace
