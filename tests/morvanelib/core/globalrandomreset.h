#pragma once

#include <gtest/gtest.h>

#include "morvanelib/core/random.h"

// Every test starts with the shared generator as a fresh process has it, so
// that no test depends on the draws of the tests run before it.
class CGlobalRandomReset : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        SetGlobalRandomSeed(0);
        ResyncGlobalRandom();
    }
};

// Made once by each test program, before its tests run.
inline bool RegisterGlobalRandomReset()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new CGlobalRandomReset);
    return true;
}
