#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/openglframe.h"
#include "morvanelib/graphics/deviceresources.h"
#include "morvanelib/graphics/font.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/maskedspritetype.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/support/fixturepath.h"

namespace
{
// The sample game's folder as the working directory, with the Linux
// platform to find its files.
class CSampleFolder
{
public:
    CSampleFolder() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(FixturePath("/../../game"));
        SetSystemInterface(new CSystem());
    }
    ~CSampleFolder()
    {
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }

private:
    std::filesystem::path m_previous;
};

// A tooltip of three wrapped lines, 300 pixels wide, rendered by the
// sample's "serif_16" over the window frame's nine parts into the texture
// of the last run. Goal: under 1 ms on llvmpipe.
void BM_TooltipIntoTexture(benchmark::State& state)
{
    CSampleFolder folder;
    COpenGLFrame frame(state);
    if (!frame.Get())
        return;
    CGraphics& graphics = *frame.Get();
    graphics.ReadTypeFile("interface/core.gfx");
    auto* font = dynamic_cast<CFont*>(graphics.GetFont("serif_16"));
    const int slot = graphics.GetTextureHandler().LoadTexture("gfx/interface/window_frame.tga", true);
    if (font == nullptr || slot < 0)
    {
        state.SkipWithError("no sample font or frame");
        return;
    }
    CTextTextureRequest request;
    request.text = "Infantry Division: 12,000 men, 36 guns. Supplies for nine days; the roads to the front are "
                   "muddy and the bridges at the river are down.";
    request.background = graphics.GetTextureHandler().GetTexture(slot);
    request.backgroundSize = {64, 64};
    request.maxWidth = 300;
    request.border = {8, 8};
    std::unique_ptr<CTexture> texture;
    CTextTextureResult result;
    for (auto _ : state)
    {
        texture = font->RenderTextToTexture(std::move(texture), request, result);
        benchmark::DoNotOptimize(texture.get());
    }
    texture.reset();
    graphics.GetTextureHandler().ReleaseTexture(slot);
}
BENCHMARK(BM_TooltipIntoTexture)->Unit(benchmark::kMillisecond);

// 100,000 point tests of the sample's country shield, read on its mask and
// frame. Goal: under 5 ms.
void BM_ShieldTransparency(benchmark::State& state)
{
    CSampleFolder folder;
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
    graphics.ReadTypeFile("interface/core.gfx");
    auto* type = dynamic_cast<CMaskedSpriteType*>(graphics.FindSpriteType("GFX_country_shield"));
    if (type == nullptr)
    {
        state.SkipWithError("no sample shield");
        return;
    }
    type->Load(graphics);
    for (auto _ : state)
    {
        int transparent = 0;
        for (int index = 0; index < 100000; ++index)
            transparent += type->IsTransparentAt({index % 64, index / 64 % 64}, 1) ? 1 : 0;
        benchmark::DoNotOptimize(transparent);
    }
    type->Unload(graphics);
}
BENCHMARK(BM_ShieldTransparency)->Unit(benchmark::kMillisecond);
} // namespace
