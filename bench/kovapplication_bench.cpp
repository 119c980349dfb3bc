// The application's start-up on the sample world, on the platform without
// a display: the whole Init (goal: under 1 s once the map caches are
// warm) and the checksum of the game files (goal: under 30 ms).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "morvanelib/net/commandregistry.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/app/kovapplication.h"
#include "source/config/directorysettings.h"
#include "source/config/settings.h"
#include "source/game/commandtable.h"
#include "source/game/worldload.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/game/samplegamecopy.h"

namespace
{

// A copy of the sample game as the working directory with the program's
// start-up objects and texts.
class CStartUpFolder
{
public:
    CStartUpFolder() : m_previousFolder(std::filesystem::current_path())
    {
        CopySampleGame(m_folder / "game");
        std::filesystem::current_path(m_folder / "game");
        SetSystemInterface(new CSystem());
        InitKeywordTree();
        InitIDSystem(0, 1);
        RegisterAllCommands();
        CreateDirectorySettings();
        LoadTexts(1);
    }
    ~CStartUpFolder()
    {
        SetTextDatabase(nullptr);
        DestroyDirectorySettings();
        DestroyCommandRegistry();
        ShutdownIDSystem();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previousFolder);
    }
    CStartUpFolder(const CStartUpFolder&) = delete;
    CStartUpFolder& operator=(const CStartUpFolder&) = delete;

    std::unique_ptr<CKovApplication> MakeApplication()
    {
        return std::make_unique<CKovApplication>(GetSystemInterface(), &m_settings, std::make_unique<CNullPlatform>());
    }

private:
    CTempDirectory m_folder;
    std::filesystem::path m_previousFolder;
    CSettings m_settings;
};

void BM_InitSampleWorld(benchmark::State& state)
{
    CStartUpFolder folder;
    // The first start-up writes the map caches.
    folder.MakeApplication()->Init();
    for (auto _ : state) {
        std::unique_ptr<CKovApplication> application = folder.MakeApplication();
        application->Init();
        state.PauseTiming();
        application.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitSampleWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputeChecksum(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    for (auto _ : state)
        application->ComputeChecksum();
}
BENCHMARK(BM_ComputeChecksum)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
