#pragma once

class CCountry;
class CProvince;

// The AI's events about the map, by their ids.
enum EAIEvent
{
    kAIEventControlLost = 22,
    kAIEventProvinceLost = 23,
};

// Tells the AI agents registered for the event what happened to the
// country's province. Stands in until the AI comes: there are no agents yet.
inline void NotifyAISubscribers(EAIEvent, CCountry*, CProvince*) {}
