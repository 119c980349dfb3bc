#pragma once

// The events' part of the game's updates. Stands for the event registry
// until it comes: no event fires and no candidate list is kept.

// The day's chances of every country's candidate events.
inline void DailyEventPulse() {}
// Every country's list of the events that may fire, rebuilt each month.
inline void RebuildEventCandidates() {}
