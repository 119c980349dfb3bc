#include "tests/morvanelib/core/globalrandomreset.h"

namespace {

const bool g_registered = RegisterGlobalRandomReset();

// Run in this order, the second sees the generator the first drew from
// only when nothing resets it between tests.
TEST(GlobalRandomResetTest, AFirstTestReseedsAndDraws)
{
    SetGlobalRandomSeed(7);
    ResyncGlobalRandom();
    GetRandomInteger(0);
    EXPECT_TRUE(g_registered);
}

TEST(GlobalRandomResetTest, TheNextTestFindsTheGeneratorFresh)
{
    EXPECT_EQ(GetGlobalRandomSeed(), 0);
    EXPECT_EQ(GetGlobalRandomCount(), 0);
}

} // namespace
