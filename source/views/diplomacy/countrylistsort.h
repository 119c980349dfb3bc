#pragma once

#include "morvanelib/core/list.h"
#include "morvanelib/core/string.h"
#include "source/country/countrytag.h"

// One entry of a sorted country list: the country, a value that the
// by-value order reads and the localised name that the by-name order reads.
struct CountryValue
{
    CCountryTag tag;
    float value = 0.0f;
    CString name;
};

// The entry of the country with its localised name, read once for all the
// comparisons of a sort.
CountryValue MakeCountryValue(const CCountryTag& tag, float value);

// The order of a country list by localised name (bytewise) or by value;
// true while the new entry belongs closer to the head than the listed one.
// Direction true sorts descending.
struct CountryValueLess
{
    bool direction = false;
    bool byName = false;

    bool operator()(const CountryValue& listed, const CountryValue& added) const;
};

// By the threat that the reference country's status records give the two
// countries; direction true puts the largest threat first.
struct ThreatLess
{
    CCountryTag reference;
    bool direction = false;

    bool operator()(const CCountryTag& listed, const CCountryTag& added) const;
};

// By the daily balance of one goods category; direction true puts the
// largest balance first.
struct CountryBalanceLess
{
    int goods = 0;
    bool direction = false;

    bool operator()(const CCountryTag& listed, const CCountryTag& added) const;
};

// The countries in localised-name order, bytewise; direction true from Z to
// A. Equal names keep the list's order ascending and reverse it descending.
CList<CCountryTag> SortByName(const CList<CCountryTag>& countries, bool direction);

// Walks from the tail toward the head past every entry the comparator puts
// behind the new one, and inserts the new one after the first it does not;
// at the head when it passes them all. Entries the comparator calls equal
// keep their insertion order.
template <typename T, typename TLess>
typename CList<T>::CNode* InsertSorted(CList<T>& list, const T& value, const TLess& less)
{
    for (auto* node = list.GetTail(); node != nullptr; node = node->prev) {
        if (!less(node->value, value))
            return list.InsertAfter(value, node);
    }
    return list.AddHead(value);
}

// By the relation value of each country's own status record toward the
// reference country; direction true puts the largest first.
struct RelationLess
{
    CCountryTag reference;
    bool direction = false;

    bool operator()(const CCountryTag& listed, const CCountryTag& added) const;
};

// By the priority of the reference country's spies in each country;
// direction true puts the largest first.
struct SpyPriorityLess
{
    CCountryTag reference;
    bool direction = false;

    bool operator()(const CCountryTag& listed, const CCountryTag& added) const;
};

// By the number of the reference country's spies in each country;
// direction true puts the largest first.
struct SpyLevelLess
{
    CCountryTag reference;
    bool direction = false;

    bool operator()(const CCountryTag& listed, const CCountryTag& added) const;
};
