/*
 * Turns lists of countries into text for display. Each country formatter walks its linked list in
 * order, gathers one string per node and hands them to JoinListEntries, so the rule for separators
 * stands in one place. The relation line works differently: it adds to the text it is given, while
 * the list functions replace theirs.
 */
#include "source/country/namelists.h"

#include "morvanelib/core/sourcelocation.h"
#include "source/common/colourmark.h"
#include "source/common/localisedtext.h"
#include "source/country/country.h"
#include "source/economy/faction.h"

namespace
{

CString Marked(const CString& name, const CCountryTag& tag, const CList<CCountryTag>* marked)
{
    return marked != nullptr && marked->Contains(tag) ? name + "*" : name;
}

// A tag without a country gives an empty name. It still takes its place in the list, so the
// separators around it stay.
CString FactionName(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country ? country->GetFaction()->GetName() : CString();
}

} // namespace

// The localised "AND" is a bare word, so it gets a space on either side.
CString& JoinListEntries(CString& out, const std::vector<CString>& entries)
{
    out = CString();
    const int count = static_cast<int>(entries.size());
    for (int index = 0; index < count; ++index) {
        out += entries[index];
        // The number of entries still to come. For A, B and C it is 2, 1 and 0, so the text reads
        // "A, B AND C" with the localised word; two entries get no comma, and a single one stands
        // alone.
        const int remaining = count - 1 - index;
        if (remaining > 1)
            out += ", ";
        else if (remaining == 1)
            out += " " + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), "AND") + " ";
    }
    return out;
}

CString& FormatCountryNameList(CString& out, const CList<CCountryTag>& tags, const CList<CCountryTag>* marked)
{
    std::vector<CString> names;
    for (const auto* node = tags.GetHead(); node; node = node->next)
        names.push_back(Marked(node->value.GetName(), node->value, marked));
    return JoinListEntries(out, names);
}

CString& FormatCountryFactionList(CString& out, const CList<CCountryTag>& tags, const CList<CCountryTag>* marked)
{
    std::vector<CString> names;
    for (const auto* node = tags.GetHead(); node; node = node->next)
        names.push_back(Marked(FactionName(node->value), node->value, marked));
    return JoinListEntries(out, names);
}

CString& FormatCountryTagList(CString& out, const CList<CCountryTag>& tags)
{
    std::vector<CString> names;
    for (const auto* node = tags.GetHead(); node; node = node->next)
        names.push_back(node->value.GetName() + " (@" + node->value.GetLetters() + ")");
    return JoinListEntries(out, names);
}

// The value is a monthly change; the line shows it per year.
CString& FormatRelationChangeLine(CString& out, CFixedPoint value, const CString& key)
{
    const CFixedPoint zero;
    out += value > zero ? CString(kColourGood) + "+" : value < zero ? CString(kColourBad) : CString(kColourNeutral);
    // Twelve months make the year: a monthly change of 0.25 is shown as 3.
    out += CString::FromFloatDecimals(value.Get() * 12.0f, 2);
    out += CString(kColourEnd) + ": " + GetLocalisedText(CSourceLocation(__FILE__, __LINE__), key) + "\n";
    return out;
}
