/*
 * Tests the effects that leave to chance what they run. A scope made from a given seed repeats the
 * same draws, so DrawAfter can work out on a fresh scope what the effect under test will draw.
 * Counting leaves placed in the blocks show what ran, and the scope's draw count shows how many
 * numbers were used up.
 */
#include <gtest/gtest.h>

#include <string>

#include "source/script/randomeffects.h"
#include "tests/source/common/testtexts.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/script/scriptworld.h"

namespace
{

// A leaf that counts its runs.
class CCountingEffect final : public CEffect
{
public:
    // Leaves the scope alone, so a run of the counter does not shift the draws that the tests
    // predict.
    void Execute(CEventScope&, int) override { ++runs; }

    int runs = 0;
};

class RandomEffectsTest : public CLoggedScriptTest
{
protected:
    // Reads the block and gives every entry (or the block itself) a counter.
    template <class TEffect>
    static void Read(TEffect& effect, const std::string& text)
    {
        ReadFromText(effect, text);
    }

    static CCountingEffect& AddCounter(CEffect& block)
    {
        auto* counter = new CCountingEffect();
        block.AddTail(counter);
        return *counter;
    }

    // The next draw of a scope of that seed that has drawn draws times.
    static int DrawAfter(int seed, int draws)
    {
        // Skips the given number of draws and returns the next, so 0 gives the seed's first draw.
        CEventScope scope(seed);
        for (int step = 0; step < draws; ++step)
            scope.DrawInteger();
        return scope.DrawInteger();
    }
};

TEST_F(RandomEffectsTest, RandomRunsForDrawsBelowItsChanceAndAlwaysDraws)
{
    for (int chance : {0, 30, 100}) {
        CRandomEffect effect;
        Read(effect, "chance = " + std::to_string(chance));
        CCountingEffect& counter = AddCounter(effect);
        CEventScope scope(5);
        int expected = 0;
        for (int run = 0; run < 20; ++run) {
            // A chance of 30 runs for remainders 0 to 29, 0 for none and 100 for all of them.
            expected += DrawAfter(5, run) % 100 < chance ? 1 : 0;
            effect.Execute(scope, 0);
        }
        EXPECT_EQ(counter.runs, expected) << chance;
        // A draw is made even when the chance is 0 or 100, so later draws do not depend on the
        // chance.
        EXPECT_EQ(scope.GetDrawCount(), 20) << chance;
    }
}

TEST_F(RandomEffectsTest, RandomListPicksEntriesByTheirWeights)
{
    CRandomListEffect effect;
    Read(effect, "1 = { } 0 = { } 3 = { }");
    CCountingEffect& first = AddCounter(*effect.GetHeadData());
    CCountingEffect& never = AddCounter(*effect.GetHead()->next->value);
    CCountingEffect& last = AddCounter(*effect.GetTailData());
    CEventScope scope(9);
    int expectedFirst = 0;
    for (int run = 0; run < 40; ++run) {
        // The weights 1, 0 and 3 add up to 4: remainder 0 picks the first entry and 1 to 3 the
        // last. The entry of weight 0 is never picked.
        expectedFirst += DrawAfter(9, run) % 4 == 0 ? 1 : 0;
        effect.Execute(scope, 0);
    }
    EXPECT_EQ(first.runs, expectedFirst);
    EXPECT_EQ(never.runs, 0);
    EXPECT_EQ(last.runs, 40 - expectedFirst);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RandomEffectsTest, RandomListWithoutWeightDrawsNothing)
{
    CRandomListEffect effect;
    // Neither 0 nor -2 adds any weight, so there is nothing to choose from: no draw, no run and
    // one error line.
    Read(effect, "0 = { } -2 = { }");
    CCountingEffect& counter = AddCounter(*effect.GetHeadData());
    CEventScope scope(3);
    effect.Execute(scope, 0);
    EXPECT_EQ(counter.runs, 0);
    EXPECT_EQ(scope.GetDrawCount(), 0);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(RandomEffectsTest, RandomListSkipsKeysThatAreNoWeight)
{
    CRandomListEffect effect;
    Read(effect, "random_list = {\nchance = { 5 = { } }\n1 = { }\n}\n2 = { }");
    // Just the 2 remains. A key that is no number is passed over with its whole block, including
    // the valid 1 inside it.
    EXPECT_EQ(effect.GetSize(), 1);
    EXPECT_EQ(Errors().size(), 1u);
    CRandomListEffect outer;
    Read(outer, "junk = { 5 = { } }\n2 = { }\n");
    EXPECT_EQ(outer.GetSize(), 1);
}

TEST_F(RandomEffectsTest, DescriptionsGiveChancesAndDrawAsRunsDo)
{
    CreateEnglishTexts("RANDOM_LIST_EFFECT;list $SIZE$:;x\nRANDOM_EFFECT;$CHANCE$%;x\nNO_EFFECT;none;x\n");
    CRandomListEffect list;
    Read(list, "1 = { } 3 = { }");
    CEventScope scope(4);
    // Weights 1 and 3 of 4 give 25% and 75%, and an entry without effects shows the NO_EFFECT
    // text.
    EXPECT_EQ(list.GetListDescription(scope, 0, CString(), 0).GetCharPtr(),
              std::string("list 2:25%none\n75%none\n"));
    // Describing uses up one draw, as a run does, so both leave the scope at the same point in its
    // sequence.
    EXPECT_EQ(scope.GetDrawCount(), 1);

    CRandomEffect random;
    Read(random, "chance = 30");
    // A depth of 1 indents the line by three spaces.
    EXPECT_EQ(random.GetListDescription(scope, 1, CString(), 0).GetCharPtr(), std::string("   30%\n"));
    EXPECT_EQ(scope.GetDrawCount(), 2);
}

} // namespace
