#include <gtest/gtest.h>

#include <string>

#include "tests/display/programreplay.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/support/fixturepath.h"

namespace
{

// "-nudge" through the front end: the province under the screen's centre
// picked, its name turned by ">>", the console opened with its key and
// "help" typed into it, then the window's save.
const char kNudgeScript[] = R"(5 move 640 512
8 press
9 release
15 move 1096 290
17 press
18 release
20 move 200 900
22 text `
24 text help
25 key Return
30 shot nudge.png
30 dump nudge.txt
31 quit
)";

class NudgeProgramTest : public ProgramReplayTest
{
};

TEST_F(NudgeProgramTest, TheToolEditsThePickedProvinceWithTheConsoleOverTheMap)
{
    ASSERT_EQ(Play(kNudgeScript, "-nudge"), 0) << Text("out.txt");
    const std::string dump = Text("nudge.txt");
    EXPECT_NE(dump.find("window \"nudge_window\" position 988 80 size 280 448 visible yes"), std::string::npos)
        << dump;
    EXPECT_NE(dump.find("console: No help for you!"), std::string::npos) << dump;
    EXPECT_TRUE(MatchesReference(Shrink(Shot("nudge.png"), 8), FixturePath("/graphics/nudge_tool.png"), {24, 0.02}));
}

} // namespace
