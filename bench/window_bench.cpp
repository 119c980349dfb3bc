#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/guiinput.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{
// A window of 50 widgets: 15 buttons, 15 check boxes, 5 sliders and 15
// text boxes, in the sample game's pictures.
std::string WindowLayout()
{
    std::string layout = "guitypes = { windowType = { name = \"crowd\" size = { x = 600 y = 400 } "
                         "background = \"back\" guiButtonType = { name = \"back\" "
                         "quadTextureSprite = \"GFX_window_background\" }\n";
    for (int index = 0; index < 15; ++index)
    {
        const std::string at = " position = { x = " + std::to_string(10 + index * 25) + " y = 10 } ";
        layout += "guiButtonType = { name = \"b" + std::to_string(index) + "\"" + at +
                  "quadTextureSprite = \"GFX_slider_more\" }\n";
        layout += "checkboxType = { name = \"c" + std::to_string(index) + "\"" + at +
                  "quadTextureSprite = \"GFX_checkbox\" }\n";
        layout += "textBoxType = { name = \"t" + std::to_string(index) + "\"" + at +
                  "font = \"Main_14\" maxWidth = 20 maxHeight = 20 text = \"x\" }\n";
    }
    for (int index = 0; index < 5; ++index)
        layout += "scrollbarType = { name = \"s" + std::to_string(index) + "\" position = { x = 10 y = " +
                  std::to_string(60 + index * 30) +
                  " } size = { x = 200 y = 20 } leftButton = \"less\" rightButton = \"more\" slider = \"knob\" "
                  "track = \"track\" maxValue = 1 stepSize = 0.01 horizontal = 1 "
                  "guiButtonType = { name = \"less\" quadTextureSprite = \"GFX_slider_less\" } "
                  "guiButtonType = { name = \"more\" quadTextureSprite = \"GFX_slider_more\" } "
                  "guiButtonType = { name = \"knob\" quadTextureSprite = \"GFX_slider_knob\" } "
                  "guiButtonType = { name = \"track\" quadTextureSprite = \"GFX_slider_track\" } }\n";
    return layout + "} }";
}

// Goal: under 1 ms for one frame's dispatch of 10 events (five keys no
// widget takes, five right clicks over the first window) and the per-frame
// updates over 40 shown windows of 50 widgets each on the null device.
void BM_DispatchOverFortyWindows(benchmark::State& state)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(MORVANE_FIXTURES "/../../game");
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.SetWindowResolution(1280, 720);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    graphics.ReadTypeFile("interface/core.gfx");
    graphics.LoadStartupTypes();
    CGui gui(&graphics);
    const auto reader = MakeTextReader(WindowLayout());
    gui.Read(*reader);
    gui.ForEachType();
    for (int index = 0; index < 40; ++index)
        gui.CreateWindow(CString("crowd"))->Show();
    graphics.DrawAll(true);
    CRestingPointer pointer(30, 30);
    CNullKeyboard keyboard;
    CInputEventList events;
    for (auto _ : state)
    {
        FillKeysAndClicks(events, pointer);
        gui.HandleInput(&pointer, &keyboard, events);
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_DispatchOverFortyWindows)->Unit(benchmark::kMillisecond);
} // namespace
