/*
 * Checks that a random generator's state survives being encoded and decoded, and that damaged
 * bytes are refused. States are compared by what the generators draw next, so two generators are
 * equal when their sequences go on alike.
 */
#include "source/game/savedrandom.h"

#include <gtest/gtest.h>

#include <functional>

#include "morvanelib/io/bytebuffer.h"

namespace
{

// The same seed and number of draws give the same state, which lets a test rebuild a generator for
// comparison.
CSimpleRandom GeneratorAfter(int seed, uint64_t draws)
{
    CSimpleRandom generator;
    generator.Seed(seed);
    generator.StepForward(draws);
    return generator;
}

TEST(SavedRandom, TheStateReadBackDrawsOnAsTheWrittenOne)
{
    for (const uint64_t draws : {0u, 1u, 623u, 624u, 5000u}) {
        CSimpleRandom written = GeneratorAfter(-9, draws);
        // Begins with another seed and position, so agreement can only come from the decoded
        // state.
        CSimpleRandom read = GeneratorAfter(3, 17);
        ASSERT_TRUE(DecodeRandomState(EncodeRandomState(written), read)) << draws;
        EXPECT_EQ(read.GetIndex(), written.GetIndex());
        for (int draw = 0; draw < 1000; ++draw)
            ASSERT_EQ(read.GetInteger(), written.GetInteger()) << draws << " " << draw;
    }
}

TEST(SavedRandom, DamagedBytesAreRefusedAndChangeNothing)
{
    const CByteBuffer sound = EncodeRandomState(GeneratorAfter(4, 700));
    struct Case
    {
        const char* name;
        std::function<CByteBuffer()> bytes;
    };
    const Case cases[] = {
        {"empty", [] { return CByteBuffer(); }},
        {"cut short", [&] { return sound.CopyRange(0, sound.GetSize() - 4); }},
        {"one byte more",
         [&] {
             CByteBuffer longer = sound;
             longer.AppendByte(0);
             return longer;
         }},
        {"a word changed",
         [&] {
             // A single flipped bit at unchanged length must be enough for a refusal.
             CByteBuffer changed = sound;
             changed.GetData()[100] ^= 1;
             return changed;
         }},
        {"the index changed",
         [&] {
             CByteBuffer changed = sound;
             changed.GetData()[0] ^= 2;
             return changed;
         }},
    };
    for (const Case& c : cases) {
        CSimpleRandom generator = GeneratorAfter(8, 9);
        EXPECT_FALSE(DecodeRandomState(c.bytes(), generator)) << c.name;
        // The next draw equals that of a newly built generator, so the refused bytes have not
        // moved or replaced the state.
        EXPECT_EQ(generator.GetInteger(), GeneratorAfter(8, 9).GetInteger()) << c.name;
    }
}

} // namespace
