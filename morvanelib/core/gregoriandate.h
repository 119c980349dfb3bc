#pragma once

#include "morvanelib/core/string.h"

#include <compare>
#include <cstdint>

class CInternationalizedText;
struct CGrammarTags;

// A point in game time as a count of hours on a calendar of 365-day years
// without leap days. Hour 43800000 is 1 January of year 0. Every derived
// field divides with truncation toward zero, so dates before year 0 read back
// with negative fields; every machine derives the same fields.
class CGregorianDate
{
public:
    static constexpr int kYearZero = 43800000;
    static constexpr int kHoursPerDay = 24;
    static constexpr int kDaysPerYear = 365;

    constexpr CGregorianDate() = default;
    constexpr explicit CGregorianDate(int hours) : m_hours(hours) {}

    constexpr int GetHourCount() const { return m_hours; }
    constexpr int GetHour() const { return static_cast<int>(GetElapsedHours() % kHoursPerDay); }
    constexpr int GetYear() const { return GetDayCount() / kDaysPerYear; }
    constexpr int GetMonthOfYear() const { return MonthOfDay(GetDayOfYear()); }
    constexpr int GetDayOfMonth() const
    {
        return GetDayOfYear() - static_cast<int>(MonthStart(GetMonthOfYear()));
    }

    // The setters keep the other fields; days and months beyond their range
    // run over into the following months.
    constexpr void SetYear(int year)
    {
        SetHours(GetHour() + std::int64_t{kHoursPerDay} * Sign(year) * YearDays(year, GetDayOfYear()));
    }
    constexpr void SetMonth(int month)
    {
        const std::int64_t days = YearDays(GetYear(), MonthStart(month) + GetDayOfMonth());
        SetHours(GetHour() + std::int64_t{kHoursPerDay} * Sign(GetYear()) * days);
    }
    constexpr void SetDayOfMonth(int day)
    {
        const std::int64_t days = YearDays(GetYear(), MonthStart(GetMonthOfYear()) + std::int64_t{day});
        SetHours(Sign(GetYear()) * (GetHour() + std::int64_t{kHoursPerDay} * days));
    }
    constexpr void AddDays(int days)
    {
        SetHours(GetElapsedHours() + std::int64_t{kHoursPerDay} * days);
    }
    constexpr void AddHours(int hours) { SetHours(GetElapsedHours() + hours); }

    // The localised name of the month, or of the weekday (empty before day 1).
    CInternationalizedText GetMonthName(bool shortName) const;
    CInternationalizedText GetWeekdayName(bool shortName) const;
    // Replaces each word of the pattern by the date field that it codes.
    CString Format(const CString& pattern, CGrammarTags request) const;

    constexpr auto operator<=>(const CGregorianDate&) const = default;

protected:
    constexpr std::int64_t GetElapsedHours() const { return std::int64_t{m_hours} - kYearZero; }
    constexpr int GetDayCount() const { return static_cast<int>(GetElapsedHours() / kHoursPerDay); }
    constexpr int GetDayOfYear() const { return GetDayCount() - kDaysPerYear * GetYear(); }
    // 0 Monday to 6 Sunday; negative on 1 January of year 0 and before.
    constexpr int GetWeekday() const { return (GetDayCount() - 1) % 7; }

    // Stores hours counted from kYearZero, wrapping as 32-bit arithmetic does.
    constexpr void SetHours(std::int64_t elapsed)
    {
        m_hours = static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed + kYearZero));
    }

private:
    static constexpr int Sign(int value) { return value < 0 ? -1 : 1; }
    static constexpr std::int64_t YearDays(int year, std::int64_t dayOfYear)
    {
        return (year < 0 ? -std::int64_t{year} : std::int64_t{year}) * kDaysPerYear + dayOfYear;
    }
    // The days of the year before a month; 0 for a month below January, and
    // month indices from 12 on count into the following years.
    static constexpr std::int64_t MonthStart(std::int64_t month)
    {
        constexpr int starts[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        return month < 0 ? 0 : kDaysPerYear * (month / 12) + starts[month % 12];
    }
    static constexpr int MonthOfDay(int dayOfYear)
    {
        int month = 0;
        while (month < 11 && MonthStart(month + 1) <= dayOfYear)
            ++month;
        return month;
    }

    int m_hours = kYearZero;
};
