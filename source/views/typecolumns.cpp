/*
 * Fills one row of a type list from a table of columns. Each value is first worked out as a 64-bit
 * count of thousandths, which serves both the comparison with an optional baseline type and,
 * except for speed, the text.
 */
#include "source/views/typecolumns.h"

#include <cstdint>

#include "morvanelib/core/fixedpoint.h"
#include "source/common/colourmark.h"
#include "source/country/country.h"
#include "source/views/widgetstate.h"

namespace
{

// In thousandths, scaled as the column shows it.
std::int64_t ColumnValue(const CTypeColumn& column, const CCountry& country, const CSubUnitDefinition& type,
                         int levelSum)
{
    switch (column.source) {
    case kFromIC:
        return country.GetBuildCostIC(type, levelSum, false).GetRaw();
    case kFromManpower:
        return country.GetBuildCostMP(type, false).GetRaw();
    case kFromTime:
        // Whole time units are raised to thousandths like the other sources: 90 becomes 90,000.
        return static_cast<std::int64_t>(country.GetBuildTime(type, levelSum)) * 1000;
    default:
        // Speed columns land here too: their statistic decides the baseline mark though
        // FormatColumn takes their text from the type. A raw 250 with scale 100 gives 25,000,
        // shown as 25.
        return static_cast<std::int64_t>(type.GetStatistic(column.statistic).GetRaw()) * column.scale;
    }
}

CString FormatColumn(const CTypeColumn& column, const CSubUnitDefinition& type, std::int64_t value)
{
    if (column.source == kFromSpeed)
        return type.GetSpeedText();
    return CString::FromFixedPointDecimals(CFixedPoint::FromRawSaturated(value), column.decimals) + column.suffix;
}

} // namespace

void ShowTypeColumns(const CFixedWindow& window, const CCountry& country, const CSubUnitDefinition& type, int levelSum,
                     const CTypeColumn* columns, std::size_t count, const CSubUnitDefinition* baseline,
                     int baselineSum)
{
    SetWindowText(window, "name", type.GetName());
    for (std::size_t index = 0; index < count; ++index) {
        const CTypeColumn& column = columns[index];
        const std::int64_t value = ColumnValue(column, country, type, levelSum);
        // Unrounded values are compared, so a difference too small for the column's decimals is
        // still marked.
        const bool changed = baseline != nullptr && value != ColumnValue(column, country, *baseline, baselineSum);
        SetWindowText(window, column.widget,
                      CString(changed ? kColourNeutral : "") + FormatColumn(column, type, value));
    }
}
