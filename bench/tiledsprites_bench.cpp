/*
 * Times the building of vertices for two stretched sprite types, a bordered frame and a repeated
 * tile, and a full draw of many framed windows. A shared fixture writes two small images and a
 * type file to a temporary folder and has the graphics read them, after which the benchmarks fetch
 * the types by name.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

#include "bench/nullgraphicsbench.h"
#include "morvanelib/graphics/corneredtilespritetype.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/resizeablespritetype.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
// A 1280 x 720 null device with a 64 x 64 frame of borders 16 and a 32 x 32
// tile, both read from a .gfx file.
class CTiledTypes : CNullGraphicsBench<CGraphics>
{
public:
    CTiledTypes()
    {
        const std::uint8_t grey[4] = {128, 128, 128, 255};
        // The unnamed streams close at the end of their statements, so images and type file are
        // complete before the graphics read them.
        std::ofstream(m_folder / "frame.tga", std::ios::binary) << MakeTga(64, 64, grey);
        std::ofstream(m_folder / "tile.tga", std::ios::binary) << MakeTga(32, 32, grey);
        std::ofstream(m_folder / "types.gfx")
            << "spriteTypes = { corneredTileSpriteType = { name = \"frame\" textureFile = \"" << (m_folder / "frame.tga")
            << "\" borderSize = { x = 16 y = 16 } } resizeableSpriteType = { name = \"tiles\" textureFile = \""
            << (m_folder / "tile.tga") << "\" } }\n";
        m_graphics->ReadTypeFile((m_folder / "types.gfx").c_str());
        m_graphics->LoadStartupTypes();
    }
    CGraphics& Graphics() { return *m_graphics; }
    // Name and class must match the entry in types.gfx, as the result of the cast is dereferenced
    // at once.
    CCorneredTileSpriteType& Frame() { return *dynamic_cast<CCorneredTileSpriteType*>(m_graphics->FindSpriteType("frame")); }
    CResizeableSpriteType& Tiles() { return *dynamic_cast<CResizeableSpriteType*>(m_graphics->FindSpriteType("tiles")); }

private:
    CTempDirectory m_folder;
};

// Goal: under 50 us.
void BM_NineSliceRebuild(benchmark::State& state)
{
    CTiledTypes types;
    CCorneredTileSpriteType& frame = types.Frame();
    frame.SetSize(1024, 768);
    for (auto _ : state)
    {
        frame.Build(0);
        benchmark::DoNotOptimize(frame.GetVertices().data());
    }
}
BENCHMARK(BM_NineSliceRebuild)->Unit(benchmark::kMicrosecond);

// Goal: under 0.1 ms.
void BM_ScreenOfTiles(benchmark::State& state)
{
    CTiledTypes types;
    CResizeableSpriteType& tiles = types.Tiles();
    // With tiles of 32 this is 40 columns but 22.5 rows, so the height is no whole number of
    // tiles.
    tiles.SetSize(1280, 720);
    for (auto _ : state)
    {
        tiles.BuildTiles(0, 0.0f);
        benchmark::DoNotOptimize(tiles.GetVertices().data());
    }
}
BENCHMARK(BM_ScreenOfTiles)->Unit(benchmark::kMicrosecond);

// Goal: under 0.5 ms. A hundred windows framed by one type at sizes of
// their own, so that every draw builds again.
void BM_FramedWindowsPass(benchmark::State& state)
{
    CTiledTypes types;
    CGraphics& graphics = types.Graphics();
    // Declared after the types, so the windows are destroyed first, while the graphics they were
    // added to still exist.
    std::vector<std::unique_ptr<C2dObject>> windows;
    for (int index = 0; index < 100; ++index)
    {
        std::unique_ptr<C2dObject> window(types.Frame().CreateInstance(graphics, graphics.GetScreenSize()));
        // Two sizes share one integer: index 8 puts 208 in the low 16 bits and 121 above them. The
        // low part runs from 200 to 299, so no two windows are alike.
        window->SetParameter((200 + index) | (120 + index % 7) << 16);
        window->SetLocalPosition({index % 10 * 100, index / 10 * 60});
        window->Show();
        graphics.Add2dObject(window.get(), nullptr);
        windows.push_back(std::move(window));
    }
    for (auto _ : state)
        graphics.DrawAll(false);
}
BENCHMARK(BM_FramedWindowsPass)->Unit(benchmark::kMicrosecond);
} // namespace
