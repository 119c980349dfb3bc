/*
 * Saves and restores the event state that changes during play. Both parts travel as flat lists of
 * integers: runs of varying length for the candidates, triples for the pending firings. Events are
 * written as ids and looked up again on reading, so the events and countries must be loaded before
 * the save is read. The order in which WriteFields adds the values is the order the two read
 * functions take them in.
 */
#include "source/events/eventsave.h"

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/keywordids.h"
#include "morvanelib/tokens/tokenreader.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/common/datafile.h"
#include "source/country/countrydatabase.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/game/gamestate.h"

namespace
{

bool IsCountryIndex(int index)
{
    // Index 0 is no country here, which matches the writer's loop starting at 1.
    return index > 0 && index < GetCountryDataBase().GetCount();
}

// Index, count and the ids, country by country; a run that names no
// country, or an id no event has, is reported and dropped.
void ReadCandidates(CTokenReader& reader, const CList<int>& values)
{
    CEventRegistry& registry = GetEventRegistry();
    registry.ClearCandidates(GetCountryDataBase().GetCount());
    const auto* node = values.GetHead();
    // The values 5 2 101 102 9 1 101 give country 5 the events 101 and 102, and country 9 the
    // event 101. A lone value at the end is ignored.
    while (node && node->next) {
        const int index = node->value;
        int count = node->next->value;
        node = node->next->next;
        // Stops at the end of the list even if the count promises more. The ids of a run with a
        // bad country are still stepped over, so that the next run is read from its start.
        for (; count > 0 && node; --count, node = node->next) {
            CEvent* event = LookupEvent(node->value);
            if (event && IsCountryIndex(index))
                registry.AddCandidate(index, event);
            else
                LogDataError(reader, "Event candidate " + CString::FromInt(node->value) + " of country " +
                                         CString::FromInt(index) + " names nothing");
        }
    }
}

void ReadFirings(CTokenReader& reader, const CList<int>& values)
{
    ClearPendingFirings();
    // Takes three values at a time; one or two left over at the end are ignored.
    for (const auto* node = values.GetHead(); node && node->next && node->next->next; node = node->next->next->next) {
        const CFiring firing{node->value, node->next->value, node->next->next->value};
        if (LookupEvent(firing.eventId) && IsCountryIndex(firing.countryIndex))
            AddPendingFiring(firing);
        else
            LogDataError(reader, "Pending event " + CString::FromInt(firing.eventId) + " names nothing");
    }
}

} // namespace

void CEventSaveBlock::WriteFields(CTokenWriter& writer)
{
    CList<int> candidates;
    const CEventRegistry& registry = GetEventRegistry();
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CList<CEvent*>& events = registry.GetCandidates(index);
        // A country left out needs no entry, as reading first gives every country an empty list.
        if (events.IsEmpty())
            continue;
        candidates.AddTail(index);
        candidates.AddTail(events.GetSize());
        for (const auto* node = events.GetHead(); node; node = node->next)
            candidates.AddTail(node->value->GetEventId());
    }
    writer.WriteIntList(kKeywordCountry, candidates);
    CList<int> firings;
    for (const auto* node = GetPendingFirings().GetHead(); node; node = node->next) {
        firings.AddTail(node->value.eventId);
        firings.AddTail(node->value.seed);
        firings.AddTail(node->value.countryIndex);
    }
    writer.WriteIntList(kKeywordSeed, firings);
}

void CEventSaveBlock::ReadField(CTokenReader& reader, int key)
{
    // ExpectBlock is asked only for the two known keys; any other key is skipped with its value.
    if ((key != kKeywordCountry && key != kKeywordSeed) || !ExpectBlock(reader)) {
        reader.SkipValue();
        return;
    }
    CList<int> values;
    // Read before the check below, so that the reader gets past the block even when nothing is
    // kept.
    reader.ReadIntList(values);
    if (IsCheckingSaveGame())
        return;
    if (key == kKeywordCountry)
        ReadCandidates(reader, values);
    else
        ReadFirings(reader, values);
}

void ClearEventGameState()
{
    // Leaves one empty list per country, ready for AddCandidate; the events themselves stay
    // loaded.
    GetEventRegistry().ClearCandidates(GetCountryDataBase().GetCount());
    ClearPendingFirings();
}
