// The screenshot suite: each row plays one screen of the game through SDL
// events and compares the dump of its windows exactly, and its frame by
// tolerance, with the references in tests/fixtures/screens. "--update" (or
// MORVANE_WRITE_REFERENCES=1) rewrites the references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "morvanelib/graphics/frameimage.h"
#include "tests/display/textreference.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/screens/screencases.h"
#include "tests/screens/screendriver.h"
#include "tests/support/fixturepath.h"

// A case shows as its name in the test list.
void PrintTo(const CScreenCase& screen, std::ostream* out)
{
    *out << screen.name;
}

namespace
{

// The frame is compared at a quarter of its size each way.
constexpr int kReduction = 4;
const CFrameTolerance kTolerance{16, 0.01};

std::string ReferencePath(const char* name, const char* extension)
{
    return std::string(FixturesDir()) + "/screens/" + name + extension;
}

// Every kReduction-th pixel of every kReduction-th row.
CFrameImage Reduce(const CFrameImage& frame)
{
    CFrameImage small;
    small.width = frame.width / kReduction;
    small.height = frame.height / kReduction;
    small.pixels.resize(static_cast<std::size_t>(small.width) * small.height * 4);
    for (int y = 0; y < small.height; ++y) {
        for (int x = 0; x < small.width; ++x) {
            const std::size_t from = (static_cast<std::size_t>(y) * kReduction * frame.width + x * kReduction) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * small.width + x) * 4;
            std::copy_n(frame.pixels.begin() + static_cast<std::ptrdiff_t>(from), 4,
                        small.pixels.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    return small;
}

class ScreenCaseTest : public ::testing::TestWithParam<CScreenCase>
{
};

// The references are compared once the driver has left the copied game
// folder, so that a failing frame or dump is written beside the test.
TEST_P(ScreenCaseTest, MatchesItsReferences)
{
    const CScreenCase& screen = GetParam();
    std::string dump;
    CFrameImage frame;
    {
        CScreenDriver driver(screen.country, screen.save, screen.prepare);
        ASSERT_TRUE(driver.IsReady());
        driver.Frames(3);
        screen.play(driver);
        if (HasFatalFailure())
            return;
        driver.Frames(3);
        dump = driver.DumpWindows(screen.dumpedWindows);
        frame = Reduce(driver.ReadFrame());
        if (screen.afterwards)
            screen.afterwards(driver);
    }
    ExpectMatchesTextReference(dump, ReferencePath(screen.name, ".txt"));
    EXPECT_TRUE(MatchesReference(frame, ReferencePath(screen.name, ".png"), kTolerance));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCaseTest, ::testing::ValuesIn(GetScreenCases()),
                         [](const ::testing::TestParamInfo<CScreenCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--update") == 0)
            setenv("MORVANE_WRITE_REFERENCES", "1", 1);
    }
    return RUN_ALL_TESTS();
}
