/*
 * Measures how fast the game state is written into memory and loaded back, as bytes per second.
 * CSampleGame fills the global game state from a test world and destroys it when it goes out of
 * scope, so a benchmark keeps one alive for as long as it calls GetCurrentGameState(). BM_LoadGame
 * makes its input with the same Save that BM_SaveGame times.
 */
#include <benchmark/benchmark.h>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "morvanelib/tokens/tokenwriter.h"
#include "source/game/gamestate.h"
#include "tests/source/game/testworld.h"

namespace
{

// The provinces of the sample map.
constexpr int kSampleProvinceCount = 408;

// The game state of the sample world, with values in every block.
class CSampleGame
{
public:
    CSampleGame()
    {
        InitKeywordTree();
        m_world.Install(GetCurrentGameState());
        // Capitals land on provinces 7, 14, 21 and so on, which stay within the 408 provinces for
        // up to 58 countries (58 * 7 = 406).
        for (int index = 1; index <= m_world.GetCountryCount(); ++index)
            m_world.GetCountry(index).SetCapital(index * 7);
        for (int id = 1; id <= kSampleProvinceCount; ++id)
            m_world.GetProvince(id).SetVictoryPoints(id % 5);
    }
    ~CSampleGame() { CCurrentGameState::DestroyInstance(); }

    static CByteBuffer Save()
    {
        CByteBuffer content;
        CTokenWriter writer(new CMemoryFile(&content, true, 1));
        writer.WriteRoot(GetCurrentGameState());
        return content;
    }

private:
    CTestWorld m_world{kSampleProvinceCount, kSampleTags};
};

void BM_SaveGame(benchmark::State& state)
{
    CSampleGame game;
    long long bytes = 0;
    for (auto _ : state)
        bytes += CSampleGame::Save().GetSize();
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SaveGame);

// Loading reads the save twice: once to check it, once into the game.
void BM_LoadGame(benchmark::State& state)
{
    CSampleGame game;
    const CByteBuffer content = CSampleGame::Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetCurrentGameState().LoadSaveGame(content, CString("sample.brel")));
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * content.GetSize());
}
BENCHMARK(BM_LoadGame);

} // namespace
