/*
 * Holds one table cell: the text it shows and the value it sorts by. Each constructor with
 * arguments sets flags that choose between integer, float, text and key, and Less and Greater test
 * them in that order. The flags of the item on the left decide, so compared items should be of the
 * same kind.
 */
#include "morvanelib/gui/tableledgeritem.h"

#include <cmath>

namespace
{
constexpr char kMark = static_cast<char>(0xA4);
} // namespace

CTableLedgerItem::CTableLedgerItem() = default;

CTableLedgerItem::CTableLedgerItem(const CString& text, int country, bool userFlag)
    : m_text(text), m_userFlag(userFlag), m_country(country)
{
    // With no text to sort by, the country number becomes the integer value and the sort key.
    if (text.IsEmpty()) {
        m_intValue = country;
        m_sortByText = false;
        m_sortByInt = true;
    }
}

// An empty text, as in a cell with only an icon, sorts by the key.
CTableLedgerItem::CTableLedgerItem(const CString& text, const CString& key, bool userFlag, bool isButton,
                                   const CString& icon)
    : m_text(text), m_key(key), m_icon(icon), m_userFlag(userFlag), m_sortByText(!text.IsEmpty()),
      m_isButton(isButton)
{
}

// Sorting uses the raw value, not the text: 0.121 and 0.129 both show as 12% but still keep their
// order.
CTableLedgerItem::CTableLedgerItem(float value, bool asPercent, bool withMark, const CString& key, bool userFlag)
    : m_text(FormatValue(value, asPercent, withMark)), m_floatValue(value), m_key(key), m_userFlag(userFlag),
      m_sortByText(false), m_sortByFloat(true), m_asPercent(asPercent), m_withMark(withMark)
{
}

CTableLedgerItem::CTableLedgerItem(float value, const CString& text, const CString& key, bool userFlag)
    : m_text(text), m_floatValue(value), m_key(key), m_userFlag(userFlag), m_sortByText(false), m_sortByFloat(true)
{
}

// Percent wins over the mark and cuts toward zero, so 0.129 becomes 12.9 and then 12%.
CString CTableLedgerItem::FormatValue(float value, bool asPercent, bool withMark)
{
    if (asPercent)
        // Adding 0 turns a truncated -0 into 0.
        return CString::FromFloatDecimals(std::trunc(value * 100.0f) + 0.0f, 0) + "%";
    if (withMark)
        return CString::FromChar(kMark) + CString::FromFloatDecimals(value, 1);
    return CString::FromFloatDecimals(value, 1);
}

CTableLedgerItem::CTableLedgerItem(int value, const CString& key, bool userFlag)
    : m_text(CString::FromInt(value)), m_intValue(value), m_key(key), m_userFlag(userFlag), m_sortByText(false),
      m_sortByInt(true)
{
}

// Takes over text, values and sort flags, but keeps this item's own format flags and marker. The
// text arrives as the other item formatted it.
void CTableLedgerItem::CopyValues(const CTableLedgerItem& other)
{
    const bool asPercent = m_asPercent;
    const bool withMark = m_withMark;
    const bool marker = m_marker;
    *this = other;
    m_asPercent = asPercent;
    m_withMark = withMark;
    m_marker = marker;
}

bool CTableLedgerItem::Less(const CTableLedgerItem& other) const
{
    if (m_sortByInt)
        return m_intValue < other.m_intValue;
    if (m_sortByFloat)
        return m_floatValue < other.m_floatValue;
    if (m_sortByText)
        return m_text < other.m_text;
    return m_key < other.m_key;
}

bool CTableLedgerItem::Greater(const CTableLedgerItem& other) const
{
    if (m_sortByInt)
        return m_intValue > other.m_intValue;
    if (m_sortByFloat)
        return m_floatValue > other.m_floatValue;
    // Swaps the sides of the less-than test, so equal texts are neither less nor greater.
    if (m_sortByText)
        return other.m_text < m_text;
    return other.m_key < m_key;
}
