/*
 * Checks the script effects that fire events: the seeds they draw, the scope they hand on, the
 * limit on nesting and the line that describes them. Execute parses an effect and runs it in a
 * scope; the event's immediate block acts at once, and the firing stays in the pending list. Cases
 * therefore look at country flags, at the list and at the scope's draw count.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/config/variables.h"
#include "source/country/country.h"
#include "source/events/event.h"
#include "source/events/eventeffects.h"
#include "source/events/eventfiring.h"
#include "source/events/eventregistry.h"
#include "source/events/eventtext.h"
#include "source/script/eventscope.h"
#include "source/script/scripttext.h"
#include "morvanelib/text/internationalizedtext.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// Event 10 flags its country, 11 fires itself and counts how often, 12
// flags its FROM country and its own.
class EventEffectsTest : public CLoggedScriptTest
{
protected:
    void SetUp() override
    {
        CLoggedScriptTest::SetUp();
        WriteGameFile("events/e.txt",
                      "country_event = { id = 10 title = T desc = D option = { name = A }\n"
                      "  immediate = { set_country_flag = fired } }\n"
                      "country_event = { id = 11 title = T desc = D option = { name = A }\n"
                      "  immediate = { change_variable = { which = depth value = 1 } country_event = 11 } }\n"
                      "country_event = { id = 12 title = T desc = D option = { name = A }\n"
                      "  immediate = { set_country_flag = own FROM = { set_country_flag = was_from } } }\n");
        LoadEvents();
    }

    void TearDown() override
    {
        ClearPendingFirings();
        DestroyEventRegistry();
        CLoggedScriptTest::TearDown();
    }

    // Runs the effects in the scope, which keeps its draws.
    static void Execute(const std::string& text, CEventScope& scope)
    {
        CEffect block;
        ReadFromText(block, text);
        block.Execute(scope, 0);
    }
};

TEST_F(EventEffectsTest, EveryEventEffectDrawsOneSeedWhetherItFiresOrNot)
{
    CEventScope scope = CountryScope(kGer, 5);
    // Event 999 does not exist but still uses up a draw, so what follows it gets the same seed
    // either way.
    Execute("country_event = 999 country_event = 10", scope);
    EXPECT_EQ(scope.GetDrawCount(), 2);
    // A second scope with the same seed repeats the draws. The first is thrown away because it
    // went to event 999; the next must be the seed of event 10.
    CEventScope probe(5);
    probe.DrawInteger();
    ASSERT_EQ(GetPendingFirings().GetSize(), 1);
    EXPECT_EQ(GetPendingFirings().GetHead()->value.seed, probe.DrawInteger());
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("fired"));

    // Each effect now lacks the scope it needs: a country event without a country, then a province
    // event without a province. Both draw and neither fires, so the pending list stays at 1.
    CEventScope provinceOnly(5);
    provinceOnly.SetProvince(kWestmark);
    Execute("country_event = 10", provinceOnly);
    CEventScope countryOnly = CountryScope(kFra, 5);
    Execute("province_event = 10", countryOnly);
    EXPECT_EQ(provinceOnly.GetDrawCount() + countryOnly.GetDrawCount(), 2);
    EXPECT_EQ(GetPendingFirings().GetSize(), 1);
    EXPECT_FALSE(Country(kFra).GetFlags().HasFlag("fired"));
}

TEST_F(EventEffectsTest, AProvinceEventHasOnlyTheProvinceAndTheFiringCountryAsFrom)
{
    CEventScope scope = CountryScope(kGer, 3);
    scope.SetProvince(kRiverbend);
    Execute("province_event = 12", scope);
    // FROM is GER, which fired the event. The event's own scope has no country, so own is not set
    // for FRA, yet the firing waits under FRA's index.
    EXPECT_TRUE(Country(kGer).GetFlags().HasFlag("was_from"));
    EXPECT_FALSE(Country(kFra).GetFlags().HasFlag("own"));
    ASSERT_EQ(GetPendingFirings().GetSize(), 1);
    EXPECT_EQ(GetPendingFirings().GetHead()->value.countryIndex, kFra);
}

TEST_F(EventEffectsTest, AnEventFiringItselfStopsAtTheBoundLoggedOnce)
{
    CEventScope scope = CountryScope(kGer, 9);
    Execute("country_event = 11", scope);
    CVariables& variables = Country(kGer).GetVariables();
    // Each nested firing adds 1 to depth, so the variable shows how many ran before the limit.
    EXPECT_EQ(variables.GetVariable("depth"), CFixedPoint(CEventEffect::kMaxNestedFirings));
    EXPECT_EQ(Errors().size(), 1U);
    Execute("country_event = 11", scope);
    // The limit holds per chain: a second start gets the full depth again and logs its own error.
    EXPECT_EQ(variables.GetVariable("depth"), CFixedPoint(2 * CEventEffect::kMaxNestedFirings));
    EXPECT_EQ(Errors().size(), 2U);
}

TEST_F(EventEffectsTest, TheLineNamesTheEventsTitleWhenTheEventExists)
{
    CEventScope scope = CountryScope(kGer);
    CInternationalizedText line = GetScriptTemplate("SPAWN_EVENT");
    // Rendered before WHICH is filled in, since that is how the line looks for an event that does
    // not exist.
    const std::string missing = RenderScriptText(line).GetCharPtr();
    line.AddString("WHICH", FormatEventText(scope, "T", kNullCountryTag));
    CEffect block;
    ReadFromText(block, "country_event = 999");
    EXPECT_EQ(std::string(DescribeEffects(block, scope).GetCharPtr()), missing);
    CEffect known;
    ReadFromText(known, "province_event = 10");
    EXPECT_EQ(std::string(DescribeEffects(known, scope).GetCharPtr()), std::string(RenderScriptText(line).GetCharPtr()));
}

} // namespace
