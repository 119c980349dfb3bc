#include <benchmark/benchmark.h>

#include <memory>

#include "bench/loadedsampleworld.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "source/app/kovgui.h"
#include "source/game/gamestate.h"
#include "source/views/gotobox.h"
#include "source/views/topbar.h"
#include "tests/source/views/recordingviewowner.h"

namespace
{

// The sample world seen by Germany, with the in-game layouts on the null
// device.
class CTopBarScreen
{
public:
    CTopBarScreen()
    {
        const CCountryTag germany = LookupCountryTag("GER");
        GetCurrentGameState().SetPlayerCountry(germany);
        m_settings.SetFullScreen(false);
        m_settings.m_videoMemory = 256;
        m_settings.m_width = 1024;
        m_settings.m_height = 768;
        auto system = std::make_unique<CNullGraphicsSystem>();
        system->m_modes = {{1024, 768, 60}};
        m_graphics = std::make_unique<CGraphics>(std::move(system), m_settings);
        for (const char* file : {"interface/core.gfx", "interface/fonts.gfx", "interface/topbar.gfx"})
            m_graphics->ReadTypeFile(file);
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CKovGui>(m_graphics.get());
        CList<CString> layouts;
        layouts.AddTail(CString("interface/core.gui"));
        layouts.AddTail(CString("interface/topbar.gui"));
        m_gui->LoadLayouts(layouts);
        owner.gui = m_gui.get();
    }

    CRecordingViewOwner owner;

private:
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CKovGui> m_gui;
};

// One frame's refresh of the counters, the date, the flag and the speed
// while the date moves on each frame.
void BM_TopBarUpdate(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CTopBarScreen screen;
    CTopBar bar(screen.owner);
    bar.Show();
    for (auto _ : state) {
        bar.Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TopBarUpdate)->Unit(benchmark::kMicrosecond);

// The go-to list of the names that begin with the text.
void BM_GotoList(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    bool full = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindGotoProvinces(CString("be"), full));
}
BENCHMARK(BM_GotoList)->Unit(benchmark::kMicrosecond);

} // namespace
