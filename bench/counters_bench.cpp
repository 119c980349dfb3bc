/*
 * Times the drawing and picking of 500 unit counters and the building of one arrow ribbon. One
 * helper fills a scene with stacks of counters from whichever graphics object has the counter type
 * loaded, and both the null device scene and the OpenGL window use it. The null device scene
 * writes its own small texture, effect and type files, loads them, and only then builds the stacks
 * and the camera. The window benchmark loads the sample's types instead and gives each counter a
 * picture and texts. Setup stays outside the timed loops, and picking starts from a scene that has
 * been drawn once.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <glm/ext/matrix_transform.hpp>

#include <fstream>
#include <memory>
#include <vector>

#include "bench/mapframeworld.h"
#include "bench/nullgraphicsbench.h"
#include "bench/openglframe.h"
#include "morvanelib/graphics/3dobjectgroup.h"
#include "morvanelib/graphics/cameraview.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/graphicsdevice.h"
#include "morvanelib/graphics/spritetype.h"
#include "source/app/kovgraphics.h"
#include "source/render/counterobject.h"
#include "source/render/counterstack.h"
#include "source/render/countertype.h"
#include "source/render/unitarrow.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
constexpr int kStacks = 100;
constexpr int kCountersPerStack = 5;

// 500 counters of a loaded counter type in 100 expanded stacks, 30 apart
// around the origin.
class CCounterStacks
{
public:
    CCounterStacks(CKovGraphics& graphics, const char* typeName)
    {
        // The type must already be loaded under this name as a CCounterType, since every counter
        // is created through this pointer.
        auto* type = dynamic_cast<CCounterType*>(graphics.FindObjectType(typeName));
        for (int stack = 0; stack < kStacks; ++stack)
        {
            m_stacks.push_back(std::make_unique<CCounterStack>());
            m_stacks.back()->SetExpanded(true);
            m_stacks.back()->Show();
            // Ten stacks to a row, with x and z both running from -150 to 120. Stack 37 is in
            // column 7 of row 3, which puts it at x = 60 and z = -60.
            const glm::vec3 place(static_cast<float>(stack % 10 * 30 - 150), 0.0f,
                                  static_cast<float>(stack / 10 * 30 - 150));
            m_stacks.back()->SetWorldMatrix(glm::translate(glm::mat4(1.0f), place));
            for (int index = 0; index < kCountersPerStack; ++index)
            {
                m_counters.emplace_back(static_cast<CCounterObject*>(type->CreateInstance(graphics)));
                // Keys run from 5 down to 1, so the order in which counters are added is the
                // reverse of their key order.
                m_counters.back()->SetOrderKey(kCountersPerStack - index);
                // No units exist here. The running count, 1 to 500, is cast to a pointer to give
                // each counter a distinct, non-null unit key. It points at no object and must
                // never be dereferenced.
                m_stacks.back()->AddCounter(reinterpret_cast<const CUnit*>(m_counters.size()), m_counters.back().get());
            }
            m_scene.AddToDrawList(m_stacks.back().get());
        }
    }

    C3dObject& GetRoot() { return m_scene.GetRoot(); }
    const std::vector<std::unique_ptr<CCounterObject>>& GetCounters() const { return m_counters; }

private:
    // Members are destroyed in reverse order: the scene goes first, then the stacks it was given,
    // then the counters those stacks were given. Reordering them would leave raw pointers to
    // destroyed objects during teardown.
    std::vector<std::unique_ptr<CCounterObject>> m_counters;
    std::vector<std::unique_ptr<CCounterStack>> m_stacks;
    C3dObjectGroup m_scene;
};

// The stacks on a 1280 x 720 null device, seen by a camera from above.
class CCounterScene : CNullGraphicsBench<CKovGraphics>
{
public:
    CCounterScene()
    {
        const std::uint8_t red[4] = {255, 0, 0, 255};
        // Each output stream is a temporary that closes at the end of its statement, so all three
        // files are complete before the type file is read.
        std::ofstream(m_folder / "plate.tga", std::ios::binary) << MakeTga(128, 64, red);
        std::ofstream(m_folder / "counter.fx") << "@common\nuniform mat4 WorldMatrix;\n@technique Counter\n"
                                                  "@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
        // One plate image serves all three texture slots.
        std::ofstream(m_folder / "types.gfx")
            << "objectTypes = { CounterType = { name = \"unit_counter\" textureFile = \"" << m_folder / "plate.tga"
            << "\" textureFile2 = \"" << m_folder / "plate.tga" << "\" textureFile3 = \"" << m_folder / "plate.tga"
            << "\" effect = \"Counter\" effectFile = \"" << m_folder / "counter.fx" << "\" shieldtype = { 0.5 0.3 0 } } }\n";
        // The order matters: the type file is read, the startup types are loaded, and only then
        // can the stacks find the counter type by name.
        m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str());
        m_graphics->LoadStartupTypes();
        m_stacks = std::make_unique<CCounterStacks>(*m_graphics, "unit_counter");
        // The eye is 400 above the ground and 100 behind the origin it looks at. The aspect ratio
        // follows the 1280 x 720 view, so change both together.
        m_view = m_graphics->AddCamera({0, 0}, {1280, 720}, glm::vec3(0.0f, 400.0f, -100.0f), glm::vec3(0.0f),
                                       glm::vec3(0.0f, 1.0f, 0.0f), false, 0.8f, 1280.0f / 720.0f, 1.0f, 2000.0f, 1);
    }

    void Draw() { m_graphics->RenderFrame(*m_view, m_stacks->GetRoot(), false); }
    const std::vector<std::unique_ptr<CCounterObject>>& GetCounters() const { return m_stacks->GetCounters(); }

private:
    CTempDirectory m_folder;
    // The counters' shields hold textures of the graphics, which outlive them.
    std::unique_ptr<CCounterStacks> m_stacks;
    CCameraView* m_view = nullptr;
};

// Goal: under 1.5 ms for the CPU side of drawing every counter.
void BM_DrawCounterStacks(benchmark::State& state)
{
    CCounterScene scene;
    for (auto _ : state)
        scene.Draw();
    // Counts 500 items for each frame, so the reported item rate is counters per second.
    state.SetItemsProcessed(state.iterations() * kStacks * kCountersPerStack);
}
BENCHMARK(BM_DrawCounterStacks)->Unit(benchmark::kMicrosecond);

// Goal: at least 30 frames a second for the sample's map with the stacks of
// the sample's counter type, named and pictured, over it, in a 1280 x 720
// window of Mesa's software renderer under xvfb-run -a -s "-screen 0
// 1280x1024x24" with LIBGL_ALWAYS_SOFTWARE=1; skipped without a display.
void BM_CounterStacksOnMapOpenGL(benchmark::State& state)
{
    COpenGLWindow window(state);
    // Without a window the benchmark ends here, before the map world is built on it.
    if (!window.Get())
        return;
    CMapFrameWorld world(GetSampleFolder(), window.Get());
    CKovGraphics& graphics = world.GetGraphics();
    for (const char* file : {"interface/fonts.gfx", "interface/counters.gfx"})
        graphics.ReadTypeFile(file);
    graphics.LoadStartupTypes();
    CCounterStacks stacks(graphics, "unit_counter");
    auto* picture = dynamic_cast<CSpriteType*>(graphics.FindSpriteType("GFX_map_counter_infantry_brigade"));
    for (const auto& counter : stacks.GetCounters())
    {
        counter->SetPicture(picture);
        // Texts and pictures are set once before the loop, so the frames are timed with unchanged
        // counters.
        counter->m_strengthText = "12";
        counter->m_nameText = "1st";
    }
    for (auto _ : state)
        world.PresentFrame(stacks.GetRoot());
    // The rate divides the number of frames by the elapsed time. UseRealTime below makes that the
    // wall clock, so waiting and work done on other threads count as well.
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CounterStacksOnMapOpenGL)->Unit(benchmark::kMillisecond)->UseRealTime();

// Goal: under 0.1 ms for picking through every counter at a point.
void BM_PickCounters(benchmark::State& state)
{
    CCounterScene scene;
    scene.Draw();
    for (auto _ : state)
    {
        // Tests the centre of the 1280 x 720 view against every counter and keeps the highest
        // result. There is no early exit, so the cost does not depend on where a hit is found.
        float best = -1.0f;
        for (const auto& counter : scene.GetCounters())
            best = std::max(best, counter->HitTest(640.0f, 360.0f));
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_PickCounters)->Unit(benchmark::kMicrosecond);

// Goal: under 2 ms for the ribbon of a 60-point path.
void BM_BuildArrow(benchmark::State& state)
{
    std::vector<glm::vec3> points;
    // Points advance 8 in x, from 0 to 472, while z cycles through 0, 5 and 10, so the path bends
    // instead of running straight.
    for (int index = 0; index < 60; ++index)
        points.emplace_back(static_cast<float>(index) * 8.0f, 0.0f, static_cast<float>(index % 3) * 5.0f);
    // The callback returns a constant, which leaves the building of the geometry as nearly all of
    // the time measured.
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildArrowGeometry(points, false, [](float, float) { return 0.02f; }));
}
BENCHMARK(BM_BuildArrow)->Unit(benchmark::kMicrosecond);
} // namespace
