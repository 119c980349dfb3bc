#pragma once

#include "morvanelib/core/string.h"

#include <vector>

// The localisation CSV text cut into two columns: the key of every row and
// the row's cell of one language.
class CTextTable
{
public:
    CTextTable(const CString& text, int language);

    // Column 0 is the key, column 1 the text; any other cell is empty.
    const CString& GetCell(int column, int row) const;
    int GetRowCount() const;
    // 2 once a row has a key, else 0: an empty table has no cells.
    int GetColumnCount() const;

private:
    std::vector<CString> m_keys;
    std::vector<CString> m_texts;
    CString m_empty;
};
