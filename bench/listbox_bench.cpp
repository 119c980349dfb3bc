/*
 * Times a listbox on a null graphics device, so that row handling and layout are measured without
 * a real screen. A scene object enters the game folder, loads the interface types and layouts from
 * there, and hands out listboxes and rows as raw pointers. Both benchmarks build their rows with
 * the clock stopped and time the calls that add them. Released widgets wait until the scene is
 * flushed, which also happens off the clock.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/gui/gui.h"
#include "morvanelib/gui/guilistbox.h"
#include "morvanelib/platform/keyboard.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/support/fixturepath.h"

namespace
{
// The sample game's listbox and rows on the null device.
class CListScene
{
public:
    CListScene() : m_previous(std::filesystem::current_path())
    {
        // The interface paths below are relative, so the folder must change before they are read.
        std::filesystem::current_path(FixturePath("/../../game"));
        CGraphicsSettings settings;
        settings.SetFullScreen(false);
        settings.SetWindowResolution(1280, 720);
        m_graphics = std::make_unique<CGraphics>(std::make_unique<CNullGraphicsSystem>(), settings);
        m_graphics->ReadTypeFile("interface/core.gfx");
        m_graphics->LoadStartupTypes();
        m_gui = std::make_unique<CGui>(m_graphics.get());
        m_gui->ReadLayoutFile(CString("interface/core.gui"));
        m_gui->ForEachType();
    }
    ~CListScene()
    {
        // The GUI was given a raw pointer to the graphics, so it goes first.
        m_gui.reset();
        m_graphics.reset();
        std::filesystem::current_path(m_previous);
    }

    CGuiListbox* MakeListbox() const { return m_gui->CreateListbox(CString("StandardListbox")); }
    CStandardlistboxItem* MakeRow() const
    {
        return new CStandardlistboxItem(m_gui.get(), nullptr, CString("StandardListRow"));
    }
    // Deletes what was released.
    void Flush()
    {
        CInputEventList events;
        m_gui->HandleInput(nullptr, &m_keyboard, events);
    }

private:
    std::filesystem::path m_previous;
    std::unique_ptr<CGraphics> m_graphics;
    std::unique_ptr<CGui> m_gui;
    CNullKeyboard m_keyboard;
};

// Goal: under 2 ms to hand 1,000 rows to a shown listbox with one layout.
void BM_AddThousandRows(benchmark::State& state)
{
    CListScene scene;
    for (auto _ : state)
    {
        state.PauseTiming();
        CGuiListbox* listbox = scene.MakeListbox();
        listbox->Show();
        CList<CStandardlistboxItem*> rows;
        for (int index = 0; index < 1000; ++index)
            rows.AddTail(scene.MakeRow());
        state.ResumeTiming();
        listbox->AddItems(rows);
        state.PauseTiming();
        listbox->Release();
        scene.Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddThousandRows)->Unit(benchmark::kMillisecond);

// Goal: under 50 µs for a line added to a full rolling log of 100 rows: the
// oldest row dropped, the new one added and the smooth layout.
void BM_RollingLogLine(benchmark::State& state)
{
    constexpr int kBatch = 512;
    CListScene scene;
    CGuiListbox* log = scene.MakeListbox();
    log->EnableSmoothScrolling();
    log->SetMaxRows(100);
    log->Show();
    // One row more than the maximum, so that the log is already full when timing starts.
    for (int index = 0; index < 101; ++index)
        log->AddItem(scene.MakeRow(), true);
    std::vector<CStandardlistboxItem*> lines;
    for (auto _ : state)
    {
        // Rows are made 512 at a time with the clock stopped: iterations 1, 513 and 1,025 refill,
        // and the flush there deletes the rows dropped since the last refill.
        if (lines.empty())
        {
            state.PauseTiming();
            scene.Flush();
            for (int index = 0; index < kBatch; ++index)
                lines.push_back(scene.MakeRow());
            state.ResumeTiming();
        }
        log->AddItem(lines.back(), true);
        lines.pop_back();
    }
    // The rows left over were never handed to the log, so they are still owned here; they go while
    // the GUI they were made with is alive.
    for (CStandardlistboxItem* line : lines)
        delete line;
}
BENCHMARK(BM_RollingLogLine)->Unit(benchmark::kMicrosecond);
} // namespace
