#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/core/random.h"
#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/discfile.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/game/gamestate.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/testworld.h"

namespace
{

// A world of the size of a full game of the period.
constexpr int kProvinceCount = 10000;
constexpr int kCountryCount = 150;

std::vector<std::string> CountryLetters()
{
    std::vector<std::string> letters;
    for (int index = 0; index < kCountryCount; ++index)
        letters.push_back({static_cast<char>('A' + index / 26 % 26), static_cast<char>('A' + index % 26), 'X'});
    return letters;
}

std::vector<const char*> Pointers(const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return pointers;
}

// Provinces spread over the countries, each with values in its fields.
class CLargeGame
{
public:
    CLargeGame() : m_letters(CountryLetters()), m_world(kProvinceCount, Pointers(m_letters))
    {
        InitKeywordTree();
        m_world.Install(GetCurrentGameState());
        for (int index = 1; index <= kCountryCount; ++index)
            m_world.GetCountry(index).SetCapital(index * 7);
        for (int id = 1; id <= kProvinceCount; ++id)
            FillProvince(id);
    }
    ~CLargeGame() { CCurrentGameState::DestroyInstance(); }

    CString GetPath() const { return (m_directory / "large.brel").c_str(); }

private:
    void FillProvince(int id)
    {
        CProvince& province = m_world.GetProvince(id);
        const CCountry& owner = m_world.GetCountry(1 + id % kCountryCount);
        province.SetOwner(owner.GetCountryTag(), CKovDate(1936, 1, 1), false, true);
        province.SetVictoryPoints(id % 5);
        province.SetManpower(CFixedPoint(id % 17) / CFixedPoint(3), false);
        province.SetLeadership(CFixedPoint(id % 11) / CFixedPoint(7), false);
        province.SetNationalism(CFixedPoint(id % 13));
    }

    std::vector<std::string> m_letters;
    CTestWorld m_world;
    CTempDirectory m_directory;
};

void ReportSizeAndMemory(benchmark::State& state, const CString& path)
{
    CByteBuffer content;
    CDiscFile(path, 1, false).ReadIntoBuffer(content);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(content.GetSize()));
    state.counters["save_MB"] = content.GetSize() / 1e6;
    // The whole process's peak so far, in megabytes.
    state.counters["peak_rss_MB"] = usage.ru_maxrss / 1024.0;
}

void BM_SaveLargeGame(benchmark::State& state)
{
    CLargeGame game;
    for (auto _ : state)
        WriteSaveGame(GetCurrentGameState(), game.GetPath());
    ReportSizeAndMemory(state, game.GetPath());
}
BENCHMARK(BM_SaveLargeGame)->Unit(benchmark::kMillisecond);

void BM_LoadLargeGame(benchmark::State& state)
{
    CLargeGame game;
    WriteSaveGame(GetCurrentGameState(), game.GetPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCurrentGameState().LoadSaveFile(game.GetPath()));
    ReportSizeAndMemory(state, game.GetPath());
}
BENCHMARK(BM_LoadLargeGame)->Unit(benchmark::kMillisecond);

// The shared generator as it stands after the draws of a long game, which
// the save keeps whole: the load puts it back without replaying, so its
// time stays that of BM_LoadLargeGame at any count (a replay runs about
// 1.5 billion draws a second: 2^40 draws would take 12 minutes). Goal: a
// load of the 10,000-province world under 100 ms whatever the count.
void BM_LoadLargeGameOfManyDraws(benchmark::State& state)
{
    CLargeGame game;
    const int64_t count = state.range(0);
    CSimpleRandom generator;
    generator.Seed(1936);
    generator.StepForward(static_cast<uint64_t>(count % CSimpleRandom::STATE_SIZE));
    SetGlobalRandomSeed(1936);
    SetGlobalRandomCount(count);
    RestoreGlobalRandom(generator);
    WriteSaveGame(GetCurrentGameState(), game.GetPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCurrentGameState().LoadSaveFile(game.GetPath()));
    state.counters["draws"] = static_cast<double>(count);
    ReportSizeAndMemory(state, game.GetPath());
}
BENCHMARK(BM_LoadLargeGameOfManyDraws)
    ->Arg(int64_t{1} << 28)
    ->Arg((int64_t{1} << 32) + 5)
    ->Arg(int64_t{1} << 40)
    ->Unit(benchmark::kMillisecond);

} // namespace
