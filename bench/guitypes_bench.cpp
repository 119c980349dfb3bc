/*
 * Times how fast GUI layout text becomes window types in a CKovGui. One benchmark builds a large
 * layout as a string and reads it from memory, so no disc access is timed; the other reads the
 * sample game's layout files from their folder on every pass. Each pass starts with a new CKovGui,
 * so types never pile up from one pass to the next.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "morvanelib/io/bytebuffer.h"
#include "morvanelib/io/memoryfile.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/kovgui.h"
#include "tests/support/fixturepath.h"

namespace
{

// Top-level windows of twenty children each, of the kinds screens use most,
// named as layout files name them.
std::string GeneratedLayout(int windows)
{
    std::string text = "guitypes = {\n";
    for (int window = 0; window < windows; ++window)
    {
        const std::string name = "window_" + std::to_string(window);
        text += "\twindowType = {\n\t\tname = \"" + name + "\"\n"
                "\t\tposition = { x = 100 y = 50 }\n\t\tsize = { x = 640 y = 480 }\n"
                "\t\tmoveable = 1\n\t\tbackground = \"" + name + "_background\"\n";
        for (int child = 0; child < 20; ++child)
        {
            const std::string childName = name + "_child_" + std::to_string(child);
            const std::string at = "\t\t\tposition = { x = " + std::to_string(child * 10) + " y = 20 }\n";
            // The kinds take turns, so twenty children are seven buttons, seven text boxes and six
            // icons; child 4 is a text box at x = 40.
            if (child % 3 == 0)
                text += "\t\tguiButtonType = {\n\t\t\tname = \"" + childName + "\"\n" + at
                        + "\t\t\tquadTextureSprite = \"GFX_button\"\n\t\t}\n";
            else if (child % 3 == 1)
                text += "\t\ttextBoxType = {\n\t\t\tname = \"" + childName + "\"\n" + at
                        + "\t\t\tfont = \"vera_12\"\n\t\t}\n";
            else
                text += "\t\ticonType = {\n\t\t\tname = \"" + childName + "\"\n" + at
                        + "\t\t\tspriteType = \"GFX_icon\"\n\t\t}\n";
        }
        text += "\t}\n";
    }
    return text + "}\n";
}

void ReadLayout(benchmark::State& state, const std::string& text)
{
    CByteBuffer bytes;
    bytes.Append(text.data(), static_cast<int>(text.size()));
    for (auto _ : state)
    {
        auto gui = std::make_unique<CKovGui>(nullptr);
        // The bytes are filled once, but each pass needs its own lexer and memory file to read
        // them from the start again.
        CTokenReader reader(new CTextLexer(new CMemoryFile(&bytes, false, 1)), CString("UNNAMED_SESSION"));
        gui->Read(reader);
        // Looking up the first window gives the benchmark a result to keep, so the text must hold
        // at least one window for the lookup to find it.
        benchmark::DoNotOptimize(gui->FindType(CString("window_0")));
        // The goal is for reading; the types' deletion is not timed.
        state.PauseTiming();
        gui.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

// 2,000 windows of 20 children: 42,000 types in about 4 MB; the goal is
// under 150 ms.
void BM_GuiTypesGenerated(benchmark::State& state)
{
    ReadLayout(state, GeneratedLayout(2000));
}
BENCHMARK(BM_GuiTypesGenerated)->Unit(benchmark::kMillisecond);

// The sample game's layout files; the goal is under 5 ms.
void BM_GuiTypesSample(benchmark::State& state)
{
    // Unlike ReadLayout, this loop times everything: walking the folder, opening the files,
    // reading them and deleting the types when gui leaves scope.
    for (auto _ : state)
    {
        CKovGui gui(nullptr);
        for (const auto& entry : std::filesystem::directory_iterator(FixturePath("/../../game/interface")))
        {
            // Files with other extensions in the folder are passed over.
            if (entry.path().extension() == ".gui")
                gui.ReadLayoutFile(CString(entry.path().c_str()));
        }
        benchmark::DoNotOptimize(gui.FindType(CString("DefaultConfirm")));
    }
}
BENCHMARK(BM_GuiTypesSample)->Unit(benchmark::kMillisecond);

} // namespace
