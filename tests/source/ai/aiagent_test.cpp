/*
 * Checks the life of AI agents: countdowns, subscriptions to unit events, and the release and
 * deletion of children. CRecordingAgent writes each call into a shared list of strings, so the
 * tests can compare the exact order of ticks, events, releases and deletions. The event lists are
 * reached by event id and not through a test's own objects, so a test must leave no node behind
 * for the next one. Agents given to a parent are made with new, because the parent deletes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ai/aiagent.h"
#include "source/ai/aisubscriber.h"
#include "source/country/countrytag.h"
#include "source/units/unit.h"

namespace
{

// An agent that writes down its ticks and the unit events it gets.
class CRecordingAgent : public CAIAgent
{
public:
    // Keeps a reference to the list, which must outlive the agent. The tests therefore declare the
    // list first, so that it is destroyed last.
    CRecordingAgent(const char* name, std::vector<std::string>& calls)
        : CAIAgent(CCountryTag("GER", 1)), m_name(name), m_calls(calls)
    {
    }
    // Runs before the base class's destructor, so a parent's line comes before those of the
    // children deleted along with it.
    ~CRecordingAgent() override { m_calls.push_back(m_name + " deleted"); }

    void Tick() override
    {
        m_calls.push_back(m_name + " tick");
        // The tick is noted before finishing, which puts "tick" ahead of "released" in the list.
        if (m_finishOnTick)
            Finish();
    }
    void OnArmyArrived(CUnit*) override
    {
        m_calls.push_back(m_name + " arrived");
        // Leaves the list while it is being walked, the case that must not break the walk.
        if (m_unsubscribeOnCall)
            Unsubscribe(kAIEventArmyArrived);
    }
    void OnReleased() override { m_calls.push_back(m_name + " released"); }

    bool m_unsubscribeOnCall = false;
    bool m_finishOnTick = false;

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

int CountNodes(int eventId)
{
    return GetAIEventList(eventId).GetSize();
}

TEST(AIAgentTest, ACountdownTicksWhenItReachesZeroOnly)
{
    std::vector<std::string> calls;
    CRecordingAgent agent("a", calls);
    agent.Update();
    EXPECT_TRUE(calls.empty()) << "an inactive agent takes no ticks";
    agent.Activate();
    agent.SetCountdown(3);
    // With a countdown of 3, updates 1 and 2 only count down, update 3 ticks, and updates 4 and 5
    // add nothing. The agent does not restart by itself: it takes a new SetCountdown to tick
    // again.
    for (int hour = 1; hour <= 5; ++hour) {
        agent.Update();
        EXPECT_EQ(calls.size(), hour >= 3 ? 1u : 0u) << "update " << hour;
    }
    agent.SetCountdown(1);
    agent.Update();
    EXPECT_EQ(calls.size(), 2u);
}

// The army's own agent is called directly first, then the list is walked in order of joining.
// "own" joined after "other", so it is heard both first and last.
TEST(AIAgentTest, AUnitEventCallsTheUnitsAgentFirstAndAgainWhenSubscribed)
{
    std::vector<std::string> calls;
    CRecordingAgent own("own", calls);
    CRecordingAgent other("other", calls);
    CArmy army;
    army.SetAIUnit(&own);
    other.Subscribe(kAIEventArmyArrived, false);
    own.Subscribe(kAIEventArmyArrived, false);
    NotifyAIArmyArrived(&army);
    EXPECT_EQ(calls, (std::vector<std::string>{"own arrived", "other arrived", "own arrived"}));

    calls.clear();
    // Deleting is only announced here. The army object lives on, which allows checking that it has
    // dropped its agent.
    NotifyAIArmyDeleted(&army);
    EXPECT_EQ(army.GetAIUnit(), nullptr);
    EXPECT_TRUE(calls.empty()) << "no one listens to event 9";
    own.Unsubscribe(kAIEventArmyArrived);
    other.Unsubscribe(kAIEventArmyArrived);
    EXPECT_EQ(CountNodes(kAIEventArmyArrived), 0) << "a node left outside a walk goes at once";
    NotifyAIArmyArrived(&army);
    EXPECT_TRUE(calls.empty());
}

TEST(AIAgentTest, LeavingALeavesNoNodeEvenDuringAWalk)
{
    std::vector<std::string> calls;
    auto* first = new CRecordingAgent("first", calls);
    CRecordingAgent second("second", calls);
    first->Subscribe(kAIEventArmyArrived, false);
    first->Subscribe(kAIEventWarJoined, false);
    second.Subscribe(kAIEventArmyArrived, false);
    // Deleted while it is still in two lists; its destructor has to take it out of both.
    delete first;
    EXPECT_EQ(CountNodes(kAIEventWarJoined), 0);
    EXPECT_EQ(CountNodes(kAIEventArmyArrived), 1);

    // A handler that unsubscribes: the walk goes on to the next node.
    CRecordingAgent third("third", calls);
    third.Subscribe(kAIEventArmyArrived, false);
    second.m_unsubscribeOnCall = true;
    CArmy army;
    // "second" drops its node inside its handler, yet "third" is still reached. Only the node of
    // "third" remains afterwards.
    NotifyAIArmyArrived(&army);
    EXPECT_EQ(calls, (std::vector<std::string>{"first deleted", "second arrived", "third arrived"}));
    EXPECT_EQ(CountNodes(kAIEventArmyArrived), 1) << "the node left during the walk goes at its end";
    third.Unsubscribe(kAIEventArmyArrived);
    NotifyAIArmyArrived(&army);
    EXPECT_EQ(CountNodes(kAIEventArmyArrived), 0);
}

// "twice" joins the list two times, then leaves it once.
TEST(AIAgentTest, LeavingOnceDropsTheNodeThatComesFirstInTheList)
{
    // One step of a case: which agent joins, and whether it goes to the head or the tail of the
    // list.
    struct CJoin
    {
        bool twice;
        bool atHead;
    };
    struct Case
    {
        std::vector<CJoin> joins;
        std::vector<std::string> calls;
    };
    // Leaving drops the node nearest the head, whatever the order of joining. In the first case
    // the list twice, once, twice becomes once, twice. In the second, the late join at the head
    // gives twice, once, twice, and again the head goes. In the third, twice, twice, once becomes
    // twice, once.
    const Case cases[] = {
        {{{true, false}, {false, false}, {true, false}}, {"once arrived", "twice arrived"}},
        {{{false, false}, {true, false}, {true, true}}, {"once arrived", "twice arrived"}},
        {{{true, false}, {false, false}, {true, true}}, {"twice arrived", "once arrived"}},
    };
    for (std::size_t at = 0; at < std::size(cases); ++at) {
        std::vector<std::string> calls;
        auto* twice = new CRecordingAgent("twice", calls);
        CRecordingAgent once("once", calls);
        for (const CJoin& join : cases[at].joins)
            (join.twice ? static_cast<CAISubscriber*>(twice) : &once)->Subscribe(kAIEventArmyArrived, join.atHead);
        twice->Unsubscribe(kAIEventArmyArrived);
        CArmy army;
        NotifyAIArmyArrived(&army);
        EXPECT_EQ(calls, cases[at].calls) << "case " << at;

        // Removes the agent's remaining node too, which leaves the one of "once".
        delete twice;
        EXPECT_EQ(CountNodes(kAIEventArmyArrived), 1) << "case " << at;
        once.Unsubscribe(kAIEventArmyArrived);
        // The second call finds no node and must change nothing.
        once.Unsubscribe(kAIEventArmyArrived);
        NotifyAIArmyArrived(&army);
        EXPECT_EQ(CountNodes(kAIEventArmyArrived), 0) << "leaving a list twice blanks nothing more";
    }
}

TEST(AIAgentTest, AChildFinishingInItsTickLeavesTheParentOnceTheWalkEnds)
{
    std::vector<std::string> calls;
    CRecordingAgent parent("parent", calls);
    auto* first = new CRecordingAgent("first", calls);
    auto* second = new CRecordingAgent("second", calls);
    first->m_finishOnTick = true;
    for (CRecordingAgent* child : {first, second}) {
        child->SetParent(&parent);
        parent.AddChild(child);
        child->Activate();
        child->SetCountdown(1);
    }
    parent.Activate();
    parent.SetCountdown(5);
    // The parent's own countdown of 5 is not up, so it passes the update on without ticking
    // itself. Both children reach zero in it: "first" finishes and is released, "second" still
    // gets its tick, and only then is "first" deleted.
    parent.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"first tick", "first released", "second tick", "first deleted"}))
        << "the parent deletes the child it gave up once its walk is over";
    ASSERT_EQ(parent.GetChildren().GetSize(), 1);
    EXPECT_EQ(parent.GetChildren().GetHeadData(), second);
}

// Release and deletion are separate steps. Releasing empties the parent's list and calls
// OnReleased on every child, then on the parent; the children are deleted at its next update, or
// in its destructor.
TEST(AIAgentTest, ReleasingAParentHandsItsChildrenBackAndDeletingItDeletesThem)
{
    std::vector<std::string> calls;
    CRecordingAgent parent("parent", calls);
    auto* active = new CRecordingAgent("active", calls);
    auto* idle = new CRecordingAgent("idle", calls);
    for (CRecordingAgent* child : {active, idle}) {
        child->SetParent(&parent);
        parent.AddChild(child);
    }
    parent.Activate();
    active->Activate();
    parent.Release();
    EXPECT_TRUE(parent.GetChildren().IsEmpty());
    EXPECT_TRUE(active->IsReleased());
    // "idle" was never activated, so it is told of the release but does not count as released.
    EXPECT_FALSE(idle->IsReleased());
    EXPECT_EQ(calls, (std::vector<std::string>{"active released", "idle released", "parent released"}))
        << "the children live on after the release";
    calls.clear();
    parent.Update();
    EXPECT_EQ(calls, (std::vector<std::string>{"active deleted", "idle deleted"})) << "and go at the next update";

    // A fresh list, so that this second part does not mix with the deletions above.
    std::vector<std::string> deleted;
    auto* owner = new CRecordingAgent("owner", deleted);
    auto* child = new CRecordingAgent("child", deleted);
    child->Subscribe(kAIEventWarLeft, false);
    owner->AddChild(child);
    delete owner;
    EXPECT_EQ(CountNodes(kAIEventWarLeft), 0) << "the child was deleted and left its list";
}

// The child released here is out of the parent's list but not yet deleted. With no further update
// to do it, the parent's destructor must, or the child would leak.
TEST(AIAgentTest, AParentGoneBeforeItsNextUpdateDeletesTheChildrenItGaveUp)
{
    std::vector<std::string> calls;
    auto* parent = new CRecordingAgent("parent", calls);
    auto* child = new CRecordingAgent("child", calls);
    child->SetParent(parent);
    parent->AddChild(child);
    child->Activate();
    child->Release();
    EXPECT_TRUE(parent->GetChildren().IsEmpty());
    delete parent;
    EXPECT_EQ(calls, (std::vector<std::string>{"child released", "parent deleted", "child deleted"}));
}

} // namespace
