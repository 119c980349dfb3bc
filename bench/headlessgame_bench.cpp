#include <benchmark/benchmark.h>

#include <memory>

#include "bench/generatedgamefolder.h"
#include "bench/loadedsampleworld.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "source/game/savegamefile.h"

namespace
{

constexpr int kYearDays = 365;
// The generated world of the size of a full game of the period.
constexpr int kGeneratedProvinces = 10000;
constexpr int kGeneratedCountries = 150;

// A new game on the loaded world set up as the game driver sets one up.
std::unique_ptr<CHeadlessGame> StartGame()
{
    auto game = std::make_unique<CHeadlessGame>();
    game->StartNewGame();
    game->SetUp(1936);
    return game;
}

CKovDate AYearOn(const CHeadlessGame& game)
{
    CKovDate end = game.GetState().GetDate();
    end.AddDays(kYearDays);
    return end;
}

// Game years of the loaded world run by the AI, as the game driver runs
// them; the game's start is not timed.
void PlayYears(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CHeadlessGame> game = StartGame();
        const CKovDate end = AYearOn(*game);
        state.ResumeTiming();
        benchmark::DoNotOptimize(game->RunUntil(end));
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_days_per_s"] =
        benchmark::Counter(static_cast<double>(kYearDays) * state.iterations(), benchmark::Counter::kIsRate);
}

// Goal: 500 game days a second; one core of a busy machine plays about 15,
// almost half of the time in the Lua ministers.
void BM_SampleWorldGameYear(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    PlayYears(state);
}
BENCHMARK(BM_SampleWorldGameYear)->Unit(benchmark::kMillisecond);

// The generated world of 10,000 provinces and 150 countries with its
// divisions (minutes a year: left out of bench-smoke). Goal: under 20 s;
// one core of a busy machine plays about a game day a second, two fifths of
// the time in the Lua ministers.
void BM_GeneratedWorldGameYear(benchmark::State& state)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    PlayYears(state);
}
BENCHMARK(BM_GeneratedWorldGameYear)->Unit(benchmark::kSecond)->Iterations(1);

// The game of the loaded world saved after a year of play.
CString SaveAYearOn()
{
    const CString path = "save games/bench year.brel";
    std::unique_ptr<CHeadlessGame> game = StartGame();
    game->RunUntil(AYearOn(*game));
    WriteSaveGame(game->GetState(), path);
    return path;
}

// The load of the generated world's game saved after a year, which is
// played once in the process, untimed, before the first run (minutes: left
// out of bench-smoke). Goal: under 100 ms.
void BM_GeneratedWorldYearSaveLoad(benchmark::State& state)
{
    const CLoadedGameFolder world(GetGameWorldFolder(kGeneratedProvinces, kGeneratedCountries));
    static const CString path = SaveAYearOn();
    std::unique_ptr<CHeadlessGame> game = StartGame();
    for (auto _ : state) {
        if (!GetCurrentGameState().LoadSaveFile(path)) {
            state.SkipWithError("the year's save does not load");
            break;
        }
    }
}
BENCHMARK(BM_GeneratedWorldYearSaveLoad)->Unit(benchmark::kMillisecond);

} // namespace
