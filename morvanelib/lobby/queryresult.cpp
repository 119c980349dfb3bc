/*
 * Gives range-checked access to the rows of a database statement and carries them as tokens, one
 * field for each row, appended in the order they arrive.
 */
#include "morvanelib/lobby/queryresult.h"

#include "morvanelib/lobby/lobbylimits.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"

CString CQueryResult::GetCell(int row, int column) const
{
    if (row < 0 || row >= m_rows.GetSize())
        return CString();
    const CRow& cells = m_rows.GetAt(row);
    return column >= 0 && column < cells.GetSize() ? cells.GetAt(column) : CString();
}

CQueryResult::CRow CQueryResult::GetRow(int index) const
{
    return index >= 0 && index < m_rows.GetSize() ? m_rows.GetAt(index) : CRow();
}

void CQueryResult::WriteFields(CTokenWriter& writer)
{
    for (int index = 0; index < m_rows.GetSize(); ++index) {
        // A row without columns is left out, so row numbers can shift on the way: of three rows
        // with an empty second one, two arrive.
        if (m_rows.GetAt(index).GetSize() > 0)
            writer.WriteStringVector(kKeywordRow, m_rows.GetAt(index));
    }
}

void CQueryResult::ReadField(CTokenReader& reader, int key)
{
    if (key != kKeywordRow) {
        CPersistent::ReadField(reader, key);
        return;
    }
    CRow row;
    ReadLobbyStringList(reader, row);
    m_rows.Add(row);
}
