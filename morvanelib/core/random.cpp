#include "morvanelib/core/random.h"

#include <ctime>

#include "morvanelib/log/logchanneltable.h"
#include "morvanelib/log/logstream.h"

namespace {

constexpr int SHIFT_DISTANCE = 397;
constexpr uint32_t TWIST_CONSTANT = 0x9908B0DFu;
constexpr uint32_t SEED_MULTIPLIER = 1812433253u;

// The state is signed words: their right shifts extend the sign, as the
// generator requires, while products and left shifts wrap as unsigned.
int32_t Word(uint32_t value)
{
    return static_cast<int32_t>(value);
}

void FillFromSeed(std::array<int32_t, CSimpleRandom::STATE_SIZE>& state, int seed)
{
    state[0] = seed;
    for (int i = 1; i < CSimpleRandom::STATE_SIZE; ++i) {
        const int32_t previous = state[i - 1];
        state[i] = Word(SEED_MULTIPLIER * static_cast<uint32_t>(previous ^ (previous >> 30)) +
                        static_cast<uint32_t>(i));
    }
}

const std::array<int32_t, CSimpleRandom::STATE_SIZE>& StateOfSeedZero()
{
    static const std::array<int32_t, CSimpleRandom::STATE_SIZE> state = [] {
        std::array<int32_t, CSimpleRandom::STATE_SIZE> filled{};
        FillFromSeed(filled, 0);
        return filled;
    }();
    return state;
}

CSimpleRandom g_globalRandom;
int g_globalSeed = 0;
uint32_t g_globalCount = 0;
bool g_unitCreationFlag = false;

} // namespace

void CSimpleRandom::Seed(int seed)
{
    if (seed == 0)
        m_state = StateOfSeedZero();
    else
        FillFromSeed(m_state, seed);
    m_index = 0;
}

void CSimpleRandom::SeedFromTime()
{
    Seed(Word(static_cast<uint32_t>(std::time(nullptr))));
}

void CSimpleRandom::Twist()
{
    for (int i = 0; i < STATE_SIZE; ++i) {
        const int32_t y = Word((static_cast<uint32_t>(m_state[i]) & 0x80000000u) |
                               (static_cast<uint32_t>(m_state[(i + 1) % STATE_SIZE]) & 0x7FFFFFFFu));
        m_state[i] = m_state[(i + SHIFT_DISTANCE) % STATE_SIZE] ^ (y >> 1);
        if ((y & 1) != 0 && y >= 0)
            m_state[i] ^= Word(TWIST_CONSTANT);
    }
}

int CSimpleRandom::GetInteger()
{
    if (m_index == 0)
        Twist();
    int32_t y = m_state[m_index];
    m_index = (m_index + 1) % STATE_SIZE;
    y ^= y >> 11;
    y ^= Word((static_cast<uint32_t>(y) << 7) & 0x9D2C5680u);
    y ^= Word((static_cast<uint32_t>(y) << 15) & 0xEFC60000u);
    return y ^ (y >> 18);
}

float CSimpleRandom::GetNumber()
{
    constexpr double TWO_TO_MINUS_31 = 1.0 / 2147483648.0;
    return static_cast<float>(static_cast<double>(GetInteger() & 0x7FFFFFFF) * TWO_TO_MINUS_31);
}

CFixedPoint CSimpleRandom::GetFixedPoint()
{
    CFixedPoint value;
    value.SetRaw(GetInteger() % 1000);
    return value;
}

void CSimpleRandom::StepForward(uint32_t count)
{
    // A step twists whenever it finds index 0, so the twists fall at fixed
    // steps and can be run in one go, without the index loop.
    const uint32_t firstTwist = static_cast<uint32_t>((STATE_SIZE - m_index) % STATE_SIZE);
    if (count > firstTwist) {
        const uint32_t twists = 1 + (count - 1 - firstTwist) / STATE_SIZE;
        for (uint32_t i = 0; i < twists; ++i)
            Twist();
    }
    m_index = static_cast<int>((static_cast<uint64_t>(m_index) + count) % STATE_SIZE);
}

void CCountedRandom::Seed(int seed)
{
    Restore(seed, 0);
}

bool CCountedRandom::Restore(int seed, uint32_t count)
{
    if (count > kMaxCount) {
        CLogStream(__FILE__, __LINE__, LOG_ERROR) << "Refused a random draw count of " << count << "\n";
        return false;
    }
    m_random.Seed(seed);
    m_random.StepForward(count);
    m_seed = seed;
    m_count = count;
    return true;
}

int CCountedRandom::GetInteger()
{
    ++m_count;
    return m_random.GetInteger();
}

int GetRandomInteger(int site)
{
    ++g_globalCount;
    const int result = g_globalRandom.GetInteger();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM) << ":" << site << "\n";
    return result;
}

float GetRandomNumber(int site)
{
    ++g_globalCount;
    const float result = g_globalRandom.GetNumber();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM)
            << "Random called from " << site << " " << result << "\n";
    return result;
}

CFixedPoint GetRandomFixedPoint(int site)
{
    ++g_globalCount;
    const CFixedPoint result = g_globalRandom.GetFixedPoint();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM)
            << "Random called from " << site << " " << result.Get() << "\n";
    return result;
}

void ResyncGlobalRandom()
{
    g_globalRandom.Seed(g_globalSeed);
    g_globalRandom.StepForward(g_globalCount);
}

void SetGlobalRandomSeed(int seed)
{
    g_globalSeed = seed;
    g_globalCount = 0;
}

void SetGlobalRandomCount(int count)
{
    g_globalCount = static_cast<uint32_t>(count);
}

int GetGlobalRandomSeed()
{
    return g_globalSeed;
}

int GetGlobalRandomCount()
{
    return static_cast<int>(g_globalCount);
}

bool IsDebugLogEnabled()
{
    return false;
}

void SetUnitCreationFlag(bool flag)
{
    g_unitCreationFlag = flag;
}

bool GetUnitCreationFlag()
{
    return g_unitCreationFlag;
}
