/*
 * Times loading one image file through the texture handler on a null graphics device. Each
 * benchmark makes its image bytes in memory; the shared loader writes them to a temporary folder
 * and sets up the system interface and graphics, all before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/graphics/texturehandler.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/morvanelib/graphics/texturebytes.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{
void LoadRepeatedly(benchmark::State& state, const std::string& bytes, const char* name)
{
    CTempDirectory folder;
    std::ofstream(folder / name, std::ios::binary) << bytes;
    const CString path((folder / name).c_str());
    SetSystemInterface(new CSystem());
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    CTextureHandler& textures = graphics.GetTextureHandler();
    for (auto _ : state)
    {
        // Each round gives back the slot it took inside the timed part, so the time covers load
        // and release together.
        const int slot = textures.LoadTexture(path, true);
        benchmark::DoNotOptimize(textures.GetTexture(slot));
        textures.ReleaseTexture(slot);
    }
    ReleaseSystemInterface();
}

// Goal: under 5 ms.
void BM_LoadDxt5DdsWithMips(benchmark::State& state)
{
    // Eleven levels are the full mip chain of a 1024-pixel side, halved from 1024 down to 1.
    LoadRepeatedly(state, MakeDds(1024, 1024, "DXT5", 11, MakeSolidDxt5Block(0x07E0)), "big.dds");
}
BENCHMARK(BM_LoadDxt5DdsWithMips)->Unit(benchmark::kMillisecond);

// Goal: under 20 ms.
void BM_Load32BitTga(benchmark::State& state)
{
    const std::uint8_t color[4] = {10, 200, 30, 255};
    LoadRepeatedly(state, MakeTga(1024, 1024, color), "big.tga");
}
BENCHMARK(BM_Load32BitTga)->Unit(benchmark::kMillisecond);
} // namespace
