// The game set-up on the sample world without a display: listing 500 saved
// games on the saved-game tab, each read for its date and nation (goal:
// under 100 ms), and the screen's own step of a frame (goal: under 0.2 ms).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/startupfolder.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/guilistbox.h"
#include "source/app/kovapplication.h"
#include "source/frontend/frontend.h"
#include "source/frontend/frontendview.h"
#include "source/frontend/gamesetup.h"

namespace
{

CGameSetup& OpenSetup(CFrontEnd& frontEnd)
{
    SetGameMode(0);
    frontEnd.HideView(CFrontEnd::kGameSetupView);
    frontEnd.ShowView(CFrontEnd::kGameSetupView);
    return *dynamic_cast<CGameSetup*>(frontEnd.GetView(CFrontEnd::kGameSetupView));
}

void BM_ListSavedGames(benchmark::State& state)
{
    CStartUpFolder folder;
    std::filesystem::create_directories("save games");
    for (int save = 0; save < 500; ++save) {
        std::ofstream("save games/game" + std::to_string(save) + ".brel")
            << "date = \"1937.5.1.0\"\nplayer = \"GER\"\nrest = {\n}\n";
    }
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    CFrontEnd frontEnd(*application);
    frontEnd.Enter();
    CGameSetup& setup = OpenSetup(frontEnd);
    CGuiListbox* list =
        dynamic_cast<CFixedWindow*>(setup.GetWindow()->GetWindow("save_games"))->GetListbox("save_games_list");
    for (auto _ : state) {
        // Deleting the rows listed before is the graphics' work, not the
        // listing's.
        state.PauseTiming();
        list->DeleteAll();
        state.ResumeTiming();
        setup.ShowSavedGamesTab();
    }
    frontEnd.Leave();
}
BENCHMARK(BM_ListSavedGames)->Unit(benchmark::kMillisecond);

void BM_GameSetupUpdate(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    CFrontEnd frontEnd(*application);
    frontEnd.Enter();
    CGameSetup& setup = OpenSetup(frontEnd);
    application->UpdateSession();
    for (auto _ : state)
        setup.Update();
    frontEnd.Leave();
}
BENCHMARK(BM_GameSetupUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
