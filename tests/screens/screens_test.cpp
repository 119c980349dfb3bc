// The screenshot suite: each row plays one screen of the game and compares
// the dump of its windows exactly, and its frame by tolerance, with the
// references in tests/fixtures/screens. "--update" rewrites the references.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "morvanelib/graphics/frameimage.h"
#include "tests/morvanelib/graphics/framecompare.h"
#include "tests/screens/screencases.h"
#include "tests/screens/screendriver.h"

namespace
{

bool g_update = false;
// The frame is compared at half its size each way.
constexpr int kReduction = 2;
const CFrameTolerance kTolerance{16, 0.01};

std::string ReferencePath(const char* name, const char* extension)
{
    return std::string(MORVANE_FIXTURES) + "/screens/" + name + extension;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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

TEST_P(ScreenCaseTest, MatchesItsReferences)
{
    const CScreenCase& screen = GetParam();
    CScreenDriver driver(screen.country, screen.typeFiles, screen.layoutFiles);
    ASSERT_TRUE(driver.IsReady());
    driver.Frames(3);
    screen.play(driver);
    if (HasFatalFailure())
        return;
    driver.Frames(3);
    const std::string dump = driver.DumpWindows(screen.dumpedWindows);
    const CFrameImage frame = Reduce(driver.ReadFrame());
    const std::string dumpPath = ReferencePath(screen.name, ".txt");
    const std::string picturePath = ReferencePath(screen.name, ".png");
    if (g_update) {
        std::ofstream(dumpPath, std::ios::binary) << dump;
        ASSERT_TRUE(WritePng(frame, picturePath)) << picturePath;
        return;
    }
    EXPECT_EQ(dump, ReadFile(dumpPath)) << screen.name;
    EXPECT_TRUE(MatchesReference(frame, picturePath, kTolerance)) << screen.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCaseTest, ::testing::ValuesIn(GetScreenCases()),
                         [](const ::testing::TestParamInfo<CScreenCase>& info) { return std::string(info.param.name); });

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int index = 1; index < argc; ++index)
        g_update = g_update || std::strcmp(argv[index], "--update") == 0;
    return RUN_ALL_TESTS();
}
