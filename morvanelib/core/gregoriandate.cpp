/*
 * Turns a calendar date into text, either a single month or weekday name or a whole pattern. The
 * name methods use a zero-based field of the date to choose an English key, which GetText
 * resolves. Format splits its pattern into words, looks each one up in a table of codes and joins
 * the results without separators. Its name codes call back into the name methods and pass on the
 * caller's grammar tags.
 */
#include "morvanelib/core/gregoriandate.h"

#include "morvanelib/core/sourcelocation.h"
#include "morvanelib/text/internationalizedtext.h"
#include "morvanelib/text/textdatabase.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace
{
// Indexed by GetMonthOfYear, so January must stay at 0. The strings are lookup keys for GetText,
// and changing one changes which text is asked for.
const char* const kMonthKeys[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
const char* const kShortMonthKeys[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekdayKeys[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kShortWeekdayKeys[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The words of a pattern, split at white space.
std::vector<CString> SplitWords(const CString& pattern)
{
    std::vector<CString> words;
    const int length = pattern.GetLength();
    int start = 0;
    // Runs one step past the last character, so that the end of the pattern closes a word just as
    // white space does.
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && !IsSpace(pattern.GetAt(i)))
            continue;
        // Two separators in a row leave i equal to start, which keeps empty words out of the
        // result.
        if (i > start)
            words.push_back(pattern.Mid(start, i));
        start = i + 1;
    }
    return words;
}
// A word matches its code in small or in capital letters, not mixed.
bool MatchesCode(const CString& word, const char* code)
{
    // "mws" and "MWS" both match; "Mws" does not, and Format then copies it as plain text.
    CString upper(code);
    upper.ToUpperAscii();
    return word == CString(code) || word == upper;
}
} // namespace

CInternationalizedText CGregorianDate::GetMonthName(bool shortName) const
{
    // MonthOfDay stays within 0 to 11 even for a negative day, so this index needs no check.
    const char* key = (shortName ? kShortMonthKeys : kMonthKeys)[GetMonthOfYear()];
    return GetText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

CInternationalizedText CGregorianDate::GetWeekdayName(bool shortName) const
{
    const int weekday = GetWeekday();
    // The remainder can be negative: day count 0 gives -1 % 7 = -1, which would index before the
    // array.
    const char* key = weekday < 0 ? "" : (shortName ? kShortWeekdayKeys : kWeekdayKeys)[weekday];
    return GetText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

CString CGregorianDate::Format(const CString& pattern, CGrammarTags request) const
{
    using CFieldText = CString (*)(const CGregorianDate&, const CGrammarTags&);
    struct CFormatCode
    {
        const char* code;
        CFieldText text;
    };
    // Months and days count from 0, hence the + 1. The year loses its sign here, so a pattern
    // needs "e" to tell year -5 from year 5.
    static const CFormatCode codes[] = {
        {"y", [](const CGregorianDate& date, const CGrammarTags&)
         { return CString::FromInt(std::abs(date.GetYear())); }},
        {"m", [](const CGregorianDate& date, const CGrammarTags&)
         { return CString::FromInt(date.GetMonthOfYear() + 1); }},
        {"mw", [](const CGregorianDate& date, const CGrammarTags& tags)
         { return date.GetMonthName(false).GetString(tags); }},
        {"mws", [](const CGregorianDate& date, const CGrammarTags& tags)
         { return date.GetMonthName(true).GetString(tags); }},
        {"d", [](const CGregorianDate& date, const CGrammarTags&)
         { return CString::FromInt(date.GetDayOfMonth() + 1); }},
        {"dw", [](const CGregorianDate& date, const CGrammarTags& tags)
         { return date.GetWeekdayName(false).GetString(tags); }},
        {"dws", [](const CGregorianDate& date, const CGrammarTags& tags)
         { return date.GetWeekdayName(true).GetString(tags); }},
        {"e", [](const CGregorianDate& date, const CGrammarTags&)
         { return CString(date.GetYear() < 0 ? "BC" : "AD"); }},
        {"h", [](const CGregorianDate& date, const CGrammarTags&)
         { return CString::FromInt(date.GetHour()); }},
        {"p", [](const CGregorianDate& date, const CGrammarTags&)
         { return CString(date.GetHour() < 13 ? "AM" : "PM"); }},
        {"w", [](const CGregorianDate&, const CGrammarTags&)
         { return CString(" "); }},
    };
    CString text;
    for (const CString& word : SplitWords(pattern))
    {
        const auto match = std::find_if(std::begin(codes), std::end(codes),
                                        [&word](const CFormatCode& code) { return MatchesCode(word, code.code); });
        // Unknown words pass through, which is how punctuation gets in: "d . m . y" at hour
        // 43800000 gives "1.1.0". White space of the pattern is lost, so a blank has to be asked
        // for with "w".
        text += match != std::end(codes) ? match->text(*this, request) : word;
    }
    return text;
}
