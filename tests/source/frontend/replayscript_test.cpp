#include "source/frontend/replayscript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace
{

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

} // namespace
