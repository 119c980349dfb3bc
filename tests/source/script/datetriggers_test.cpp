/*
 * Checks the year and month conditions of the script language, first for their truth on given
 * dates and then for the lines that describe them. The truth checks write a date into the shared
 * game state and ask the condition in Germany's scope. The line checks build the expected text
 * from the text database and the colour marks around the value.
 */
#include <gtest/gtest.h>

#include <string>

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "source/common/colourmark.h"
#include "source/config/settings.h"
#include "source/game/kovdate.h"
#include "tests/source/script/scriptworld.h"

namespace
{

class DateTriggersTest : public CLoggedScriptTest
{
protected:
    static bool IsTrueOn(const std::string& text, const CKovDate& date)
    {
        // The date stays in the shared game state after the call, so a later check has to set its
        // own.
        GetCurrentGameState().SetDate(date);
        return IsTrueIn(text, CountryScope(kGer));
    }

    static std::string MonthName(int month)
    {
        return CKovDate(1, month, 1).GetMonthName(false).GetString(GetSettings()->GetGuiBlock()).GetCharPtr();
    }
};

TEST_F(DateTriggersTest, YearAndMonthAreAtLeastTheValue)
{
    // The month is compared counting from 0: March is 2, so month = 3 first holds on 1 April, and
    // month = 12 fails even in the last hour of December.
    struct
    {
        const char* text;
        CKovDate date;
        bool expected;
    } const cases[] = {
        {"year = 1936", CKovDate(1935, 12, 31, 23), false},
        {"year = 1936", CKovDate(1936, 1, 1, 0), true},
        {"year = 1935", CKovDate(1936, 6, 1), true},
        {"year = this", CKovDate(0, 1, 1), true},
        {"month = 0", CKovDate(1936, 1, 1), true},
        {"month = 3", CKovDate(1936, 3, 31, 23), false},
        {"month = 3", CKovDate(1936, 4, 1), true},
        {"month = 11", CKovDate(1936, 11, 30), false},
        {"month = 11", CKovDate(1936, 12, 1), true},
        {"month = 12", CKovDate(1936, 12, 31, 23), false},
        {"not = { month = 12 }", CKovDate(1936, 12, 31), true},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IsTrueOn(row.text, row.date), row.expected) << row.text << " on " << row.date.ToString().GetCharPtr();
    EXPECT_EQ(CKovDate(1936, 1, 1).GetHourCount(), 60759360);
}

TEST_F(DateTriggersTest, LinesShowTheYearOrTheMonthsName)
{
    const std::string yellow = kColourNeutral;
    const std::string white = kColourEnd;
    EXPECT_EQ(DescribeFirst("year = 1936", false), LocalText("THE_YEAR_IS_AFTER") + yellow + "1936" + white + "\n");
    EXPECT_EQ(DescribeFirst("year = 1936", true), LocalText("THE_YEAR_IS_BEFORE") + yellow + "1936" + white + "\n");
    // A condition that turns true after month 3 names the first month it holds in, April.
    EXPECT_EQ(DescribeFirst("month = 3", false), LocalText("THE_MONTH_IS_AFTER") + yellow + MonthName(4) + white + "\n");
    // Month 12 wraps round to January, while 13 has no name to wrap to and is shown as a number.
    EXPECT_EQ(DescribeFirst("month = 12", true), LocalText("THE_MONTH_IS_BEFORE") + yellow + MonthName(1) + white + "\n");
    EXPECT_EQ(DescribeFirst("month = 13", false), LocalText("THE_MONTH_IS_AFTER") + yellow + "13" + white + "\n");
}

} // namespace
