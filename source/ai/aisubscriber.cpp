/*
 * Keeps one list of subscribers for each AI event id and passes unit events on to them. An event
 * about a unit goes first to the agent the unit is linked to, then through the event's list. A new
 * unit is attached by its agent before the event goes out; for a deleted one the link is cut and
 * the agent detaches it first. Each subscriber holds its own nodes, which Subscribe, Unsubscribe
 * and the destructor keep in step with the shared lists.
 */
#include "source/ai/aisubscriber.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "source/ai/aiagent.h"
#include "source/units/unit.h"

namespace
{

std::array<CList<CAISubscriber*>, kAIEventCount>& GetRegistry()
{
    // Never freed: subscribers held by static objects may leave at exit.
    static auto* registry = new std::array<CList<CAISubscriber*>, kAIEventCount>();
    return *registry;
}

void NotifyNewUnit(int eventId, void (CAISubscriber::*handler)(CUnit*), CUnit* unit)
{
    if (CAIAgent* agent = unit->GetAIUnit())
        agent->AttachUnit(unit);
    NotifyAIUnitEvent(eventId, handler, unit);
}

void NotifyDeletedUnit(int eventId, void (CAISubscriber::*handler)(CUnit*), CUnit* unit)
{
    if (CAIAgent* agent = unit->GetAIUnit()) {
        unit->SetAIUnit(nullptr);
        agent->DetachUnit(unit);
    }
    NotifyAIUnitEvent(eventId, handler, unit);
}

} // namespace

CList<CAISubscriber*>& GetAIEventList(int eventId)
{
    // Ids 0 to 33 pass, as kAIEventCount is 34; -1 and 34 throw.
    if (eventId < 0 || eventId >= kAIEventCount)
        throw std::out_of_range("no AI event of this id");
    return GetRegistry()[static_cast<std::size_t>(eventId)];
}

// Nodes are blanked and marked, never freed here, while a walk of the list
// may be standing on one.
void CAISubscriber::Leave(int eventId, CNode* node)
{
    node->value = nullptr;
    GetAIEventList(eventId).RemoveNode(node);
}

CAISubscriber::~CAISubscriber()
{
    for (const auto& [eventId, node] : m_nodes)
        Leave(eventId, node);
}

void CAISubscriber::Subscribe(int eventId, bool atHead)
{
    CList<CAISubscriber*>& list = GetAIEventList(eventId);
    // A head node goes to the front of m_nodes as well, so the first entry Unsubscribe finds for
    // an event is also the first in that event's list.
    if (atHead)
        m_nodes.insert(m_nodes.begin(), {eventId, list.AddHead(this)});
    else
        m_nodes.emplace_back(eventId, list.AddTail(this));
}

void CAISubscriber::Unsubscribe(int eventId)
{
    const auto first = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [eventId](const auto& entry) { return entry.first == eventId; });
    if (first == m_nodes.end())
        return;
    Leave(eventId, first->second);
    m_nodes.erase(first);
}

void CAISubscriber::Update()
{
    if (!WantTicks())
        return;
    // A countdown of 3 reaches Tick on the third call. It is not restarted here, and from 0 it
    // goes to -1 and does not fire.
    if (--m_countdown == 0)
        Tick();
}

void NotifyAIUnitEvent(int eventId, void (CAISubscriber::*handler)(CUnit*), CUnit* unit)
{
    if (CAIAgent* agent = unit->GetAIUnit())
        (agent->*handler)(unit);
    NotifyAISubscribersWithArg(eventId, handler, unit);
}

void NotifyAINewArmy(CUnit* unit)
{
    NotifyNewUnit(kAIEventNewArmy, &CAISubscriber::OnNewArmy, unit);
}

void NotifyAINewNavy(CUnit* unit)
{
    NotifyNewUnit(kAIEventNewNavy, &CAISubscriber::OnNewNavy, unit);
}

void NotifyAINewAir(CUnit* unit)
{
    NotifyNewUnit(kAIEventNewAir, &CAISubscriber::OnNewAir, unit);
}

void NotifyAIArmyDeleted(CUnit* unit)
{
    NotifyDeletedUnit(kAIEventArmyDeleted, &CAISubscriber::OnArmyDeleted, unit);
}

void NotifyAINavyDeleted(CUnit* unit)
{
    NotifyDeletedUnit(kAIEventNavyDeleted, &CAISubscriber::OnNavyDeleted, unit);
}

void NotifyAIAirDeleted(CUnit* unit)
{
    NotifyDeletedUnit(kAIEventAirDeleted, &CAISubscriber::OnAirDeleted, unit);
}

void NotifyAIArmyArrived(CUnit* army)
{
    NotifyAIUnitEvent(kAIEventArmyArrived, &CAISubscriber::OnArmyArrived, army);
}

void NotifyAINavyArrived(CUnit* fleet)
{
    NotifyAIUnitEvent(kAIEventNavyArrived, &CAISubscriber::OnNavyArrived, fleet);
}
