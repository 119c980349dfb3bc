/*
 * Checks the game's date, which is a single count of hours in a calendar where every year has 365
 * days, so 8760 hours, and no leap day. Hour 0 is 1 January of the year -5000, which puts the
 * start of year 0 at 43800000. The tests go from text to count and back, then through month and
 * day arithmetic, weekday names and the output formats. Expected values are mostly written as sums
 * from a known date, so the calendar rule can be read from them.
 */
#include "source/game/kovdate.h"

#include "morvanelib/text/internationalizedtext.h"

#include <gtest/gtest.h>

namespace
{
// From year -5000 to 1936 are 6936 years, and 6936 * 8760 = 60759360.
constexpr int kHoursOf1936 = 60759360; // hour 0 of 1 January 1936

TEST(KovDate, ParsesTextsAndWritesThemBack)
{
    struct Case
    {
        const char* text;
        int hours;
        const char* written;
    };
    // A missing day is day 0, one day before the first. So "1936.5" is 1 May, 120 days into the
    // year, less one: 119 days, or 30 April. Too large fields carry on: 30 February is 31 + 29 =
    // 60 days in, which is 2 March. The year 4294969232 is 2^32 + 1936 and wraps to 1936.
    const Case cases[] = {
        {"1.1.1", 43808760, "1.1.1.0"},
        {"-1.1.1", 43791240, "-1.1.1.0"},
        {"2.1.1", 43800000 + 2 * 8760, "2.1.1.0"},
        {"-5000.1.1", 0, "-5000.1.1.0"},
        {"1936.1.1", kHoursOf1936, "1936.1.1.0"},
        {"1936.1.1.0", kHoursOf1936, "1936.1.1.0"},
        {"1936.1.1.12", kHoursOf1936 + 12, "1936.1.1.12"},
        {"01936.01.01", kHoursOf1936, "1936.1.1.0"},
        {"1936.12.31.23", kHoursOf1936 + 364 * 24 + 23, "1936.12.31.23"},
        // Missing fields count as 0 and out-of-range ones run over.
        {"1936", kHoursOf1936 - 24, "1935.12.31.0"},
        {"1936.5", kHoursOf1936 + 119 * 24, "1936.4.30.0"},
        {"1936.2.30", kHoursOf1936 + 60 * 24, "1936.3.2.0"},
        {"1936.13.1", kHoursOf1936 + 365 * 24, "1937.1.1.0"},
        {"1936.14.1", kHoursOf1936 + (365 + 31) * 24, "1937.2.1.0"},
        {"1936.1.1.25", kHoursOf1936 + 25, "1936.1.2.1"},
        {"1936.1.1x.5", kHoursOf1936, "1936.1.1.0"},
        {"", 43800000 - 24, "0.1.0.0"},
        {"no date", 43800000 - 24, "0.1.0.0"},
        // Fields with white space or a sign before them, and a field of more
        // digits than a 32-bit count holds, which wraps.
        {" 1936. 2.+3.-1", kHoursOf1936 + 33 * 24 - 1, "1936.2.2.23"},
        {"1936.2.3 .4", kHoursOf1936 + 33 * 24, "1936.2.3.0"},
        {"4294969232.1.1", kHoursOf1936, "1936.1.1.0"},
        {"1936.0000000002.1", kHoursOf1936 + 31 * 24, "1936.2.1.0"},
        // Before year 0 only the first day of a year reads back as written.
        {"-1.1.11", 43791240 - 240, "-1.1.-9.0"},
    };
    for (const Case& c : cases)
    {
        const CKovDate date{CString(c.text)};
        EXPECT_EQ(date.GetHourCount(), c.hours) << c.text;
        EXPECT_EQ(date.ToString(), CString(c.written)) << c.text;
        // A token's text, which no CString holds, reads the same.
        EXPECT_EQ(CKovDate(c.text).GetHourCount(), c.hours) << c.text;
    }
}

TEST(KovDate, ParseForgetsThePreviousDate)
{
    CKovDate date(1936, 1, 31);
    // The old day is 31. If it survived into February, the date would run over into March.
    date.Parse("1936.2.10");
    EXPECT_EQ(date.ToString(), CString("1936.2.10.0"));
}

TEST(KovDate, DefaultAndHistoryDates)
{
    EXPECT_EQ(CKovDate().GetHourCount(), 43808760);
    EXPECT_EQ(CKovDate().ToString(), CString("1.1.1.0"));
    // The run goes from the start of year -1 to the start of year 2, and the default date of 1.1.1
    // lies between them.
    EXPECT_EQ(kHistoryFirstRunStart.GetHourCount(), 43800000 - 8760);
    EXPECT_EQ(kHistoryFirstRunEnd.GetHourCount(), 43800000 + 17520);
    // An undated entry falls inside the first history run only.
    EXPECT_TRUE(kHistoryFirstRunStart < CKovDate() && CKovDate() <= kHistoryFirstRunEnd);
}

TEST(KovDate, AddMonthsKeepsDayAndHour)
{
    struct Case
    {
        const char* from;
        int months;
        const char* to;
    };
    // The day number is kept even if the new month is shorter: 31 January plus one month is 31
    // February, which runs over to 3 March. Steps back must borrow a year, so January less 13
    // months is December two years earlier, and 21 months from March end in December, not in a
    // month 0.
    const Case cases[] = {
        {"1936.1.31", 1, "1936.3.3.0"},
        {"1936.1.15", -1, "1935.12.15.0"},
        {"1936.1.15", -13, "1934.12.15.0"},
        {"1936.1.15", -12, "1935.1.15.0"},
        {"1936.11.15", 14, "1938.1.15.0"},
        {"1936.3.10.7", 0, "1936.3.10.7"},
        {"1936.3.10.7", 21, "1937.12.10.7"},
    };
    for (const Case& c : cases)
    {
        CKovDate date{CString(c.from)};
        date.AddMonths(c.months);
        EXPECT_EQ(date.ToString(), CString(c.to)) << c.from << " + " << c.months;
    }
}

TEST(KovDate, AddDaysRunsOverMonthAndYear)
{
    CKovDate date{CString("1936.1.1.5")};
    date.AddDays(-1);
    EXPECT_EQ(date.ToString(), CString("1935.12.31.5"));
    // From 31 December 1935, one day reaches the new year and 365 more cross all of 1936, although
    // the real 1936 was a leap year.
    date.AddDays(366);
    EXPECT_EQ(date.ToString(), CString("1937.1.1.5"));
    // Whole days are counted from year 0, not from -5000, and the five hours are left out.
    EXPECT_EQ(date.GetTotalDays(), 1937 * 365);
}

TEST(KovDate, TextForms)
{
    // Month, day and hour are padded to two digits in file names only.
    EXPECT_EQ(CKovDate(CString("1936.9.5.7")).ToFileNameText(), CString("1936_09_05_07"));
    EXPECT_EQ(CKovDate(CString("1936.10.15.12")).ToFileNameText(), CString("1936_10_15_12"));
    // Without a text database the month names show as their keys.
    EXPECT_EQ(CKovDate(1936, 1, 1).ToDisplayText(), CString(" 0:00, 1 January, 1936"));
    EXPECT_EQ(CKovDate(1936, 1, 1).ToDisplayTextShort(true), CString("1936 Jan 1 0:00"));
    EXPECT_EQ(CKovDate(1936, 2, 3, 4).ToDisplayTextShort(false), CString("1936 February 3 4:00"));
}

TEST(KovDate, WeekdayNames)
{
    EXPECT_EQ(CKovDate(1, 1, 1).GetWeekdayName(false).GetString(CGrammarTags()), CString("Monday"));
    // Weekdays count on from Monday, 1.1.1. There are 1935 * 365 = 706275 days between, which
    // leaves 3 after division by 7, hence Thursday. Year 0 lies before that Monday and gives an
    // empty name.
    EXPECT_EQ(CKovDate(1936, 1, 1).GetWeekdayName(false).GetString(CGrammarTags()), CString("Thursday"));
    EXPECT_EQ(CKovDate(1936, 1, 4).GetWeekdayName(true).GetString(CGrammarTags()), CString("Sun"));
    EXPECT_EQ(CKovDate(0, 1, 1).GetWeekdayName(false).GetString(CGrammarTags()), CString());
}

TEST(KovDate, Format)
{
    struct Case
    {
        const char* date;
        const char* pattern;
        const char* text;
    };
    // White space only separates the parts of a pattern and is dropped, while a lone w puts a
    // space into the result. A part counts only as a whole: "M.D.Y" matches no field and is copied
    // as it stands, just like ":00" and the comma.
    const Case cases[] = {
        {"1936.1.1.0", "h :00 w d , w mw w y", "0:00 1, January 1936"},
        {"1936.1.1.0", "dw  d , mw y", "Thursday1,January1936"},
        {"1936.1.1.0", "M.D.Y w MWS w DWS", "M.D.Y Jan Thu"},
        {"1936.1.1.0", "m d y", "111936"},
        {"1936.1.1.12", "p", "AM"},
        {"1936.1.1.13", "P", "PM"},
        {"0.1.1", "e", "AD"},
        {"-1.1.1", "E y", "BC1"},
        {"1936.1.1", "", ""},
        {"1936.1.1", " \t\n", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKovDate(CString(c.date)).Format(c.pattern, CGrammarTags()), CString(c.text)) << c.pattern;
}
} // namespace
