#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "morvanelib/core/string.h"
#include "morvanelib/gui/tableledgeritem.h"

class CFixedPoint;

// One column of a ledger table: its heading text, or the sprite type shown
// in its place.
struct CLedgerColumn
{
    CString title;
    CString icon;
    bool hasIcon = false;

    // The title when there is one, else the icon's name.
    const CString& GetSortName() const { return title.IsEmpty() ? icon : title; }
};

// One value as a page builder makes it, or a column heading: a whole
// number, a decimal, a text or a country's name with its index. Each setter
// clears the others, so the last one wins.
class CLedgerCell
{
public:
    explicit CLedgerCell(const CString& title);
    CLedgerCell(const CString& title, const CString& icon);

    void Reset();
    void SetText(const CString& text);
    // -1 leaves the cell without a number.
    void SetNumber(int number);
    void SetTextAndValue(const CString& text, int country);
    // The fixed-point value / 1000 as the decimal; nothing else changes.
    void SetFloatFromFixedPoint(CFixedPoint value);
    CTableLedgerItem CreateItem() const;

    const CString& GetName() const { return m_name; }
    const std::pair<CString, CString>& GetHeader() const { return m_header; }

private:
    // The decimal's text, found among those this cell made lately: a
    // page's column repeats the values of a few unit types, and writing a
    // decimal costs more than the rest of its cell.
    const CString& FindDecimalText(float value);

    CString m_name;
    int m_number = -1;
    CString m_text;
    int m_value = -1;
    float m_decimal = -1.0f;
    CString m_decimalText;
    std::vector<std::pair<std::uint32_t, CString>> m_recentDecimals;
    std::size_t m_nextRecent = 0;
    std::pair<CString, CString> m_header;
};

// The model of a ledger page's table: its columns, its rows by key (one row
// per key, the last added wins) and the sorted view that the table widget
// draws, rebuilt by each Sort. The view refers to the rows by key rather than
// copying them, as a page holds thousands.
class CLedgerTable
{
public:
    using CRow = std::vector<CTableLedgerItem>;
    using CRowView = std::vector<std::reference_wrapper<const CRow>>;

    explicit CLedgerTable(const std::vector<CLedgerCell>& headers);
    virtual ~CLedgerTable() = default;
    // One column of each name, without icons.
    static std::unique_ptr<CLedgerTable> CLedgerTableFromColumns(const std::vector<CString>& names);

    void SetTitle(const CString& title) { m_title = title; }
    const CString& GetTitle() const { return m_title; }
    // With the flag every item first takes the key as its row key. A new key
    // enters the sorted view at the next Sort; a replaced row shows at once.
    void AddRow(const CString& key, CRow row, bool setKey);
    // By the first column whose title is not empty and equals the name, or
    // whose icon equals it; by column 0 when none does. Rows that compare
    // equal keep the order of their keys.
    void Sort(const CString& columnName, bool ascending);
    // The sort name of the column; empty for an index outside them.
    CString GetColumnKey(int column) const;

    const std::vector<CLedgerColumn>& GetColumns() const { return m_columns; }
    const CRowView& GetRows() const { return m_rows; }
    const std::map<CString, CRow>& GetRowsByKey() const { return m_rowsByKey; }
    const CString& GetSortKey() const { return m_sortColumn; }
    bool IsAscending() const { return m_ascending; }

    // The title, the sort, the headings and the rows of the sorted view from
    // the first, at most count of them, each with its key and texts; a line
    // each.
    CString Dump(int first, int count) const;

private:
    CLedgerTable() = default;

    std::vector<CLedgerColumn> m_columns;
    std::map<CString, CRow> m_rowsByKey;
    CRowView m_rows;
    bool m_ascending = true;
    CString m_sortColumn;
    CString m_title;
};
