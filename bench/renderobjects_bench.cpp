/*
 * Times three parts of the graphics library without a real device: drawing a tree of 2D objects,
 * updating the world transforms of a 3D tree, and reading a file of type definitions. Each
 * benchmark builds its data before the timed loop. The drawing and reading runs work through a
 * graphics object on the null device, while the transform run needs none.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/2dobject.h"
#include "morvanelib/graphics/3dobject.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// A windowed 1280 x 720 graphics object on the null device.
class CNullFrame
{
public:
    CNullFrame()
    {
        // The settings are complete before the graphics object is made from them. They are also
        // declared before it, so they outlive it.
        m_settings.SetFullScreen(false);
        m_settings.SetWindowResolution(1280, 720);
        m_graphics = std::make_unique<CGraphics>(std::make_unique<CNullGraphicsSystem>(), m_settings);
    }

    CGraphics& Get() { return *m_graphics; }

private:
    CGraphicsSettings m_settings;
    std::unique_ptr<CGraphics> m_graphics;
};

// Goal: under 0.2 ms. Forty windows of fifty shown objects each.
void BM_TwoDimensionalWalk(benchmark::State& state)
{
    CNullFrame frame;
    CGraphics& graphics = frame.Get();
    const std::pair<int, int> screen = graphics.GetScreenSize();
    std::vector<std::unique_ptr<C2dObject>> objects;
    // The first object of each fifty is a window without a parent, and the next 49 hang below it.
    // Object 73 is placed at (460, 10) and has object 50 as its parent, which is already in the
    // vector by then.
    for (int index = 0; index < 2000; ++index)
    {
        auto object = std::make_unique<C2dObject>(screen);
        object->SetOwnSize({20, 20});
        object->SetPosition(static_cast<float>(index % 50 * 20), static_cast<float>(index / 50 * 10));
        object->Show();
        // Graphics gets plain pointers while the vector owns the objects. Growth of the vector
        // moves the owning pointers, not the objects, so these stay valid.
        graphics.Add2dObject(object.get(), index % 50 == 0 ? nullptr : objects[index - index % 50].get());
        objects.push_back(std::move(object));
    }
    // The middle of the 1280 x 720 screen, tested once before the loop so that its cost stays out
    // of the timed draws.
    graphics.HitTest(640.0f, 360.0f);
    for (auto _ : state)
        graphics.DrawAll(false);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_TwoDimensionalWalk)->Unit(benchmark::kMicrosecond);

// Goal: under 1 ms. A hundred objects of a hundred children each below one
// top object.
void BM_UpdateWorldTransform(benchmark::State& state)
{
    // Declared before the vector, so root and top are destroyed after the objects attached below
    // them.
    C3dObject root;
    C3dObject top;
    top.AttachToParent(&root);
    std::vector<std::unique_ptr<C3dObject>> objects;
    for (int parentIndex = 0; parentIndex < 100; ++parentIndex)
    {
        auto parent = std::make_unique<C3dObject>();
        parent->SetPosition3d({static_cast<float>(parentIndex), 0.0f, 0.0f});
        parent->AttachToParent(&top);
        // 99 children and their parent make 100 objects, so the hundred groups give the 10,000
        // items reported below.
        for (int childIndex = 0; childIndex < 99; ++childIndex)
        {
            auto child = std::make_unique<C3dObject>();
            child->SetPosition3d({0.0f, static_cast<float>(childIndex), 0.0f});
            child->AttachToParent(parent.get());
            objects.push_back(std::move(child));
        }
        objects.push_back(std::move(parent));
    }
    for (auto _ : state)
    {
        top.UpdateWorldTransform();
        // Using a matrix from below top keeps the compiler from dropping the update as unused
        // work.
        benchmark::DoNotOptimize(top.GetFirstChild()->GetWorldMatrix());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_UpdateWorldTransform)->Unit(benchmark::kMicrosecond);

// Goal: under 20 ms. Sprites, stand-in 2D and 3D types and fonts in their
// groups, each with the keys such types have.
void BM_ReadGfxFile(benchmark::State& state)
{
    CTempDirectory folder;
    const std::string file = folder / "types.gfx";
    {
        // The enclosing block closes the stream, so the whole file is on disc before the first
        // read.
        std::ofstream out(file);
        const char* groups[] = {"spriteTypes", "objectTypes", "fonts"};
        const char* entries[] = {
            "spriteType = { name = \"GFX_%\" textureFile = \"gfx\\\\interface\\\\%.tga\" noOfFrames = 2 }",
            "arrowType = { name = \"arrow_%\" loadType = \"INGAME\" texture = \"arrow.dds\" size = { 1 2 3 } }",
            "font = { name = \"font_%\" fontname = \"Serif\" }"};
        for (int group = 0; group < 3; ++group)
        {
            out << groups[group] << " = {\n";
            // The groups share the numbers 0 to 4999 by their remainder modulo 3: 1667 sprites,
            // 1667 objects and 1666 fonts, 5000 entries with no number used twice.
            for (int index = group; index < 5000; index += 3)
            {
                std::string entry = entries[group];
                // Replaces every placeholder, as a sprite has one in its name and one in its
                // texture file. The loop ends because the digits put in contain no percent sign.
                for (std::size_t at = entry.find('%'); at != std::string::npos; at = entry.find('%'))
                    entry.replace(at, 1, std::to_string(index));
                out << "\t" << entry << "\n";
            }
            out << "}\n";
        }
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            // Each round reads into a new graphics object. The inner block ends while the clock is
            // paused, so neither making nor destroying the object is timed.
            CNullFrame frame;
            state.ResumeTiming();
            frame.Get().ReadTypeFile(file.c_str());
            state.PauseTiming();
        }
        // The clock must be running again when the loop goes on to its next round.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ReadGfxFile)->Unit(benchmark::kMillisecond);
} // namespace
