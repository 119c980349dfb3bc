#pragma once

#include <gtest/gtest.h>

#include "morvanelib/tokens/id.h"

// Runs with the identity system as the program starts it, machine type 1,
// and empties its tables afterwards.
class CIdSystemTest : public testing::Test
{
protected:
    void SetUp() override { InitIDSystem(0, 1); }
    void TearDown() override { ShutdownIDSystem(); }
};
