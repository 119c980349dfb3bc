#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/guiinput.h"
#include "bench/openglframe.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/gui/fixedwindow.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/tokens/readertestsupport.h"
#include "tests/support/fixturepath.h"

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

// Forty shown windows of fifty widgets on a graphics object, in the sample
// game's folder.
class CFortyWindows
{
public:
    explicit CFortyWindows(CGraphics& graphics) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        graphics.ReadTypeFile("interface/core.gfx");
        graphics.LoadStartupTypes();
        m_gui = std::make_unique<CGui>(&graphics);
        const auto reader = MakeTextReader(WindowLayout());
        m_gui->Read(*reader);
        m_gui->ForEachType();
        for (int index = 0; index < 40; ++index)
            m_gui->CreateWindow(CString("crowd"))->Show();
    }
    ~CFortyWindows() { std::filesystem::current_path(m_previous); }

    // One frame's dispatch of five keys no widget takes and five right
    // clicks over the first window.
    void Dispatch()
    {
        FillKeysAndClicks(m_events, m_pointer);
        m_gui->HandleInput(&m_pointer, &m_keyboard, m_events);
    }

private:
    std::filesystem::path m_previous;
    std::unique_ptr<CGui> m_gui;
    CRestingPointer m_pointer{30, 30};
    CNullKeyboard m_keyboard;
    CInputEventList m_events;
};

CGraphicsSettings NullDeviceSettings()
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.SetWindowResolution(1280, 720);
    return settings;
}

// Goal: under 1 ms for one frame's dispatch and the per-frame updates over
// the forty windows on the null device.
void BM_DispatchOverFortyWindows(benchmark::State& state)
{
    CGraphicsSettings settings = NullDeviceSettings();
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CFortyWindows windows(graphics);
    graphics.DrawAll(true);
    for (auto _ : state)
        windows.Dispatch();
}
BENCHMARK(BM_DispatchOverFortyWindows)->Unit(benchmark::kMillisecond);

// Goal: at least 30 frames a second (the "fps" counter) with the dispatch
// and the drawing of the forty windows under xvfb-run at 1280 x 720.
void BM_FortyWindowsFrameOnOpenGL(benchmark::State& state)
{
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    CGraphics& graphics = *frame.Get();
    CFortyWindows windows(graphics);
    for (auto _ : state)
    {
        windows.Dispatch();
        graphics.BeginScene(true);
        graphics.DrawAll(false);
        graphics.EndScene();
        graphics.Present();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FortyWindowsFrameOnOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
