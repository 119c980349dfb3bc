// The row of diplomatic offers and the in-game tooltip dispatch on the sample
// world, on the null device. Goals: a frame's update of a row of 50 offers
// under 50 microseconds; the tooltip of a widget of each kind of row under
// 20 microseconds.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
#include "bench/startupfolder.h"
#include "morvanelib/gui/fixedwindow.h"
#include "source/app/ingameidler.h"
#include "source/app/kovapplication.h"
#include "source/diplomacy/diploicon.h"
#include "source/diplomacy/diplomessagehandler.h"
#include "source/diplomacy/peaceaction.h"
#include "source/frontend/quickstart.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/askoffers.h"
#include "source/views/topbar.h"
#include "tests/source/app/guiidler.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kOffers = 50;

// Every offer placed an hour ago, so that each update blinks them all.
void BM_DiploMessageUpdate(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen(true);
    screen.gui->GetGraphics()->ReadTypeFile("interface/diplomessageicons.gfx");
    screen.gui->GetGraphics()->LoadStartupTypes();
    CList<CString> layouts;
    layouts.AddTail(CString("interface/diplomessageicons.gui"));
    screen.gui->LoadLayouts(layouts);
    CGuiIdler idler(screen.gui.get());
    CFixedWindow* container = screen.gui->CreateWindow("diplomessageicons_window");
    container->SetWindowSize(kOffers * 44, 46);
    CDiploMessageHandler row(idler, screen.gui.get(), container, 0.0);
    const CPeaceAction peace(LookupCountryTag("POL"), LookupCountryTag("GER"), GetCurrentGameState().GetDate());
    for (int offer = 0; offer < kOffers; ++offer)
        row.AddIcon(std::make_unique<CAskPeace>(idler, peace), offer % CDiploIcon::kKindCount + 1,
                    LookupCountryTag("POL"));
    CKovDate later = GetCurrentGameState().GetDate();
    later.AddHours(1);
    GetCurrentGameState().SetDate(later);
    double time = 0.0;
    for (auto _ : state) {
        time += 1.0 / 60.0;
        row.Update(time);
    }
}
BENCHMARK(BM_DiploMessageUpdate)->Unit(benchmark::kMicrosecond);

// The widgets of the rows, by the argument: a map-mode button, a close
// button, a top-bar counter, a speed button, an offer icon.
const CGuiObject* FindBenchWidget(const CInGameIdler& idler, int row)
{
    const CFixedWindow* menuBar = idler.GetMenuBar();
    const CFixedWindow* topBar = idler.GetTopBar()->GetWindow();
    switch (row) {
    case 0:
        return menuBar->FindChild("mapmode_7");
    case 1:
        return dynamic_cast<CFixedWindow*>(menuBar->FindChild("messagelog_window"))->FindChild("closebutton");
    case 2:
        return topBar->FindChild("ic_number");
    case 3:
        return topBar->FindChild("button_speedup");
    default:
        return idler.GetDiploMessages()->GetIcons().GetHead()->value->GetWindow()->FindChild(
            "diplomessageicon_button");
    }
}

void BM_InGameTooltip(benchmark::State& state)
{
    CStartUpFolder folder;
    std::unique_ptr<CKovApplication> application = folder.MakeApplication();
    application->Init();
    CQuickStart start;
    start.requested = true;
    start.country = "GER";
    start.seeded = true;
    start.seed = 7;
    if (!PrepareQuickStart(*application, start)) {
        state.SkipWithError("the sample game does not start");
        return;
    }
    auto idler = std::make_unique<CInGameIdler>(*application, false);
    idler->SetSteppedFrameClock(1.0f / 60.0f);
    idler->Enter();
    GetCurrentGameState().GetLocalPlayer().primaryLocal = true;
    const CPeaceAction peace(LookupCountryTag("POL"), LookupCountryTag("GER"), GetCurrentGameState().GetDate());
    idler->AddDiplomaticOffer(std::make_unique<CAskPeace>(*idler, peace), 1, LookupCountryTag("POL"));
    const CGuiObject* widget = FindBenchWidget(*idler, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(idler->GetTooltipText(widget));
    idler->Leave();
}
BENCHMARK(BM_InGameTooltip)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

} // namespace
