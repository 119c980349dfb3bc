#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/gui/editbox.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/mockfont.h"
#include "morvanelib/gui/textlayout.h"
#include "morvanelib/input/inputevent.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/window/windowmessage.h"
#include "tests/morvanelib/tokens/readertestsupport.h"

namespace
{

// Words of four to eight letters, as a chat log or a message list holds.
std::string Words(std::size_t length)
{
    std::string text;
    for (int word = 0; text.size() < length; ++word)
        text += std::string(4 + word % 5, static_cast<char>('a' + word % 26)) + " ";
    text.resize(length);
    return text;
}

// Goal: under 1 ms to set and wrap 4,000 characters in a 256-pixel area.
void BM_TextLayoutSetText(benchmark::State& state)
{
    CString clipboard;
    const CMockFont font;
    CTextLayout layout(clipboard, &font);
    const CString text(Words(4000).c_str());
    for (auto _ : state) {
        layout.SetText(text);
        benchmark::DoNotOptimize(layout.GetLineCount());
    }
}
BENCHMARK(BM_TextLayoutSetText)->Unit(benchmark::kMicrosecond);

// Goal: under 30 us for a character typed at the end of a nearly full edit
// box: the insertion, its wrap and the shown line's refresh (a Backspace
// takes it out again between the rounds).
void BM_EditBoxTypeAtTheEnd(benchmark::State& state)
{
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    settings.SetWindowResolution(1280, 720);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CGui gui(&graphics);
    const auto reader = MakeTextReader("guitypes = { editBoxType = { name = \"bench_box\" size = { x = 256 y = 24 } "
                                       "font = \"fps\" borderSize = { x = 4 y = 4 } } }");
    gui.Read(*reader);
    gui.ForEachType();
    CEditBox* box = gui.CreateEditBox("bench_box");
    box->Show();
    box->OnFocusGained();
    box->SetText(CString(Words(CEditBox::kMaxLength - 1).c_str()));
    for (auto _ : state) {
        CInputEvent typed = CInputEvent::CInputEventFromKey(CKeyStroke('x', WM_CHAR));
        box->HandleInput(typed, nullptr);
        state.PauseTiming();
        box->Backspace();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditBoxTypeAtTheEnd)->Unit(benchmark::kMicrosecond);

} // namespace
