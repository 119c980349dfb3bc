#pragma once

#include <list>

#include "morvanelib/core/string.h"

// Properties handed to a widget by name: each entry a name, three whole
// numbers, a text and a further number. Entries keep their addresses while
// others are added.
class CNamedValueList
{
public:
    struct CEntry
    {
        CString name;
        int values[3] = {0, 0, 0};
        CString text;
        int extra = 0;
    };

    // The entry of that name; a new one with an empty text at the end when
    // there is none.
    CEntry& FindOrAdd(const CString& name)
    {
        for (CEntry& entry : m_entries)
        {
            if (entry.name == name)
                return entry;
        }
        CEntry& entry = m_entries.emplace_back();
        entry.name = name;
        return entry;
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::list<CEntry> m_entries;
};
