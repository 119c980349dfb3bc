/*
 * Builds and sorts the rows of a ledger table. A CLedgerCell is a reusable holder: a setter fills
 * it and CreateItem turns its content into a table item. CLedgerTable stores finished rows by key
 * in m_rowsByKey, while m_rows holds references to them in display order. Sort is what fills
 * m_rows, so it has to run after rows are added and before Dump can print them.
 */
#include "morvanelib/gui/ledgertable.h"

#include <algorithm>
#include <bit>
#include <sstream>

#include "morvanelib/core/fixedpoint.h"

CLedgerCell::CLedgerCell(const CString& title) : CLedgerCell(title, CString())
{
}

CLedgerCell::CLedgerCell(const CString& title, const CString& icon) : m_name(title), m_header(title, icon)
{
}

// -1 marks a field as unset. SetText, SetNumber and SetTextAndValue call this first, so that
// CreateItem does not pick up what an earlier one left. The decimal's text can stay, as it is used
// only when m_decimal is set.
void CLedgerCell::Reset()
{
    m_number = -1;
    m_text = CString();
    m_value = -1;
    m_decimal = -1.0f;
}

void CLedgerCell::SetText(const CString& text)
{
    Reset();
    m_text = text;
}

void CLedgerCell::SetNumber(int number)
{
    Reset();
    m_number = number;
}

void CLedgerCell::SetTextAndValue(const CString& text, int country)
{
    Reset();
    m_value = country;
    m_text = text;
}

void CLedgerCell::SetFloatFromFixedPoint(CFixedPoint value)
{
    m_decimal = value.Get();
    m_decimalText = FindDecimalText(m_decimal);
}

// Keeps the texts of recent values to save formatting them again. The reference points into that
// store and a later call can overwrite it, so copy the text at once.
const CString& CLedgerCell::FindDecimalText(float value)
{
    // By the bits: 0 and -0 read alike but are written apart.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (const auto& [recent, text] : m_recentDecimals) {
        if (recent == bits)
            return text;
    }
    constexpr std::size_t kRecentDecimals = 16;
    std::pair<std::uint32_t, CString> made(bits, CTableLedgerItem::FormatValue(value, false, false));
    if (m_recentDecimals.size() < kRecentDecimals) {
        m_recentDecimals.push_back(std::move(made));
        return m_recentDecimals.back().second;
    }
    std::pair<std::uint32_t, CString>& oldest = m_recentDecimals[m_nextRecent];
    // Slots are replaced in turn, and after slot 15 comes slot 0, as (15 + 1) % 16 = 0. Finding a
    // value again does not renew its place.
    m_nextRecent = (m_nextRecent + 1) % kRecentDecimals;
    oldest = std::move(made);
    return oldest.second;
}

CTableLedgerItem CLedgerCell::CreateItem() const
{
    // The first kind that is set wins: number, decimal, text with value, plain text. A number of
    // -1 counts as unset.
    if (m_number != -1)
        return CTableLedgerItem(m_number, CString(), true);
    // The unset -1.0 lies below the limit, while 0.0 and -0.05 pass as decimals.
    if (static_cast<double>(m_decimal) > -0.1)
        return CTableLedgerItem(m_decimal, m_decimalText, CString(), true);
    if (m_value != -1 && !m_text.IsEmpty())
        return CTableLedgerItem(m_text, m_value, true);
    return CTableLedgerItem(m_text, CString(), true, false, CString());
}

CLedgerTable::CLedgerTable(const std::vector<CLedgerCell>& headers)
{
    for (const CLedgerCell& header : headers) {
        // A column counts as having an icon exactly when the header cell names one.
        const CString& icon = header.GetHeader().second;
        m_columns.push_back(CLedgerColumn{header.GetHeader().first, icon, !icon.IsEmpty()});
    }
}

std::unique_ptr<CLedgerTable> CLedgerTable::CLedgerTableFromColumns(const std::vector<CString>& names)
{
    std::unique_ptr<CLedgerTable> table(new CLedgerTable());
    for (const CString& name : names)
        table->m_columns.push_back(CLedgerColumn{name, CString(), false});
    return table;
}

void CLedgerTable::AddRow(const CString& key, CRow row, bool setKey)
{
    // Marks the cells with their row's key; Dump reads it back from the first cell. A row already
    // stored under the key is replaced.
    if (setKey) {
        for (CTableLedgerItem& item : row)
            item.SetRowKey(key);
    }
    m_rowsByKey[key] = std::move(row);
}

void CLedgerTable::Sort(const CString& columnName, bool ascending)
{
    m_sortColumn = columnName;
    m_ascending = ascending;
    // Column 0 is also the fallback when no title or icon matches the name.
    std::size_t column = 0;
    for (std::size_t index = 0; index < m_columns.size(); ++index) {
        const CLedgerColumn& candidate = m_columns[index];
        if ((!candidate.title.IsEmpty() && candidate.title == columnName) || candidate.icon == columnName) {
            column = index;
            break;
        }
    }
    // Rebuilt from the stored rows at each sort; the entries are references, so no cells are
    // copied.
    m_rows.clear();
    m_rows.reserve(m_rowsByKey.size());
    for (const auto& [key, row] : m_rowsByKey)
        m_rows.push_back(std::cref(row));
    // A row too short for the column sorts before every other, as a missing
    // value.
    const auto compare = [column, ascending](const CRow& a, const CRow& b) {
        // Two short rows compare as equal, which keeps the ordering consistent for the sort. When
        // sorting by column 2, a row of two cells comes first, descending as well as ascending.
        if (a.size() <= column || b.size() <= column)
            return a.size() <= column && b.size() > column;
        return ascending ? a[column].Less(b[column]) : a[column].Greater(b[column]);
    };
    // Rows with equal cells stay in the order in which m_rowsByKey lists them.
    std::stable_sort(m_rows.begin(), m_rows.end(), compare);
}

CString CLedgerTable::GetColumnKey(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return CString();
    return m_columns[column].GetSortName();
}

CString CLedgerTable::Dump(int first, int count) const
{
    std::ostringstream out;
    out << "table \"" << m_title << "\" sort \"" << m_sortColumn << "\" " << (m_ascending ? "ascending" : "descending")
        << " rows " << m_rows.size() << "\n";
    for (const CLedgerColumn& column : m_columns)
        out << "  header \"" << column.title << "\" icon \"" << column.icon << "\"\n";
    // With 12 rows, first 5 and count 10 print rows 5 to 11. A first of -2 with count 5 ends
    // before row 3 and prints rows 0 to 2; a negative count prints none.
    const int last = std::min(static_cast<int>(m_rows.size()), first + std::max(count, 0));
    for (int index = std::max(first, 0); index < last; ++index) {
        const CRow& row = m_rows[index];
        // An empty row has no cell to ask for the key, so an empty one is written.
        out << "  row \"" << (row.empty() ? CString() : row.front().GetRowKey()) << "\"";
        for (const CTableLedgerItem& item : row)
            out << " \"" << item.GetText() << "\"";
        out << "\n";
    }
    return CString(out.str().c_str());
}
