/*
 * Checks a seeded integer generator, the variant that counts its draws, and the shared global
 * generator that can be brought back to any seed and count. Most tests run two generators side by
 * side, or one against recorded draws, and compare the next draw, because equal next draws are the
 * visible sign of equal states. The global tests share one generator across the process, so each
 * begins by setting the seed, which also clears the count. Where a count is wanted it is set after
 * the seed, and ResyncGlobalRandom then moves the generator to that place.
 */
#include "morvanelib/core/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "morvanelib/log/logchanneltable.h"
#include "tests/morvanelib/log/logrecorder.h"

namespace {

// Starts from a fresh generator on each call, so the result depends on the seed and count alone.
// The last element is the draw number count, which the global tests use as their expected value.
std::vector<int> Draws(int seed, int count)
{
    CSimpleRandom random;
    random.Seed(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(random.GetInteger());
    return draws;
}

// Draws from the shared generator in every kind, so that each kind counts.
void DrawGlobally(int count)
{
    // The kinds take turns by i % 3, so a count of 3 uses each once. For the totals to agree with
    // a private generator, each kind must take exactly one draw whatever its argument is.
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0:
            GetRandomInteger(i);
            break;
        case 1:
            GetRandomNumber(i);
            break;
        default:
            GetRandomFixedPoint(i);
        }
    }
}

} // namespace

TEST(SimpleRandom, KnownSequences)
{
    struct Case
    {
        int seed;
        std::vector<int> expected;
    };
    // The length of each expected list sets how many draws are made, so a row may hold a single
    // value, as the one for seed 5489 does.
    const Case cases[] = {
        {1, {462010977, 662441838, 297443654}},
        {5489, {31526908}},
        {0, {503881347, 1420691967, 1095544862}},
        // A negative seed shows the sign-extending shift of the seeding.
        {-7, {861424300, 797958512, 1950949599}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draws(c.seed, static_cast<int>(c.expected.size())), c.expected) << c.seed;
}

TEST(SimpleRandom, SeedZeroGivesTheSameSequenceAfterOtherSeeds)
{
    CSimpleRandom random;
    random.Seed(0);
    const int first = random.GetInteger();
    // Seeding with another value and drawing moves the state away, so the second Seed(0) has to
    // rebuild it. If zero were taken to mean "leave as is", the next draw would come from the
    // sequence of 77.
    random.Seed(77);
    random.GetInteger();
    random.Seed(0);
    EXPECT_EQ(random.GetInteger(), first);
    EXPECT_EQ(first, 503881347);
}

TEST(SimpleRandom, FixedPointIsTheDrawModuloAThousand)
{
    CSimpleRandom random;
    random.Seed(1);
    // The raw value is the draw modulo 1000: the first draw of seed 1 is 462010977, which leaves
    // 977. Each call takes one draw, so the next two give 838 and 654.
    EXPECT_EQ(random.GetFixedPoint().GetRaw(), 977);
    EXPECT_EQ(random.GetFixedPoint().GetRaw(), 838);
    EXPECT_EQ(random.GetFixedPoint().GetRaw(), 654);
}

TEST(SimpleRandom, DrawsStayInRangeOverManyTwists)
{
    CSimpleRandom random;
    random.Seed(-123456789);
    // Each pass takes three draws, 15000 in all, so the state is renewed many times over.
    for (int i = 0; i < 5000; ++i) {
        EXPECT_GE(random.GetInteger(), 0);
        const float number = random.GetNumber();
        EXPECT_GE(number, 0.0f);
        // The upper bound is inclusive, since rounding to single precision can lift the largest
        // draws to exactly 1.
        EXPECT_LE(number, 1.0f);
        const int raw = random.GetFixedPoint().GetRaw();
        EXPECT_GE(raw, 0);
        EXPECT_LE(raw, 999);
    }
}

TEST(SimpleRandom, LargestDrawsGiveExactlyOne)
{
    // The 1313th draw of seed 21010 is 2147483601.
    CSimpleRandom random;
    random.Seed(21010);
    for (int i = 0; i < 1312; ++i)
        random.GetInteger();
    // 2147483601 / 2147483648 is about 2.2e-8 below 1. Floats just below 1 lie about 6e-8 apart,
    // so 1 is the nearest. Code that scales this number to an index must therefore expect 1.0
    // itself.
    EXPECT_EQ(random.GetNumber(), 1.0f);
}

TEST(SimpleRandom, NumberIsTheDrawScaledToSinglePrecision)
{
    CSimpleRandom random;
    random.Seed(1);
    EXPECT_EQ(random.GetNumber(), static_cast<float>(462010977 / 2147483648.0));
}

TEST(SimpleRandom, SteppingForwardEqualsDrawing)
{
    // With the 100 draws made first, 523 and 524 steps end at 623 and 624 draws, just before and
    // at the end of a block, and 1500 steps run through more than one block.
    for (const uint32_t steps : {1u, 523u, 524u, 624u, 1500u}) {
        CSimpleRandom drawn;
        CSimpleRandom stepped;
        drawn.Seed(9);
        stepped.Seed(9);
        for (int i = 0; i < 100; ++i) {
            drawn.GetInteger();
            stepped.GetInteger();
        }
        for (uint32_t i = 0; i < steps; ++i)
            drawn.GetInteger();
        stepped.StepForward(steps);
        EXPECT_EQ(stepped.GetInteger(), drawn.GetInteger()) << steps;
    }
}

// Draws after many twists, as the generator gave them before its twist was
// rearranged: a fault in any run of the twist shows far ahead.
TEST(SimpleRandom, KnownDrawsFarAhead)
{
    struct Case
    {
        int seed;
        uint32_t drawnFirst;
        uint32_t steps;
        int expected;
    };
    const Case cases[] = {
        {4711, 0, 1000000u, 638119363},
        {4711, 0, 123456789u, 97880712},
        {-7, 3, 1000001u, 205798073},
    };
    for (const Case& c : cases) {
        CSimpleRandom random;
        random.Seed(c.seed);
        // Two calls must add up to one: the last row stands at 3 + 1000001 = 1000004 draws before
        // the compared one. Zero steps must leave the generator as it is.
        random.StepForward(c.drawnFirst);
        random.StepForward(c.steps);
        EXPECT_EQ(random.GetInteger(), c.expected) << c.seed << " " << c.steps;
    }
}

TEST(CountedRandom, RestoringTheSeedAndCountGoesOnWithTheSameDraws)
{
    for (const uint32_t count : {0u, 1u, 624u, 1300u}) {
        CCountedRandom drawn;
        drawn.Seed(17);
        for (uint32_t i = 0; i < count; ++i)
            drawn.GetInteger();
        // An ASSERT ends the whole test here, as the comparison below means nothing if the count
        // is already wrong.
        ASSERT_EQ(drawn.GetCount(), count);
        CCountedRandom restored;
        restored.Restore(drawn.GetSeed(), drawn.GetCount());
        EXPECT_EQ(restored.GetInteger(), drawn.GetInteger()) << count;
        EXPECT_EQ(restored.GetCount(), count + 1);
    }
}

// A corrupt count would replay for minutes; it is refused and the generator
// goes on where it stood.
TEST(CountedRandom, ACountBeyondAnyGamesIsRefusedAndChangesNothing)
{
    CCountedRandom expected;
    expected.Seed(17);
    expected.GetInteger();
    CCountedRandom restored;
    restored.Seed(17);
    restored.GetInteger();
    // The recorder is in place before the refusals, so that it catches one error line for each of
    // the two.
    CLogRecorder log;
    for (const uint32_t count : {CCountedRandom::kMaxCount + 1, 0xFFFFFFFFu}) {
        EXPECT_FALSE(restored.Restore(5, count)) << count;
        EXPECT_EQ(restored.GetSeed(), 17);
        EXPECT_EQ(restored.GetCount(), 1u);
    }
    EXPECT_EQ(log.GetLines(LOG_ERROR).size(), 2u);
    // Both generators have made one draw from seed 17, so equal second draws show that the refused
    // calls touched neither the seed, the count nor the state.
    EXPECT_EQ(restored.GetInteger(), expected.GetInteger());
    EXPECT_TRUE(restored.Restore(5, 624));
}

TEST(GlobalRandom, ResyncReachesTheStateOfTheCountedDraws)
{
    for (const int count : {0, 1, 623, 624, 625, 1300}) {
        SetGlobalRandomSeed(42);
        ResyncGlobalRandom();
        DrawGlobally(count);
        ASSERT_EQ(GetGlobalRandomCount(), count);
        // One draw more than count, so that back() is the draw that follows the counted ones. It
        // also keeps the list from being empty when count is 0.
        const int expected = Draws(42, count + 1).back();

        ResyncGlobalRandom();
        EXPECT_EQ(GetGlobalRandomCount(), count);
        EXPECT_EQ(GetRandomInteger(0), expected) << count;
    }
}

TEST(GlobalRandom, PeersWithTheSameSeedAndCountAgree)
{
    SetGlobalRandomSeed(42);
    // This has to follow SetGlobalRandomSeed, which would set the count back to 0. The resync then
    // passes over 1300 draws, and the draw below makes the count 1301.
    SetGlobalRandomCount(1300);
    ResyncGlobalRandom();
    EXPECT_EQ(GetRandomInteger(0), 1141517580);
    EXPECT_EQ(GetGlobalRandomSeed(), 42);
    EXPECT_EQ(GetGlobalRandomCount(), 1301);
}

TEST(GlobalRandom, SettingTheSeedClearsTheCountAndPrivateDrawsDoNotCount)
{
    SetGlobalRandomSeed(5);
    GetRandomInteger(0);
    SetGlobalRandomSeed(6);
    EXPECT_EQ(GetGlobalRandomCount(), 0);
    CSimpleRandom own;
    own.Seed(6);
    own.GetInteger();
    EXPECT_EQ(GetGlobalRandomCount(), 0);
}

TEST(SimpleRandom, AStateTakenOverDrawsOnAsTheGeneratorWould)
{
    CSimpleRandom original;
    original.Seed(23);
    original.StepForward(1000);
    CSimpleRandom copy;
    copy.Seed(1);
    ASSERT_TRUE(copy.SetState(original.GetWords(), original.GetIndex()));
    // 700 draws reach past the words that were copied, so the words made from them are compared
    // too.
    for (int draw = 0; draw < 700; ++draw)
        ASSERT_EQ(copy.GetInteger(), original.GetInteger()) << draw;

    // STATE_SIZE itself is refused, so the largest index that can be taken over is one less. Both
    // generators draw once per pass to stay in step.
    for (const int index : {-1, CSimpleRandom::STATE_SIZE, 100000}) {
        EXPECT_FALSE(copy.SetState(original.GetWords(), index)) << index;
        EXPECT_EQ(copy.GetInteger(), original.GetInteger()) << "the refused state changes nothing";
    }
}

// A resync steps on from where the generator stands when it is on the way
// to the stored count, and replays from the seed otherwise: either way it
// reaches the state of the counted draws.
TEST(GlobalRandom, ResyncStepsOnOrReplaysToTheSameState)
{
    struct Case
    {
        int seed;
        int drawn;
        int resyncSeed;
        int64_t resyncCount;
    };
    // In order: a count further on, the count already reached, a count already passed, another
    // seed, and a generator that has not drawn yet.
    const Case cases[] = {
        {42, 10, 42, 1300}, {42, 10, 42, 10}, {42, 700, 42, 3}, {42, 10, 43, 1300}, {42, 0, 42, 624},
    };
    for (const Case& c : cases) {
        SetGlobalRandomSeed(c.seed);
        ResyncGlobalRandom();
        DrawGlobally(c.drawn);
        SetGlobalRandomSeed(c.resyncSeed);
        SetGlobalRandomCount(c.resyncCount);
        ResyncGlobalRandom();
        CSimpleRandom expected;
        expected.Seed(c.resyncSeed);
        expected.StepForward(static_cast<uint64_t>(c.resyncCount));
        EXPECT_EQ(GetRandomInteger(0), expected.GetInteger()) << c.drawn << " then " << c.resyncCount;
    }
}

// A save keeps the generator only when it stands at the stored count; a
// load puts it back without replaying, past counts a 32-bit word holds.
TEST(GlobalRandom, AGeneratorRestoredAtALongCountDrawsOnAndCounts)
{
    SetGlobalRandomSeed(8);
    ResyncGlobalRandom();
    DrawGlobally(3);
    ASSERT_NE(GetGlobalRandomAtCount(), nullptr);
    SetGlobalRandomCount(5);
    EXPECT_EQ(GetGlobalRandomAtCount(), nullptr) << "a count set and not yet reached";

    const int64_t longCount = (int64_t{1} << 32) + 1000;
    CSimpleRandom saved;
    saved.Seed(8);
    // Stepping by the remainder plus five full rounds avoids more than four thousand million
    // steps, yet leaves a draw number that agrees with longCount modulo STATE_SIZE. The state is
    // not the one that longCount draws from seed 8 would give, which the last check relies on.
    saved.StepForward(longCount % CSimpleRandom::STATE_SIZE + 5 * CSimpleRandom::STATE_SIZE);
    SetGlobalRandomCount(longCount);
    RestoreGlobalRandom(saved);
    ASSERT_NE(GetGlobalRandomAtCount(), nullptr);
    EXPECT_EQ(GetGlobalRandomAtCount()->GetIndex(), saved.GetIndex());
    EXPECT_EQ(GetRandomInteger(0), saved.GetInteger());
    EXPECT_EQ(GetGlobalRandomCount(), longCount + 1);
    EXPECT_NE(GetGlobalRandomAtCount(), nullptr);

    // The restored generator stands at longCount + 1, so the resync has two steps to go. A replay
    // from the seed would reach another state than saved, so equal draws show that it stepped on.
    SetGlobalRandomCount(longCount + 3);
    ResyncGlobalRandom();
    saved.StepForward(2);
    EXPECT_EQ(GetRandomInteger(0), saved.GetInteger()) << "a resync steps on from the restored state";
}
