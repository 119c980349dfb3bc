/*
 * Times the drawing of 80-character texts by CBitmapFont on a null graphics system, with and
 * without the help of the font's cache. DrawTexts serves both benchmarks, making the font and
 * texts once before the timed loop. The cached run draws no more texts than the cache holds, while
 * the uncached run calls OnDeviceLost after each round so that the next starts afresh.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "morvanelib/graphics/bitmapfont.h"
#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "tests/support/fixturepath.h"

namespace
{
// 100 texts of 80 characters, each different from the first character on.
std::vector<CScreenTextRequest> MakeTexts()
{
    std::vector<CScreenTextRequest> texts(100);
    for (std::size_t index = 0; index < texts.size(); ++index)
    {
        // The leading number sets the texts apart. "7 " grows by thirteen repeats to exactly 80
        // characters, "42 " to 81, which substr cuts to 80.
        std::string text = std::to_string(index) + " ";
        while (text.size() < 80)
            text += "AB BA ";
        texts[index].text = CString(text.substr(0, 80).c_str());
        texts[index].y = static_cast<int>(index);
        texts[index].width = 400;
    }
    return texts;
}

void DrawTexts(benchmark::State& state, bool cached)
{
    SetSystemInterface(new CSystem());
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    {
        // The font and graphics end with this block, before the system interface is released.
        CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
        CBitmapFont font(graphics);
        font.ReadDescription(FixturePath("/fonts/sample.fnt").c_str());
        const std::vector<CScreenTextRequest> texts = MakeTexts();
        // Only the last 40 texts stay in the cache.
        const std::size_t first = cached ? texts.size() - CBitmapFont::kCacheSize : 0;
        for (auto _ : state)
        {
            graphics.BeginScene(false);
            for (std::size_t index = first; index < texts.size(); ++index)
                font.DrawText(texts[index]);
            // This call lies inside the timed loop, so its cost counts towards the uncached time.
            if (!cached)
                font.OnDeviceLost();
        }
    }
    ReleaseSystemInterface();
}

// Goal: 100 texts under 1 ms.
void BM_DrawTextUncached(benchmark::State& state)
{
    DrawTexts(state, false);
}
BENCHMARK(BM_DrawTextUncached)->Unit(benchmark::kMillisecond);

// Goal: 40 cached texts under 0.1 ms.
void BM_DrawTextCached(benchmark::State& state)
{
    DrawTexts(state, true);
}
BENCHMARK(BM_DrawTextCached)->Unit(benchmark::kMicrosecond);
} // namespace
