#pragma once

#include <memory>

#include "morvanelib/core/array.h"
#include "morvanelib/core/list.h"

class CEvent;

// Every scripted event, in load order, and each country's candidate events
// of the month, in the same order.
class CEventRegistry
{
public:
    CEventRegistry() = default;
    CEventRegistry(const CEventRegistry&) = delete;
    CEventRegistry& operator=(const CEventRegistry&) = delete;
    ~CEventRegistry();

    // The registry owns the event from now on.
    void Add(CEvent* event) { m_events.AddTail(event); }
    const CList<CEvent*>& GetEvents() const { return m_events; }

    // The candidates of the country with that index; empty for an index
    // the lists do not reach.
    const CList<CEvent*>& GetCandidates(int countryIndex) const;
    void ClearCandidates(int countryCount);
    void AddCandidate(int countryIndex, CEvent* event);

private:
    CList<CEvent*> m_events;
    CArray<std::unique_ptr<CList<CEvent*>>> m_candidates;
};

// Made on first use.
CEventRegistry& GetEventRegistry();
// Deletes every event and the registry.
void DestroyEventRegistry();

// Reads the "events" folder: the base files, then the mod's, each part in
// the order of the lower-cased names; a mod file replaces the base file of
// the same name.
void LoadEvents();

// Every landed country's list of the events whose trigger holds, rebuilt
// each month.
void RebuildEventCandidates();
// Each landed country's candidates whose trigger holds are rolled against
// their chance of one day.
void DailyEventPulse();
