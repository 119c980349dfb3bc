/*
 * Runs add_ai_strategy and fixed_ai_strategy blocks on countries of the test world and checks
 * which of a country's two strategies they change. The first effect writes to the one from
 * GetHardStrategy, the second to the one from GetStrategy, and both tests also look at the
 * strategy that has to stay as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/ai/aistrategy.h"
#include "source/country/country.h"
#include "tests/source/script/scriptworld.h"

namespace
{

using AIStrategyEffectsTest = CLoggedScriptTest;

TEST_F(AIStrategyEffectsTest, AddAIStrategyMergesIntoTheScriptedStrategyAndSetsAPersonalityItNames)
{
    CAIStrategy& scripted = Country(kGer).GetHardStrategy();
    // An amount set before the block runs shows that the effect adds rather than replaces: 3 here
    // plus 2 from the block gives 5.
    scripted.AddAntagonize(Tag(kFra), 3);
    const std::string block = "add_ai_strategy = { personality = military antagonize = { id = FRA value = 2 }\n"
                              "befriend = { id = ITA value = 4 } befriend = { id = GER value = 5 }\n"
                              "conquer_prov = { id = " + std::to_string(kRiverbend) + " value = 6 } }";
    EXPECT_EQ(Run(block, CountryScope(kGer)), "");
    EXPECT_EQ(scripted.GetAntagonism(Tag(kFra)), 5);
    EXPECT_EQ(scripted.GetFriendliness(Tag(kIta)), 4);
    // A country's entry about itself is dropped, so the 5 given for kGer leaves 0.
    EXPECT_EQ(scripted.GetFriendliness(Tag(kGer)), 0);
    ASSERT_EQ(scripted.GetConquerProvinces().GetSize(), 1);
    EXPECT_EQ(scripted.GetPersonality(), CAIStrategy::kMilitarist);
    // A block naming no personality keeps the one set.
    Run("add_ai_strategy = { befriend = { id = ITA value = 1 } }", CountryScope(kGer));
    EXPECT_EQ(scripted.GetPersonality(), CAIStrategy::kMilitarist);
    EXPECT_EQ(scripted.GetFriendliness(Tag(kIta)), 5);
    EXPECT_EQ(Country(kGer).GetStrategy().GetAntagonism(Tag(kFra)), 0);
    // Tag 0 gives the effect no country to act on, so the friendliness stays at 4 + 1 = 5.
    Run("add_ai_strategy = { befriend = { id = ITA value = 1 } }", CEventScope(0));
    EXPECT_EQ(scripted.GetFriendliness(Tag(kIta)), 5);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AIStrategyEffectsTest, FixedAIStrategySetsOnlyTheWorkingStrategysStaticFlag)
{
    Run("fixed_ai_strategy = yes", CountryScope(kGer));
    EXPECT_TRUE(Country(kGer).GetStrategy().IsStatic());
    EXPECT_FALSE(Country(kGer).GetHardStrategy().IsStatic());
    EXPECT_FALSE(Country(kFra).GetStrategy().IsStatic());
    Run("fixed_ai_strategy = no", CountryScope(kGer));
    EXPECT_FALSE(Country(kGer).GetStrategy().IsStatic());
}

} // namespace
