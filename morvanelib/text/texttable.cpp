#include "morvanelib/text/texttable.h"

namespace
{
// The cell of the language column, which must be closed by a ";" on its own
// row; the empty text when the row does not reach it.
CString FindCell(const CString& text, int keyEnd, int rowEnd, int language)
{
    int cellStart = keyEnd + 1;
    for (int column = 1; column <= language; ++column)
    {
        const int cellEnd = text.Find(';', cellStart);
        if (cellEnd == -1 || cellEnd >= rowEnd)
            break;
        if (column == language)
            return text.Mid(cellStart, cellEnd);
        cellStart = cellEnd + 1;
    }
    return CString();
}
} // namespace

// Every row with a key yields one key and one text at the same index, so a
// short or broken row cannot shift the texts of the rows after it. A row
// without any ";" (a blank line, say) has no key and yields nothing. The last
// row has no text cell unless a line feed ends it.
CTextTable::CTextTable(const CString& text, int language)
{
    const int length = text.GetLength();
    int rowStart = 0;
    while (rowStart < length)
    {
        const int lineEnd = text.Find('\n', rowStart);
        const int rowEnd = lineEnd == -1 ? length : lineEnd;
        const int keyEnd = text.Find(';', rowStart);
        if (keyEnd != -1 && keyEnd < rowEnd)
        {
            m_keys.push_back(text.Mid(rowStart, keyEnd));
            m_texts.push_back(lineEnd == -1 ? CString() : FindCell(text, keyEnd, rowEnd, language));
        }
        rowStart = rowEnd + 1;
    }
}

const CString& CTextTable::GetCell(int column, int row) const
{
    const std::vector<CString>* cells = column == 0 ? &m_keys : column == 1 ? &m_texts : nullptr;
    if (cells == nullptr || row < 0 || row >= static_cast<int>(cells->size()))
        return m_empty;
    return (*cells)[row];
}

int CTextTable::GetRowCount() const
{
    return static_cast<int>(m_keys.size());
}

int CTextTable::GetColumnCount() const
{
    return m_keys.empty() ? 0 : 2;
}
