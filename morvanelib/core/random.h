#pragma once

#include <array>
#include <cstdint>

#include "morvanelib/core/fixedpoint.h"

// Mersenne-Twister variant on signed words. Its sign-extending shifts and
// signed twist test differ from MT19937 and belong to the multiplayer
// protocol and saved games: every machine must draw the same numbers.
class CSimpleRandom
{
public:
    static constexpr int STATE_SIZE = 624;
    using CWords = std::array<int32_t, STATE_SIZE>;

    void Seed(int seed);
    void SeedFromTime();

    // Always 0 to 2147483647.
    int GetInteger();
    // 0 to 1 inclusive: the largest draws round to exactly 1.0.
    float GetNumber();
    // 0.000 to 0.999.
    CFixedPoint GetFixedPoint();

    // Reaches the state of `count` draws without tempering them.
    void StepForward(uint64_t count);

    // The whole state, which a save keeps so that a load need not replay
    // the draws.
    const CWords& GetWords() const { return m_state; }
    int GetIndex() const { return m_index; }
    // False, leaving the generator as it was, for an index outside the words.
    bool SetState(const CWords& words, int index);

private:
    void Twist();

    CWords m_state{};
    int m_index = 0;
};

// A generator that remembers its seed and how many numbers it gave, so that a
// saved game can bring it back to the same place.
class CCountedRandom
{
public:
    // The most draws a load replays; more would take seconds, so a game that
    // drew them keeps the generator's state instead.
    static constexpr uint32_t kMaxCount = 0x7FFFFFFFu;

    void Seed(int seed);
    // The generator as it stands after `count` draws from `seed`. A count
    // above kMaxCount is corrupt data: it is logged and refused (false),
    // leaving the generator as it was.
    bool Restore(int seed, uint32_t count);
    // Puts a saved generator in place as the one `count` draws from `seed`,
    // which the caller has checked it belongs to; no draw is replayed.
    void Place(int seed, int64_t count, const CSimpleRandom& generator);
    int GetInteger();

    int GetSeed() const { return m_seed; }
    // Counts are 64-bit: long games pass 2^32 draws.
    int64_t GetCount() const { return m_count; }
    const CSimpleRandom& GetGenerator() const { return m_random; }

private:
    CSimpleRandom m_random;
    int m_seed = 0;
    int64_t m_count = 0;
};

// Draws of the simulation's shared generator; each counts once. The site
// only identifies the caller in the draw log.
int GetRandomInteger(int site);
float GetRandomNumber(int site);
CFixedPoint GetRandomFixedPoint(int site);

// Brings the shared generator to the stored seed and count, so that a peer
// or a loaded game reaches the same state. It steps on from where the
// generator stands when that is the same seed at no more draws, else it
// re-seeds and replays the whole count.
void ResyncGlobalRandom();
void SetGlobalRandomSeed(int seed);
// Counts are 64-bit: long games on large maps pass 2^32 draws.
void SetGlobalRandomCount(int64_t count);
int GetGlobalRandomSeed();
int64_t GetGlobalRandomCount();
// The shared generator when it stands at the stored seed and count (null
// when a count was set and not yet reached), for a save to keep.
const CSimpleRandom* GetGlobalRandomAtCount();
// Puts a saved generator in place as the one at the stored seed and count,
// which the caller has checked it belongs to; no draw is replayed.
void RestoreGlobalRandom(const CSimpleRandom& generator);
bool IsDebugLogEnabled();

void SetUnitCreationFlag(bool flag);
bool GetUnitCreationFlag();
