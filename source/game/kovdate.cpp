/*
 * Turns game dates to and from text and moves them by whole months. Parsing reads up to four
 * fields separated by dots (year, month, day, hour), trying a fast path for plain digits before
 * the general scanner. Months and days count from 0 inside and from 1 in text, so the writing
 * functions add 1.
 */
#include "source/game/kovdate.h"

#include <charconv>

#include "morvanelib/core/numberscan.h"
#include "morvanelib/text/internationalizedtext.h"
#include "source/config/settings.h"

namespace
{
constexpr int kHoursPerYear = CGregorianDate::kDaysPerYear * CGregorianDate::kHoursPerDay;

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A field of up to nine digits, as saves and commands write them, without
// the scanner's white space, signs and wrapping.
bool ScanPlainField(const char*& text, int& value)
{
    // Nine digits reach at most 999999999, which fits an int, so the loop cannot overflow.
    constexpr int kMostPlainDigits = 9;
    int digits = 0;
    int field = 0;
    while (digits < kMostPlainDigits && IsDigit(text[digits]))
        field = field * 10 + (text[digits++] - '0');
    // A tenth digit fails the field with text and value untouched, so ScanField can read it again
    // from its start.
    if (digits == 0 || IsDigit(text[digits]))
        return false;
    text += digits;
    value = field;
    return true;
}

// Reads one "%d" field of a date text and moves past it.
bool ScanField(const char*& text, int& value)
{
    if (ScanPlainField(text, value))
        return true;
    std::uint32_t field = 0;
    if (!ScanInteger(text, 10, field))
        return false;
    // Steps over the same blanks, sign and digits the scanner has read, so that the caller finds
    // the dot next.
    while (IsSpace(*text))
        ++text;
    text += *text == '-' || *text == '+';
    while (IsDigit(*text))
        ++text;
    value = static_cast<int>(field);
    return true;
}

CString TwoDigits(int value)
{
    return value < 10 ? "0" + CString::FromInt(value) : CString::FromInt(value);
}
} // namespace

CKovDate::CKovDate(const CString& text)
{
    Parse(text);
}

CKovDate::CKovDate(const char* text)
{
    Parse(text);
}

int CKovDate::GetTotalDays() const
{
    return GetDayCount();
}

// Keeps the day of month and the hour, with the run-over of SetMonth
// (31 January plus one month is 3 March).
void CKovDate::AddMonths(int months)
{
    // Month numbers start at 0 and the division cuts toward zero. November (10) plus 3 gives 13:
    // one year on, month 1, February. January less 1 gives -1 with no whole year, the case that
    // goes back by a year's hours to month 11. January less 13 leaves rest -1: two years back,
    // December. The 64-bit sum cannot overflow.
    const int year = GetYear();
    const std::int64_t month = std::int64_t{GetMonthOfYear()} + months;
    const std::int64_t years = month / 12;
    if (years == 0 && month >= 0)
        SetMonth(static_cast<int>(month));
    else if (years == 0)
    {
        SetHours(GetElapsedHours() - kHoursPerYear);
        SetMonth(static_cast<int>(month + 12));
    }
    else if (month >= 0)
    {
        SetYear(static_cast<int>(year + years));
        SetMonth(static_cast<int>(month - 12 * years));
    }
    else
    {
        const std::int64_t rest = month - 12 * years;
        SetYear(static_cast<int>(year + years - (rest == 0 ? 0 : 1)));
        SetMonth(static_cast<int>(rest == 0 ? 0 : rest + 12));
    }
}

void CKovDate::Parse(const CString& text)
{
    Parse(text.GetCharPtr());
}

void CKovDate::Parse(const char* text)
{
    int fields[4] = {0, 0, 0, 0};
    const char* p = text;
    for (int i = 0; i < 4; ++i)
    {
        // A missing dot or unreadable field ends the reading and the remaining fields stay 0:
        // "1936.2" gives 1936, 2, 0, 0. Text after the fourth field is ignored.
        if (i > 0 && *p++ != '.')
            break;
        if (!ScanField(p, fields[i]))
            break;
    }
    SetFields(fields[0], fields[1], fields[2], fields[3]);
}

// Written into one buffer: saves and commands write dates by the thousand.
CString CKovDate::ToString() const
{
    const int fields[] = {GetYear(), GetMonthOfYear() + 1, GetDayOfMonth() + 1, GetHour()};
    // Twelve characters a field: an int needs at most 11 with its sign, plus one dot.
    char text[4 * 12];
    char* end = text;
    for (const int field : fields) {
        if (end != text)
            *end++ = '.';
        end = std::to_chars(end, text + sizeof(text), field).ptr;
    }
    return CString(text, static_cast<int>(end - text));
}

// Padded to two digits, as in 1936_01_09_05, so names with years of equal length sort by date.
CString CKovDate::ToFileNameText() const
{
    return CString::FromInt(GetYear()) + "_" + TwoDigits(GetMonthOfYear() + 1) + "_" +
           TwoDigits(GetDayOfMonth() + 1) + "_" + TwoDigits(GetHour());
}

CString CKovDate::ToDisplayText() const
{
    const CString month = GetMonthName(false).GetString(GetSettings()->GetGuiBlock());
    return " " + CString::FromInt(GetHour()) + ":00, " + CString::FromInt(GetDayOfMonth() + 1) + " " + month +
           ", " + CString::FromInt(GetYear());
}

CString CKovDate::ToDisplayTextShort(bool shortMonthName) const
{
    const CString month = GetMonthName(shortMonthName).GetString(GetSettings()->GetGuiBlock());
    return CString::FromInt(GetYear()) + " " + month + " " + CString::FromInt(GetDayOfMonth() + 1) + " " +
           CString::FromInt(GetHour()) + ":00";
}
