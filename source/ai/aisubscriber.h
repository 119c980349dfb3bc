#pragma once

#include <utility>
#include <vector>

#include "morvanelib/core/list.h"
#include "morvanelib/tokens/referenceobject.h"

class CConvoy;
class CCountry;
class CCountryTag;
class CProvince;
class CTechnology;
class CUnit;

// The AI's events, by their ids; ids missing here are never raised.
enum EAIEvent
{
    kAIEventArmyArrived = 0,
    kAIEventArmyUnloaded = 1,
    kAIEventArmyLoaded = 2,
    kAIEventNavyArrived = 3,
    kAIEventNewArmy = 6,
    kAIEventNewNavy = 7,
    kAIEventNewAir = 8,
    kAIEventArmyDeleted = 9,
    kAIEventNavyDeleted = 10,
    kAIEventAirDeleted = 11,
    kAIEventConvoyAttacked = 12,
    kAIEventWarLeft = 19,
    kAIEventWarJoined = 20,
    kAIEventControllerChanged = 22,
    kAIEventOwnerChanged = 23,
    kAIEventTechnologyRequeued = 33,
};

constexpr int kAIEventCount = 34;

// Whatever listens to the AI's events and is ticked every game hour: it does
// its real work when its countdown runs out. A subscriber leaves every event
// list when it is destroyed, so no list keeps a pointer to it; it keeps its
// own nodes, so that leaving takes no walk of a list.
class CAISubscriber : public CReferenceObject
{
public:
    CAISubscriber() = default;
    CAISubscriber(const CAISubscriber&) = delete;
    ~CAISubscriber() override;

    // Joins the event's list, at its head or its tail.
    void Subscribe(int eventId, bool atHead);
    // Leaves the first node of the event's list that holds this subscriber:
    // at once, or blanked until the end of a walk of the list under way.
    void Unsubscribe(int eventId);

    virtual bool WantTicks() const { return true; }
    // The hourly tick: Tick runs when the countdown reaches exactly 0.
    virtual void Update();
    virtual void Tick() {}
    void SetCountdown(int hours) { m_countdown = hours; }
    int GetCountdown() const { return m_countdown; }

    virtual void OnArmyArrived(CUnit*) {}
    virtual void OnArmyUnloaded(CUnit*) {}
    virtual void OnArmyLoaded(CUnit*) {}
    virtual void OnNavyArrived(CUnit*) {}
    virtual void OnNewArmy(CUnit*) {}
    virtual void OnNewNavy(CUnit*) {}
    virtual void OnNewAir(CUnit*) {}
    virtual void OnArmyDeleted(CUnit*) {}
    virtual void OnNavyDeleted(CUnit*) {}
    virtual void OnAirDeleted(CUnit*) {}
    virtual void OnConvoyAttacked(CConvoy*) {}
    virtual void OnProvinceControllerChanged(CCountry*, CProvince*) {}
    virtual void OnProvinceOwnerChanged(CCountry*, CProvince*) {}
    virtual void OnWarLeft(const CCountryTag&, const CCountryTag&) {}
    virtual void OnWarJoined(const CCountryTag&, const CCountryTag&) {}
    virtual void OnTechnologyRequeued(CCountry*, const CTechnology*) {}

private:
    using CNode = CList<CAISubscriber*>::CNode;

    static void Leave(int eventId, CNode* node);

    int m_countdown = 0;
    // The nodes holding this subscriber, by event id; those of one event in
    // their list's order.
    std::vector<std::pair<int, CNode*>> m_nodes;
};

// The subscribers of an event id below kAIEventCount; a node marked deleted,
// its value null, stands for one that left during a walk.
CList<CAISubscriber*>& GetAIEventList(int eventId);

// Calls the function on every subscriber of the event in list order. A
// handler may unsubscribe anyone: the nodes left go after the walk.
template <class TCall>
void ForEachAISubscriber(int eventId, TCall call)
{
    CList<CAISubscriber*>& list = GetAIEventList(eventId);
    list.BeginWalk();
    for (auto* node = list.GetHead(); node; node = node->next) {
        if (!node->deleted)
            call(*node->value);
    }
    list.RemoveMarked();
}

template <class TFirst, class TSecond, class TA, class TB>
void NotifyAISubscribers(int eventId, void (CAISubscriber::*handler)(TFirst, TSecond), TA&& first, TB&& second)
{
    ForEachAISubscriber(eventId, [&](CAISubscriber& subscriber) { (subscriber.*handler)(first, second); });
}

template <class TArgument, class TA>
void NotifyAISubscribersWithArg(int eventId, void (CAISubscriber::*handler)(TArgument), TA&& argument)
{
    ForEachAISubscriber(eventId, [&](CAISubscriber& subscriber) { (subscriber.*handler)(argument); });
}

// The unit's own agent first, even when it is not subscribed; then every
// subscriber, that agent again among them when it is one.
void NotifyAIUnitEvent(int eventId, void (CAISubscriber::*handler)(CUnit*), CUnit* unit);
// A new unit: its agent, when it already has one, takes it first.
void NotifyAINewArmy(CUnit* unit);
void NotifyAINewNavy(CUnit* unit);
void NotifyAINewAir(CUnit* unit);
// A unit about to be deleted: its agent gives it up and is no longer called
// first.
void NotifyAIArmyDeleted(CUnit* unit);
void NotifyAINavyDeleted(CUnit* unit);
void NotifyAIAirDeleted(CUnit* unit);
void NotifyAIArmyArrived(CUnit* army);
void NotifyAINavyArrived(CUnit* fleet);
