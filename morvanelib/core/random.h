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

    void Seed(int seed);
    void SeedFromTime();

    // Always 0 to 2147483647.
    int GetInteger();
    // 0 to 1 inclusive: the largest draws round to exactly 1.0.
    float GetNumber();
    // 0.000 to 0.999.
    CFixedPoint GetFixedPoint();

    // Reaches the state of `count` draws without tempering them.
    void StepForward(uint32_t count);

private:
    void Twist();

    std::array<int32_t, STATE_SIZE> m_state{};
    int m_index = 0;
};

// A generator that remembers its seed and how many numbers it gave, so that a
// saved game can bring it back to the same place.
class CCountedRandom
{
public:
    // The most draws a game counts: the shared generator's counter is a
    // signed int. Replaying more would take minutes.
    static constexpr uint32_t kMaxCount = 0x7FFFFFFFu;

    void Seed(int seed);
    // The generator as it stands after `count` draws from `seed`. A count
    // above kMaxCount is corrupt data: it is logged and refused (false),
    // leaving the generator as it was.
    bool Restore(int seed, uint32_t count);
    int GetInteger();

    int GetSeed() const { return m_seed; }
    uint32_t GetCount() const { return m_count; }

private:
    CSimpleRandom m_random;
    int m_seed = 0;
    uint32_t m_count = 0;
};

// Draws of the simulation's shared generator; each counts once. The site
// only identifies the caller in the draw log.
int GetRandomInteger(int site);
float GetRandomNumber(int site);
CFixedPoint GetRandomFixedPoint(int site);

// Re-seeds the shared generator with the stored seed and steps it forward by
// the stored count, so that a peer or a loaded game reaches the same state.
void ResyncGlobalRandom();
void SetGlobalRandomSeed(int seed);
void SetGlobalRandomCount(int count);
int GetGlobalRandomSeed();
int GetGlobalRandomCount();
bool IsDebugLogEnabled();

void SetUnitCreationFlag(bool flag);
bool GetUnitCreationFlag();
