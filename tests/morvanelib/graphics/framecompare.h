#pragma once

#include <string>

#include <gtest/gtest.h>

#include "morvanelib/graphics/frameimage.h"

// How far a frame may stray from its reference: the largest difference of a
// channel that still counts as equal, and the share of pixels (0 to 1) that
// may differ by more.
struct CFrameTolerance
{
    int channel = 1;
    double differingShare = 0.0;
};

struct CFrameComparison
{
    bool sameSize = false;
    int differingPixels = 0;
    double differingShare = 0.0;
    int largestDifference = 0;

    bool IsWithin(const CFrameTolerance& tolerance) const
    {
        return sameSize && differingShare <= tolerance.differingShare;
    }
};

bool WritePng(const CFrameImage& image, const std::string& path);
// False when the file is missing or no PNG.
bool ReadPng(const std::string& path, CFrameImage& image);
CFrameComparison CompareFrames(const CFrameImage& actual, const CFrameImage& expected, const CFrameTolerance& tolerance);

// Compares a frame read back from a device with a reference PNG. A frame that
// fails is written as "<reference name>.actual.png" in the working directory,
// to be looked at. With MORVANE_WRITE_REFERENCES set in the environment, the
// frame becomes the reference instead.
::testing::AssertionResult MatchesReference(const CFrameImage& frame, const std::string& referencePath,
                                            const CFrameTolerance& tolerance = {});
