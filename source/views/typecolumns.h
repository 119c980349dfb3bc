#pragma once

#include <cstddef>

#include "source/units/subunitdefinition.h"

class CCountry;
class CFixedWindow;

// Where a column of a type list takes its value from.
enum ETypeColumnSource
{
    kFromStatistic,
    kFromSpeed,
    kFromIC,
    kFromManpower,
    kFromTime,
};

// One text box of a type's row: the value, its scale and decimals, and what
// follows it.
struct CTypeColumn
{
    const char* widget;
    ETypeColumnSource source;
    ESubUnitStatistic statistic;
    int scale;
    int decimals;
    const char* suffix;
};

// Fills "name" and the columns with the type built at levels summing to
// levelSum, its costs and time the country's; with a baseline, each value
// that differs from the baseline's (built at baselineSum) is marked.
template <std::size_t N>
void ShowTypeColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CTypeColumn (&columns)[N], const CSubUnitDefinition* baseline = nullptr,
                     int baselineSum = 0);

void ShowTypeColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CTypeColumn* columns, std::size_t count, const CSubUnitDefinition* baseline,
                     int baselineSum);

template <std::size_t N>
void ShowTypeColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CTypeColumn (&columns)[N], const CSubUnitDefinition* baseline, int baselineSum)
{
    ShowTypeColumns(window, country, type, levelSum, columns, N, baseline, baselineSum);
}
