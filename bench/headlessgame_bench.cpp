#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/game/gamestate.h"
#include "source/game/headlessgame.h"
#include "source/game/kovdate.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/loadedworld.h"
#include "tests/source/game/samplegamecopy.h"

namespace
{

// The sample world loaded from a copy of the game folder, which is the
// working directory meanwhile.
class CLoadedSampleWorld
{
public:
    CLoadedSampleWorld() : m_previousFolder(std::filesystem::current_path())
    {
        CopySampleGame(m_folder / "game");
        std::filesystem::current_path(m_folder / "game");
        SetSystemInterface(new CSystem());
        m_world.emplace();
    }
    ~CLoadedSampleWorld()
    {
        m_world.reset();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }
    CLoadedSampleWorld(const CLoadedSampleWorld&) = delete;
    CLoadedSampleWorld& operator=(const CLoadedSampleWorld&) = delete;

private:
    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
    std::optional<CLoadedWorld> m_world;
};

// A new game on the sample world run by the AI for a game year, as the
// game driver runs it.
void BM_SampleWorldGameYear(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    for (auto _ : state) {
        CHeadlessGame game;
        game.StartNewGame();
        game.SetUp(1936);
        CKovDate end = game.GetState().GetDate();
        end.AddDays(365);
        benchmark::DoNotOptimize(game.RunUntil(end));
    }
}
BENCHMARK(BM_SampleWorldGameYear)->Unit(benchmark::kMillisecond);

} // namespace
