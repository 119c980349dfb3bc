/*
 * Checks the chance that an event fires within a number of days, the weights that use the same
 * modifiers, and the logarithm and exponential written for them. The helpers read a block from
 * script text and ask it for one value. The chance is 1 - 2^(-days / mean), where the mean is the
 * base times the factor of each modifier that holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "source/events/meantimetohappen.h"
#include "source/events/portablemath.h"
#include "source/script/eventscope.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class MeanTimeToHappenTest : public CLoggedScriptTest
{
protected:
    // The condition is a constant, so a test decides directly whether the factor applies.
    static std::string Modifier(const char* factor, bool holds)
    {
        return std::string("modifier = { factor = ") + factor + (holds ? " always = yes }" : " always = no }");
    }

    float ChanceOfOneDay(const std::string& text)
    {
        CMeanTimeToHappen block;
        // The block is read from after its opening brace, so the text needs just the closing one.
        ReadFromText(block, text + " }");
        CEventScope scope(0);
        return block.GetChance(scope, 1);
    }

    int BaseOf(const std::string& text)
    {
        CMeanTimeToHappen block;
        ReadFromText(block, text + " }");
        return block.GetBase();
    }
};

TEST(PortableMathTest, AgreesWithTheLibraryToTheLastBitsAcrossTheRange)
{
    // The allowed error grows with the size of the logarithm but not below 1e-15, as near x = 1
    // the logarithm itself goes to zero.
    for (double x : {1e-300, 1e-9, 0.01, 0.3, 0.5, 0.7071, 1.0, 1.5, 2.0, 10.0, 12345.678, 1e300})
        EXPECT_NEAR(PortableLog(x), std::log(x), 1e-15 * std::max(1.0, std::fabs(std::log(x)))) << x;
    // The results range over hundreds of powers of ten, so the ratio is compared and not the
    // difference.
    for (double x : {-700.0, -30.0, -1.0, -0.0231, 0.0, 0.3466, 1.0, 20.0, 700.0})
        EXPECT_NEAR(PortableExp(x) / std::exp(x), 1.0, 1e-15) << x;
    EXPECT_EQ(PortableExp(PortableLog(0.0)), 0.0);
    EXPECT_EQ(PortableLog(1.0), 0.0);
}

TEST_F(MeanTimeToHappenTest, ChanceOfOneDay)
{
    // An empty block has a base of 1 day: 1 - 2^-1 = 0.5.
    EXPECT_FLOAT_EQ(ChanceOfOneDay(""), 0.5f);
    EXPECT_NEAR(ChanceOfOneDay("days = 30"), 0.022840, 1e-6);
    // Both modifiers hold, so the mean is 100 * 0.5 * 0.1 = 5 days and the chance 1 - 2^(-1/5) =
    // 0.129449. In the next line only the second holds and the mean is 10.
    EXPECT_NEAR(ChanceOfOneDay("days = 100 " + Modifier("0.5", true) + Modifier("0.1", true)), 0.129449, 1e-6);
    EXPECT_NEAR(ChanceOfOneDay("days = 100 " + Modifier("0.5", false) + Modifier("0.1", true)), 0.066967, 1e-6);
    // A mean of zero or below gives certainty and is not an error.
    EXPECT_EQ(ChanceOfOneDay("days = 30 " + Modifier("0", true)), 1.0f);
    EXPECT_EQ(ChanceOfOneDay("days = -5"), 1.0f);
}

TEST_F(MeanTimeToHappenTest, ChanceOverManyDaysCompounds)
{
    CMeanTimeToHappen block;
    ReadFromText(block, "days = 30 }");
    CEventScope scope(0);
    // As many days as the mean bring the chance to one half.
    EXPECT_NEAR(block.GetChance(scope, 30), 0.5f, 1e-5);
}

TEST_F(MeanTimeToHappenTest, LaterKeysSetTheBase)
{
    EXPECT_EQ(BaseOf(""), 1);
    EXPECT_EQ(BaseOf("months = 2"), 60);
    EXPECT_EQ(BaseOf("years = 1"), 365);
    // A later key replaces the base and does not add to it: 10, not 70. A month counts 30 days,
    // and a fractional factor is cut to a whole number.
    EXPECT_EQ(BaseOf("months = 2 days = 10"), 10);
    EXPECT_EQ(BaseOf("factor = 2.5"), 2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MeanTimeToHappenTest, UnknownKeyIsLoggedAndItsBlockSkippedWhole)
{
    CMeanTimeToHappen block;
    // The inner "days = 3" must not reach the base, and the brace after it must not end the outer
    // block.
    ReadFromText(block, "days = 7\nchance = { days = 3 }\n}", "mtth.txt");
    EXPECT_EQ(block.GetBase(), 7);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("unknown command 'chance' for MTTH in file"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("mtth.txt - line 2"), std::string::npos) << Errors()[0];
}

TEST_F(MeanTimeToHappenTest, WeightTruncatesAfterEachModifier)
{
    CAIMTTHChance chance;
    // The weight is held in thousandths: 1000 becomes 333 and then 999, and is not rounded back to
    // 1000.
    ReadFromText(chance, Modifier("0.333", true) + Modifier("3.000", true) + " }");
    CEventScope scope(0);
    EXPECT_EQ(chance.Calculate(scope).GetRaw(), 999);
}

TEST_F(MeanTimeToHappenTest, FloatFactorScalesTheWeight)
{
    struct Case
    {
        bool holds;
        float weight;
    };
    for (const Case& c : {Case{false, 40.0f}, Case{true, 20.0f}}) {
        CAIMTTHChance chance;
        ReadFromText(chance, "factor = 40 " + Modifier("0.5", c.holds) + " }");
        CEventScope scope(0);
        EXPECT_EQ(chance.GetWeight(scope), c.weight) << c.holds;
    }
    CAIMTTHChance fractional;
    // Unlike in the plain block, the factor here keeps its fraction and leaves the base at 1.
    ReadFromText(fractional, "factor = 2.5 }");
    EXPECT_EQ(fractional.GetFactor(), 2.5f);
    EXPECT_EQ(fractional.GetBase(), 1);
}

} // namespace
