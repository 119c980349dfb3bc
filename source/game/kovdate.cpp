#include "source/game/kovdate.h"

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

// Reads one "%d" field of a date text and moves past it.
bool ScanField(const char*& text, int& value)
{
    std::uint32_t field = 0;
    if (!ScanInteger(text, 10, field))
        return false;
    while (IsSpace(*text))
        ++text;
    text += *text == '-' || *text == '+';
    while (*text >= '0' && *text <= '9')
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

int CKovDate::GetTotalDays() const
{
    return GetDayCount();
}

// Keeps the day of month and the hour, with the run-over of SetMonth
// (31 January plus one month is 3 March).
void CKovDate::AddMonths(int months)
{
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
    int fields[4] = {0, 0, 0, 0};
    const char* p = text.GetCharPtr();
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0 && *p++ != '.')
            break;
        if (!ScanField(p, fields[i]))
            break;
    }
    SetFields(fields[0], fields[1], fields[2], fields[3]);
}

CString CKovDate::ToString() const
{
    return CString::FromInt(GetYear()) + "." + CString::FromInt(GetMonthOfYear() + 1) + "." +
           CString::FromInt(GetDayOfMonth() + 1) + "." + CString::FromInt(GetHour());
}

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
