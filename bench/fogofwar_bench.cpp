#include <benchmark/benchmark.h>

#include "bench/generatedgameworld.h"
#include "bench/loadedsampleworld.h"
#include "source/app/fogofwarupdate.h"
#include "source/game/gamestate.h"

namespace
{

// The daily update: the sight worked out and the provinces' flags compared.
// Goal: under 2 ms.
void BM_FogOfWarGeneratedWorld(benchmark::State& state)
{
    CGeneratedGameWorld world;
    for (auto _ : state)
        ApplyFogOfWar(GetCurrentGameState(), world.GetPlayer());
}
BENCHMARK(BM_FogOfWarGeneratedWorld)->Unit(benchmark::kMillisecond);

// Goal: under 0.2 ms.
void BM_FogOfWarSampleWorld(benchmark::State& state)
{
    CLoadedSampleWorld world;
    const CCountryTag player = GetCurrentGameState().GetCountryByIndex(1)->GetCountryTag();
    for (auto _ : state)
        ApplyFogOfWar(GetCurrentGameState(), player);
}
BENCHMARK(BM_FogOfWarSampleWorld)->Unit(benchmark::kMicrosecond);

} // namespace
