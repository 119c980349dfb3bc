/*
 * Nests two alpha test scopes on a null device and reads back three render states after each step.
 * A scope turns the test on with its own reference, and its destructor restores what it found.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "morvanelib/graphics/alphatestscope.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"

namespace
{
TEST(AlphaTestScope, ItCutsByItsReferenceAndGivesBackTheTestItFound)
{
    CNullGraphicsDevice device(CPresentParameters{});
    device.SetRenderState(kStateAlphaTestEnable, 0);
    device.SetRenderState(kStateAlphaRef, 8);
    device.SetRenderState(kStateAlphaFunc, kCompareAlways);
    // Reads the device afresh at each call, so one lambda serves before, inside and after the
    // scopes.
    const auto states = [&] {
        const std::uint32_t* render = device.GetStates().render;
        return std::vector<std::uint32_t>{render[kStateAlphaTestEnable], render[kStateAlphaRef],
                                          render[kStateAlphaFunc]};
    };
    {
        const CAlphaTestScope outer(device, 0x80);
        EXPECT_EQ(states(), (std::vector<std::uint32_t>{1, 0x80, kCompareGreaterEqual}));
        {
            const CAlphaTestScope inner(device, 8);
            EXPECT_EQ(states(), (std::vector<std::uint32_t>{1, 8, kCompareGreaterEqual}));
        }
        // The inner scope restores the outer one's 0x80, not the 8 set at first.
        EXPECT_EQ(states(), (std::vector<std::uint32_t>{1, 0x80, kCompareGreaterEqual}));
    }
    EXPECT_EQ(states(), (std::vector<std::uint32_t>{0, 8, kCompareAlways}));
}
} // namespace
