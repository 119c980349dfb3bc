#pragma once

#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/tokens/color.h"

// One slice of a ledger pie: its colour, the legend line the page composed
// and its share of the pie in whole percent.
class CPieChartLedgerItem
{
public:
    CPieChartLedgerItem(const CColor& color, const CString& label, int percentage)
        : m_color(color), m_label(label), m_percentage(percentage)
    {
    }

    const CColor& GetColor() const { return m_color; }
    const CString& GetLabel() const { return m_label; }
    int GetPercentage() const { return m_percentage; }

private:
    CColor m_color;
    CString m_label;
    int m_percentage;
};

// The slices of one pie in drawing order.
using CPieChartLedgerItems = std::vector<CPieChartLedgerItem>;
