/*
 * Turns a date into text, as single month and weekday names or as a whole line built from a
 * pattern. The names are English keys passed to GetText, and Format resolves them with the
 * caller's grammar request. Format splits its pattern at white space, replaces each word it knows
 * and copies the others unchanged.
 */
#include "morvanelib/gregoriandate.h"

#include "morvanelib/internationalizedtext.h"
#include "morvanelib/textdatabase.h"
#include "source/sourcelocation.h"

#include <cstdlib>
#include <vector>

namespace
{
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
    // Running one step past the end lets the last word close without a separator after it.
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && !IsSpace(pattern.GetAt(i)))
            continue;
        // Leading or repeated separators give i == start, so no empty word is stored.
        if (i > start)
            words.push_back(pattern.Mid(start, i));
        start = i + 1;
    }
    return words;
}
} // namespace

CInternationalizedText CGregorianDate::GetMonthName(bool shortName) const
{
    // The month counts from 0 and indexes the table unchecked, so it must be 0 to 11.
    const char* key = (shortName ? kShortMonthKeys : kMonthKeys)[GetMonthOfYear()];
    return GetText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

CInternationalizedText CGregorianDate::GetWeekdayName(bool shortName) const
{
    const int weekday = GetWeekday();
    // A negative weekday must not index the table, so it takes an empty key.
    const char* key = weekday < 0 ? "" : (shortName ? kShortWeekdayKeys : kWeekdayKeys)[weekday];
    return GetText(CSourceLocation(__FILE__, __LINE__), CString(key));
}

CString CGregorianDate::Format(const CString& pattern, CGrammarTags request) const
{
    CString text;
    // White space in the pattern is dropped, and the word "w" writes a space. With day index 4,
    // month index 2 and year 1450, "d . w m . w y" gives "5. 3. 1450".
    for (const CString& word : SplitWords(pattern))
    {
        // Only all-lower or all-upper spellings match; "Mw" is copied as it stands.
        auto is = [&word](const char* lower, const char* upper)
        { return word == CString(lower) || word == CString(upper); };
        if (is("y", "Y"))
            text += CString::FromInt(std::abs(GetYear()));
        else if (is("m", "M"))
            text += CString::FromInt(GetMonthOfYear() + 1);
        else if (is("mw", "MW"))
            text += GetMonthName(false).GetString(request);
        else if (is("mws", "MWS"))
            text += GetMonthName(true).GetString(request);
        else if (is("d", "D"))
            text += CString::FromInt(GetDayOfMonth() + 1);
        else if (is("dw", "DW"))
            text += GetWeekdayName(false).GetString(request);
        else if (is("dws", "DWS"))
            text += GetWeekdayName(true).GetString(request);
        else if (is("e", "E"))
            text += CString(GetYear() < 0 ? "BC" : "AD");
        else if (is("h", "H"))
            text += CString::FromInt(GetHour());
        else if (is("p", "P"))
            text += CString(GetHour() < 13 ? "AM" : "PM");
        else if (is("w", "W"))
            text += CString(" ");
        else
            text += word;
    }
    return text;
}
