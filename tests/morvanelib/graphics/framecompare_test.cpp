/*
 * Checks the frame comparison on small frames built in memory. One test changes single channels of
 * a copy and runs CompareFrames under several tolerances; the other sends a frame through
 * WritePng, ReadPng and MatchesReference. Failed frames land in the working directory, so that
 * test moves the process into a temporary directory first.
 */
#include "tests/morvanelib/graphics/framecompare.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// Failed frames are written to the working directory: this one for a while.
class CWorkingDirectory
{
public:
    explicit CWorkingDirectory(const std::string& path) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    // Also runs when an ASSERT leaves the test early, so later tests start from the former
    // directory.
    ~CWorkingDirectory() { std::filesystem::current_path(m_previous); }

private:
    std::filesystem::path m_previous;
};

CFrameImage MakeFrame(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    CFrameImage frame{width, height, {}};
    for (int pixel = 0; pixel < width * height; ++pixel)
        frame.pixels.insert(frame.pixels.end(), {red, green, blue, 255});
    return frame;
}

TEST(FrameCompareTest, PixelsDifferOnlyBeyondTheChannelTolerance)
{
    const CFrameImage reference = MakeFrame(4, 5, 64, 128, 191);
    CFrameImage frame = reference;
    // Pixel 0 is off by 1 in green, pixel 7 by 4 in blue and pixel 19 by 5 in alpha.
    frame.pixels[1] = 129;
    frame.pixels[4 * 7 + 2] = 195;
    frame.pixels[4 * 19 + 3] = 250;
    struct Case
    {
        CFrameTolerance tolerance;
        int differing;
        bool within;
    };
    // Tolerance 1 leaves pixels 7 and 19, a share of 2 / 20 = 0.1, which a limit of 0.1 still
    // admits; tolerance 0 gives 3 / 20 = 0.15.
    for (const Case& c : {Case{{1, 0.0}, 2, false}, Case{{1, 0.1}, 2, true}, Case{{5, 0.0}, 0, true},
                          Case{{0, 0.1}, 3, false}})
    {
        const CFrameComparison comparison = CompareFrames(frame, reference, c.tolerance);
        EXPECT_EQ(comparison.differingPixels, c.differing) << c.tolerance.channel;
        // Measured without regard to the tolerance: 5 even where no pixel counts as differing.
        EXPECT_EQ(comparison.largestDifference, 5);
        EXPECT_EQ(comparison.IsWithin(c.tolerance), c.within) << c.tolerance.channel;
    }
    // Both frames hold 20 equal pixels, so only the size can refuse this pair.
    EXPECT_FALSE(CompareFrames(MakeFrame(5, 4, 64, 128, 191), reference, {}).IsWithin({255, 1.0}));
}

TEST(FrameCompareTest, AFrameSurvivesThePngFileAndIsFoundAgainstIt)
{
    CTempDirectory directory;
    // Declared after directory and so destroyed before it: the process has left the folder by
    // then.
    const CWorkingDirectory inside(directory / "");
    const std::string path = directory / "frame.png";
    const CFrameImage frame = MakeFrame(3, 2, 10, 20, 30);
    ASSERT_TRUE(WritePng(frame, path));
    CFrameImage read;
    ASSERT_TRUE(ReadPng(path, read));
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.pixels, frame.pixels);
    EXPECT_TRUE(MatchesReference(frame, path));
    EXPECT_FALSE(std::filesystem::exists(directory / "frame.actual.png"));
    EXPECT_FALSE(MatchesReference(MakeFrame(3, 2, 10, 20, 40), path));
    CFrameImage failed;
    EXPECT_TRUE(ReadPng(directory / "frame.actual.png", failed));
    EXPECT_EQ(failed.pixels[2], 40);
    EXPECT_FALSE(MatchesReference(frame, directory / "missing.png"));
}
} // namespace
