/*
 * Keeps colour codes in a fixed array searched from the front, so a code added twice keeps its
 * first colour. Entries never move, so a pointer from Find stays valid as long as the table.
 */
#include "morvanelib/text/colorcodetable.h"

#include "morvanelib/platform/processholder.h"

namespace {

CProcessHolder<CColorCodeTable> g_table;

} // namespace

bool CColorCodeTable::Add(int code, const CColor& color)
{
    if (m_count == kCapacity)
        return false;
    m_entries[m_count] = {code, color};
    ++m_count;
    return true;
}

const CColor* CColorCodeTable::Find(int code) const
{
    for (int index = 0; index < m_count; ++index) {
        if (m_entries[index].code == code)
            return &m_entries[index].color;
    }
    return nullptr;
}

CColorCodeTable& GetColorCodeTable()
{
    return g_table.Get();
}

void DestroyColorCodeTable()
{
    g_table.Release();
}
