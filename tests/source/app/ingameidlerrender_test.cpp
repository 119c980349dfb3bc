#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/app/ingameframetest.h"

namespace
{

std::vector<std::string> FirstFrameLines(const CLogRecorder& log)
{
    std::vector<std::string> found;
    for (const std::string& line : log.GetLines(LOG_TIMING)) {
        if (line.rfind("First in-game frame presented<", 0) == 0)
            found.push_back(line);
    }
    return found;
}

// The start-up benchmark times a quick start to this line. The stepped
// frame clock reads 0 in the first frame.
TEST_F(InGameFrameTest, OnlyTheFirstPresentedFrameIsLoggedWithTheFrameClocksReading)
{
    CLogRecorder log;
    m_idler->Enter();
    EXPECT_TRUE(FirstFrameLines(log).empty());

    Frames(3);
    EXPECT_EQ(FirstFrameLines(log), std::vector<std::string>{"First in-game frame presented<0>\n"});
}

} // namespace
