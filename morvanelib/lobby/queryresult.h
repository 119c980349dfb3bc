#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/string.h"
#include "morvanelib/tokens/persistent.h"

// The rows a lobby database statement gave, each a list of column texts in
// the statement's column order; numbers arrive as decimal text.
class CQueryResult : public CPersistent
{
public:
    using CRow = CArray<CString>;

    void AddRow(const CRow& row) { m_rows.Add(row); }

    int GetRowCount() const { return m_rows.GetSize(); }
    bool IsEmpty() const { return m_rows.GetSize() == 0; }
    // The empty text when the row or the column does not exist.
    CString GetCell(int row, int column) const;
    // An empty row when the index is out of range.
    CRow GetRow(int index) const;

    // Every row with columns under "row".
    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

private:
    CArray<CRow> m_rows;
};
