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

// A word of the twist: the shifted word, the joined pair's sign-extending
// half, and the constant when the pair is odd and its sign bit clear.
int32_t Twisted(int32_t word, int32_t next, int32_t shifted)
{
    const uint32_t pair = (static_cast<uint32_t>(word) & 0x80000000u) | (static_cast<uint32_t>(next) & 0x7FFFFFFFu);
    const uint32_t oddAndPositive = pair & 1u & ~(pair >> 31);
    return Word(static_cast<uint32_t>(shifted) ^ static_cast<uint32_t>(Word(pair) >> 1) ^
                (TWIST_CONSTANT & (0u - oddAndPositive)));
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
uint64_t g_globalCount = 0;
// Where the shared generator stands, which the stored seed and count need
// not be: they may have been set for a resync that has not run yet.
bool g_globalPlaced = false;
int g_placedSeed = 0;
uint64_t g_placedDraws = 0;

bool g_unitCreationFlag = false;

void DrawGlobal()
{
    ++g_globalCount;
    ++g_placedDraws;
}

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

// The twist in three runs, by where the next and the shifted word lie, with
// the odd test as a mask: without a modulo or a branch the runs vectorise,
// and a load that replays a long game's draws takes a fraction of the time.
void CSimpleRandom::Twist()
{
    constexpr int kWrap = STATE_SIZE - SHIFT_DISTANCE;
    for (int i = 0; i < kWrap; ++i)
        m_state[i] = Twisted(m_state[i], m_state[i + 1], m_state[i + SHIFT_DISTANCE]);
    for (int i = kWrap; i < STATE_SIZE - 1; ++i)
        m_state[i] = Twisted(m_state[i], m_state[i + 1], m_state[i - kWrap]);
    m_state[STATE_SIZE - 1] = Twisted(m_state[STATE_SIZE - 1], m_state[0], m_state[SHIFT_DISTANCE - 1]);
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

void CSimpleRandom::StepForward(uint64_t count)
{
    // A step twists whenever it finds index 0, so the twists fall at fixed
    // steps and can be run in one go, without the index loop.
    const uint64_t firstTwist = static_cast<uint64_t>((STATE_SIZE - m_index) % STATE_SIZE);
    if (count > firstTwist) {
        const uint64_t twists = 1 + (count - 1 - firstTwist) / STATE_SIZE;
        for (uint64_t i = 0; i < twists; ++i)
            Twist();
    }
    m_index = static_cast<int>((static_cast<uint64_t>(m_index) + count % STATE_SIZE) % STATE_SIZE);
}

bool CSimpleRandom::SetState(const CWords& words, int index)
{
    if (index < 0 || index >= STATE_SIZE)
        return false;
    m_state = words;
    m_index = index;
    return true;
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

void CCountedRandom::Place(int seed, int64_t count, const CSimpleRandom& generator)
{
    m_random = generator;
    m_seed = seed;
    m_count = count;
}

int CCountedRandom::GetInteger()
{
    ++m_count;
    return m_random.GetInteger();
}

int GetRandomInteger(int site)
{
    DrawGlobal();
    const int result = g_globalRandom.GetInteger();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM) << ":" << site << "\n";
    return result;
}

float GetRandomNumber(int site)
{
    DrawGlobal();
    const float result = g_globalRandom.GetNumber();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM)
            << "Random called from " << site << " " << result << "\n";
    return result;
}

CFixedPoint GetRandomFixedPoint(int site)
{
    DrawGlobal();
    const CFixedPoint result = g_globalRandom.GetFixedPoint();
    if (IsDebugLogEnabled())
        CLogStream(__FILE__, __LINE__, LOG_RANDOM)
            << "Random called from " << site << " " << result.Get() << "\n";
    return result;
}

void ResyncGlobalRandom()
{
    const bool onTheWay = g_globalPlaced && g_placedSeed == g_globalSeed && g_placedDraws <= g_globalCount;
    if (!onTheWay) {
        g_globalRandom.Seed(g_globalSeed);
        g_placedSeed = g_globalSeed;
        g_placedDraws = 0;
        g_globalPlaced = true;
    }
    g_globalRandom.StepForward(g_globalCount - g_placedDraws);
    g_placedDraws = g_globalCount;
}

void SetGlobalRandomSeed(int seed)
{
    g_globalSeed = seed;
    g_globalCount = 0;
}

void SetGlobalRandomCount(int64_t count)
{
    g_globalCount = static_cast<uint64_t>(count);
}

int GetGlobalRandomSeed()
{
    return g_globalSeed;
}

int64_t GetGlobalRandomCount()
{
    return static_cast<int64_t>(g_globalCount);
}

const CSimpleRandom* GetGlobalRandomAtCount()
{
    const bool atCount = g_globalPlaced && g_placedSeed == g_globalSeed && g_placedDraws == g_globalCount;
    return atCount ? &g_globalRandom : nullptr;
}

void RestoreGlobalRandom(const CSimpleRandom& generator)
{
    g_globalRandom = generator;
    g_placedSeed = g_globalSeed;
    g_placedDraws = g_globalCount;
    g_globalPlaced = true;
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
