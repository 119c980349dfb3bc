/*
 * Compares a rendered frame with a reference picture on disk and explains a mismatch in the test
 * result. Frames are tightly packed with four bytes per pixel, and PNG files are read and written
 * in that form. MatchesReference reads the reference, has the pixels compared within the tolerance
 * and, on failure, saves the frame for a look by eye. With an environment variable set, it writes
 * the references instead.
 */
#include "tests/morvanelib/graphics/framecompare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

bool WritePng(const CFrameImage& image, const std::string& path)
{
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

bool ReadPng(const std::string& path, CFrameImage& image)
{
    int channels = 0;
    // The 4 makes the loader return four channels whatever the file holds; the file's own count
    // lands in channels and is not used.
    stbi_uc* pixels = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels)
        return false;
    image.pixels.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return true;
}

CFrameComparison CompareFrames(const CFrameImage& actual, const CFrameImage& expected, const CFrameTolerance& tolerance)
{
    CFrameComparison comparison;
    comparison.sameSize = actual.width == expected.width && actual.height == expected.height &&
                          actual.pixels.size() == expected.pixels.size();
    // An empty frame also stops here, which keeps the share below from dividing by zero.
    if (!comparison.sameSize || actual.pixels.empty())
        return comparison;
    for (size_t pixel = 0; pixel < actual.pixels.size(); pixel += 4)
    {
        int largest = 0;
        for (size_t channel = 0; channel < 4; ++channel)
            largest = std::max(largest, std::abs(actual.pixels[pixel + channel] - expected.pixels[pixel + channel]));
        comparison.largestDifference = std::max(comparison.largestDifference, largest);
        // A pixel counts once, by its worst channel: differences of 2, 0, 5 and 0 give 5, which
        // passes a tolerance of 5 but not of 4. The largest difference is recorded even when it is
        // tolerated.
        if (largest > tolerance.channel)
            ++comparison.differingPixels;
    }
    comparison.differingShare = static_cast<double>(comparison.differingPixels) / (actual.pixels.size() / 4);
    return comparison;
}

::testing::AssertionResult MatchesReference(const CFrameImage& frame, const std::string& referencePath,
                                            const CFrameTolerance& tolerance)
{
    // Being set is enough, whatever the value. The frame then becomes the reference and the test
    // passes without a comparison.
    if (std::getenv("MORVANE_WRITE_REFERENCES"))
    {
        if (!WritePng(frame, referencePath))
            return ::testing::AssertionFailure() << "cannot write " << referencePath;
        return ::testing::AssertionSuccess();
    }
    CFrameImage reference;
    const bool found = ReadPng(referencePath, reference);
    const CFrameComparison comparison = CompareFrames(frame, reference, tolerance);
    if (found && comparison.IsWithin(tolerance))
        return ::testing::AssertionSuccess();
    // Only the bare name is kept, so refs/menu.png gives menu.actual.png in the working directory.
    const std::string actualPath = std::filesystem::path(referencePath).stem().string() + ".actual.png";
    WritePng(frame, actualPath);
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // Asked first, because a missing reference is left empty and would otherwise be reported as a
    // difference in size.
    if (!found)
        failure << "no reference " << referencePath;
    else if (!comparison.sameSize)
        failure << "the frame is " << frame.width << "x" << frame.height << ", the reference " << reference.width
                << "x" << reference.height;
    else
        failure << comparison.differingPixels << " pixels differ by up to " << comparison.largestDifference;
    return failure << " (the frame is in " << actualPath << ")";
}
