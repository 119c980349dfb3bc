/*
 * Checks the daily event pulse: which events become candidates for a country, how many shared
 * random draws a pulse takes, and how the AI picks an option. A case loads events, calls
 * RebuildEventCandidates and then DailyEventPulse, which works on the candidates found by the
 * rebuild. Counting draws matters because one extra draw would shift all later results of the
 * shared generator.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "source/events/event.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/script/eventscope.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// GER and FRA own land, ITA none.
class EventPulseTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        // Puts the generator at draw 0 of a fixed seed, so cases can state exact counts and get
        // the same outcome on each run.
        SetGlobalRandomSeed(5);
        SetGlobalRandomCount(0);
        ResyncGlobalRandom();
    }

    void TearDown() override
    {
        ClearPendingFirings();
        DestroyEventRegistry();
        CLoggedScriptTest::TearDown();
    }

    void Load(const std::string& text)
    {
        WriteGameFile("events/test.txt", text);
        LoadEvents();
    }

    // The body supplies trigger, timing and options; an empty one gives an event without options.
    static std::string Event(int id, const std::string& body)
    {
        return "country_event = { id = " + std::to_string(id) + " title = T desc = D " + body + " }\n";
    }

    static std::vector<int> Candidates(int country)
    {
        std::vector<int> ids;
        for (const auto* node = GetEventRegistry().GetCandidates(country).GetHead(); node; node = node->next)
            ids.push_back(node->value->GetEventId());
        return ids;
    }
};

TEST_F(EventPulseTest, CandidatesAreTheLandedCountriesEventsWhoseTriggerHolds)
{
    // Event 3 is left out because it is only triggered by others, and event 4 because it has no
    // option. Event 2 holds for FRA alone.
    Load(Event(1, "option = { name = A }") + Event(2, "trigger = { tag = FRA } option = { name = A }") +
         Event(3, "is_triggered_only = yes option = { name = A }") + Event(4, ""));
    RebuildEventCandidates();
    EXPECT_EQ(GetGlobalRandomCount(), 1);
    EXPECT_EQ(Candidates(kGer), (std::vector<int>{1}));
    EXPECT_EQ(Candidates(kFra), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Candidates(kIta).empty());
}

TEST_F(EventPulseTest, ThePulseDrawsOnceAndOncePerHoldingCandidate)
{
    // A mean time of 1000 years makes a firing on this one day very unlikely, so the draws can be
    // counted alone.
    Load(Event(1, "mean_time_to_happen = { years = 1000 } option = { name = A }") +
         Event(2, "trigger = { not = { has_country_flag = quiet } } mean_time_to_happen = { years = 1000 } "
                  "option = { name = A }"));
    RebuildEventCandidates();
    // Set after the rebuild: event 2 remains a candidate of FRA, but its trigger fails at the
    // pulse and costs no draw.
    Country(kFra).GetFlags().SetFlag("quiet");
    const int before = GetGlobalRandomCount();
    DailyEventPulse();
    // GER: two candidates; FRA: one of two holds; ITA owns no land.
    EXPECT_EQ(GetGlobalRandomCount() - before, 1 + 2 + 1);
    EXPECT_FALSE(IsFiringPending(1, 0, Tag(kGer)));
}

TEST_F(EventPulseTest, ACertainEventFiresRunsItsImmediateEffectsAndAwaitsItsChoice)
{
    // Zero days make the firing certain, and the immediate block sets the flag that then blocks
    // the trigger.
    Load(Event(1, "trigger = { tag = GER not = { has_country_flag = done } } "
                  "mean_time_to_happen = { days = 0 } immediate = { set_country_flag = done } option = { name = A }"));
    RebuildEventCandidates();
    DailyEventPulse();
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("done"));
    DailyEventPulse();
    // One draw for the rebuild, two for the first pulse and its candidate, and one for the second
    // pulse, where the trigger no longer holds.
    EXPECT_EQ(GetGlobalRandomCount(), 1 + 2 + 1);
}

TEST_F(EventPulseTest, TheAIShareOfAnOptionIsItsWeightInWholePercent)
{
    Load(Event(1, "option = { name = A } option = { name = B } option = { name = C ai_chance = { factor = 2 } }") +
         Event(2, "option = { } option = { } option = { } option = { } option = { } option = { }") +
         Event(3, "option = { ai_chance = { factor = 0 } } option = { ai_chance = { factor = 0 } }"));
    CEventScope scope = CountryScope(kGer);
    struct Case
    {
        int event;
        int draw;
        int option;
    };
    // Event 1 has weights 1, 1 and 2, so its shares are 25, 25 and 50 percent and the options end
    // at draws 25, 50 and 100. Event 2 has six equal options of 16 percent, cut from 16.67, which
    // end at 96; draws 97 to 99 fall back to option 0. In event 3 all weights are zero, which also
    // gives option 0.
    const Case cases[] = {{1, 0, 0},  {1, 25, 0}, {1, 26, 1}, {1, 50, 1}, {1, 51, 2}, {1, 99, 2},
                          {2, 16, 0}, {2, 17, 1}, {2, 96, 5}, {2, 97, 0}, {2, 99, 0}, {3, 50, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ChooseAIOption(*LookupEvent(c.event), scope, c.draw), c.option) << c.event << " " << c.draw;
}

} // namespace
