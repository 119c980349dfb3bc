#include <benchmark/benchmark.h>

#include <memory>

#include "bench/guiinput.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/textbox.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/settings/graphicssettings.h"

namespace
{
// Goal: under 0.5 ms for one frame's dispatch of 10 events (five keys no
// widget takes, five clicks on nothing) and the per-frame updates and focus
// requests over 2,000 visible text boxes on the null device.
void BM_GuiDispatchOverTwoThousandWidgets(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.SetWindowResolution(1280, 720);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CGui gui(&graphics);
    for (int index = 0; index < 2000; ++index)
        gui.CreateTextBox(CString("bench_box"))->Show();
    CRestingPointer pointer(640, 360);
    CNullKeyboard keyboard;
    CInputEventList events;
    for (auto _ : state)
    {
        FillKeysAndClicks(events, pointer);
        gui.HandleInput(&pointer, &keyboard, events);
    }
}
BENCHMARK(BM_GuiDispatchOverTwoThousandWidgets)->Unit(benchmark::kMillisecond);
} // namespace
