/*
 * Exercises the set of four modifiers that a unit is adjusted by: reading them from text,
 * dividing, scaling and adding them, and writing them out in colour. Read turns a line of keys
 * into an adjuster, and the results are compared as raw thousandths so that rounding shows. Keys
 * left out of the text stay zero.
 */
#include "source/units/unitadjuster.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"
#include "tests/source/common/tokentext.h"

namespace {

using ::testing::HasSubstr;

CFixedPoint Raw(int raw)
{
    return CFixedPoint::FromRawSaturated(raw);
}

CUnitAdjuster Read(const char* values)
{
    CUnitAdjuster adjuster;
    ReadObjectFromText(adjuster, std::string("a = { ") + values + " }");
    return adjuster;
}

TEST(UnitAdjuster, ArithmeticTruncatesEachValue)
{
    CUnitAdjuster divided = Read("attack = 0.1 defence = -0.2 movement = 1 attrition = 2");
    // The division cuts towards zero: 100 thousandths by 3 give 33, and -200 give -66, where
    // rounding down would give -67.
    divided.Divide(CFixedPoint(3));
    EXPECT_EQ(divided.GetAttack(), Raw(33));
    EXPECT_EQ(divided.GetDefence(), Raw(-66));
    EXPECT_EQ(divided.GetMovement(), Raw(333));
    EXPECT_EQ(divided.GetAttrition(), Raw(666));

    CUnitAdjuster scaled = Read("attack = 0.005 attrition = -3");
    // 5 thousandths times 0.5 are 2.5 and become 2, the value that the addition below builds on: 2
    // + 100 = 102.
    scaled.Scale(Raw(500));
    EXPECT_EQ(scaled.GetAttack(), Raw(2));
    EXPECT_EQ(scaled.GetAttrition(), Raw(-1500));

    scaled.Add(Read("attack = 0.1 movement = -0.3"));
    EXPECT_EQ(scaled.GetAttack(), Raw(102));
    EXPECT_EQ(scaled.GetMovement(), Raw(-300));
    EXPECT_EQ(scaled.GetDefence(), CFixedPoint());
}

TEST(UnitAdjuster, AttritionIsBetterLower)
{
    // Attrition is printed as it stands, -1 as -1.0%, while movement is multiplied by a hundred.
    EXPECT_EQ(Read("attrition = -1").GetText(), "UA_ATTRITION \xA7G-1.0%\xA7W");
    EXPECT_EQ(Read("movement = -0.3").GetText(), "UA_MOVEMENT \xA7R-30.0%\xA7W");
}

TEST(UnitAdjuster, AMisspeltKeyIsLoggedWithTheFileAndTheRestRead)
{
    CLogRecorder log;
    const CUnitAdjuster adjuster = Read("atack = 0.5 defence = 0.05");
    EXPECT_EQ(adjuster.GetAttack(), CFixedPoint());
    EXPECT_EQ(adjuster.GetDefence(), Raw(50));
    const auto errors = log.GetLines(LOG_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("unknown key 'atack' in file "));
    EXPECT_THAT(errors[0], HasSubstr("test.txt"));
}

} // namespace
