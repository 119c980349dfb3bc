#pragma once

#include "morvanelib/core/gregoriandate.h"
#include "morvanelib/core/string.h"

// The game's date: the engine date with the game's default date and the text
// forms of files, save games and views.
class CKovDate : public CGregorianDate
{
public:
    // The default date, 1.1.1: the date of history entries that give none.
    constexpr CKovDate() : CKovDate(1, 1, 1) {}
    // A date from the fields of its text form (1-based month and day), with
    // the run-over of Parse.
    constexpr CKovDate(int year, int month, int day, int hour = 0) { SetFields(year, month, day, hour); }
    explicit CKovDate(const CString& text);
    // The same from a text up to its NUL, such as a token's.
    explicit CKovDate(const char* text);

    int GetTotalDays() const;
    void AddMonths(int months);
    // Reads year.month.day.hour; missing or unreadable fields count as 0.
    void Parse(const CString& text);
    void Parse(const char* text);

    CString ToString() const;
    CString ToFileNameText() const;
    CString ToDisplayText() const;
    CString ToDisplayTextShort(bool shortMonthName) const;

private:
    constexpr void SetFields(int year, int month, int day, int hour)
    {
        SetHours(0);
        SetYear(year);
        SetMonth(static_cast<int>(std::int64_t{month} - 1));
        SetDayOfMonth(static_cast<int>(std::int64_t{day} - 1));
        SetHours(GetElapsedHours() - GetElapsedHours() % kHoursPerDay + hour);
    }
};

// The scenario history is run twice: from the first date to the second, which
// applies every undated entry (they carry the default date), and then from
// the second to the start date.
inline constexpr CKovDate kHistoryFirstRunStart(-1, 1, 1);
inline constexpr CKovDate kHistoryFirstRunEnd(2, 1, 1);
