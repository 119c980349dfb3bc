#pragma once

#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"

// Readable lists for the tooltips and messages: the entries joined by ", ",
// with the localised "AND" before the last. Each clears out first and
// returns it.

// The entries as they stand.
CString& JoinListEntries(CString& out, const std::vector<CString>& entries);

// The display names of the objects; an object met again is named only at its
// first place.
template <class T>
CString& FormatNamedObjectList(CString& out, const CList<T*>& list)
{
    std::vector<const T*> seen;
    std::vector<CString> names;
    for (const auto* node = list.GetHead(); node; node = node->next) {
        bool known = false;
        for (const T* object : seen)
            known = known || object == node->value;
        if (known)
            continue;
        seen.push_back(node->value);
        names.push_back(node->value->GetName());
    }
    return JoinListEntries(out, names);
}

// The countries' localised names, a marked one followed by "*".
CString& FormatCountryNameList(CString& out, const CList<CCountryTag>& tags,
                               const CList<CCountryTag>* marked = nullptr);
// The names of the countries' factions, a marked country's followed by "*".
CString& FormatCountryFactionList(CString& out, const CList<CCountryTag>& tags,
                                  const CList<CCountryTag>* marked = nullptr);
// "Name (@TAG)" for each country.
CString& FormatCountryTagList(CString& out, const CList<CCountryTag>& tags);

// One line of the relation change tooltip: the monthly change shown per year
// in its colour, the localised reason and a line break. Appends to out.
CString& FormatRelationChangeLine(CString& out, CFixedPoint value, const CString& key);
