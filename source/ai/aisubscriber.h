#pragma once

class CCountry;
class CProvince;
class CTechnology;

// The AI's events about the map, by their ids.
enum EAIEvent
{
    kAIEventControlLost = 22,
    kAIEventProvinceLost = 23,
    kAIEventTechnologyRequeued = 33,
};

// Tells the AI agents registered for the event what happened to the
// country's province. Stands in until the AI comes: there are no agents yet.
inline void NotifyAISubscribers(EAIEvent, CCountry*, CProvince*) {}

// Tells the AI agents that the country put a technology with further levels
// back at the end of its research queue. Stands in as above.
inline void NotifyAISubscribers(EAIEvent, CCountry*, const CTechnology*) {}
