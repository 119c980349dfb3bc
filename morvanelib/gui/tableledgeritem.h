#pragma once

#include <vector>

#include "morvanelib/core/string.h"

// One cell of a statistics-ledger table: its text, formatted once when it is
// made, the value it sorts by, and what the table draws beside the text (a
// country's flag, or an icon or button of a layout type). Cells are values,
// copied into the rows of a table.
class CTableLedgerItem
{
public:
    // Sorts by its empty text.
    CTableLedgerItem();
    CTableLedgerItem(const CTableLedgerItem& other) = default;
    CTableLedgerItem(CTableLedgerItem&& other) = default;
    CTableLedgerItem& operator=(const CTableLedgerItem& other) = default;
    CTableLedgerItem& operator=(CTableLedgerItem&& other) = default;
    // A text beside the country's flag; an empty text sorts by the country
    // index instead.
    CTableLedgerItem(const CString& text, int country, bool userFlag);
    // A text after an icon (or button) of the key's type; an empty text
    // sorts by the key.
    CTableLedgerItem(const CString& text, const CString& key, bool userFlag, bool isButton, const CString& icon);
    // One decimal; as a percentage the value times 100 cut toward zero and
    // "%"; with the mark the character 0xA4 first. Sorts by the value.
    CTableLedgerItem(float value, bool asPercent, bool withMark, const CString& key, bool userFlag);
    // A plain decimal whose text FormatValue made already.
    CTableLedgerItem(float value, const CString& text, const CString& key, bool userFlag);
    CTableLedgerItem(int value, const CString& key, bool userFlag);
    virtual ~CTableLedgerItem() = default;

    // The text of the float constructor.
    static CString FormatValue(float value, bool asPercent, bool withMark);

    virtual int GetCountry() const { return m_country; }
    virtual CString GetText() const { return m_text; }
    virtual CString GetKey() const { return m_key; }
    virtual CString GetIcon() const { return m_icon; }
    virtual bool IsButton() const { return m_isButton; }
    virtual bool GetUserFlag() const { return m_userFlag; }
    // Everything but the percent and mark flags and the marker, which keep
    // this cell's values.
    virtual void CopyValues(const CTableLedgerItem& other);
    // Whether this cell comes first in ascending order; this cell's flags
    // choose what is compared. Equal cells compare false both ways.
    virtual bool Less(const CTableLedgerItem& other) const;
    // Whether this cell comes first in descending order.
    virtual bool Greater(const CTableLedgerItem& other) const;
    virtual CString GetRowKey() const { return m_rowKey; }
    virtual void SetRowKey(const CString& key) { m_rowKey = key; }
    virtual bool IsHighlighted() const { return m_marker; }

    bool IsAsPercent() const { return m_asPercent; }
    bool IsWithMark() const { return m_withMark; }

private:
    CString m_text;
    float m_floatValue = 0.0f;
    int m_intValue = 0;
    CString m_key;
    CString m_icon;
    bool m_userFlag = false;
    int m_country = -1;
    CString m_rowKey;
    std::vector<int> m_flagCountries;
    bool m_sortByText = true;
    bool m_sortByInt = false;
    bool m_sortByFloat = false;
    bool m_asPercent = false;
    bool m_withMark = false;
    bool m_marker = false;
    bool m_isButton = false;
};
