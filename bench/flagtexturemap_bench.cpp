/*
 * Times loading the sample game's flags into one texture, with and without a usable cache. Both
 * benchmarks run the same helper, which derives a country list from the flag files, loads the
 * atlas once to fill the cache, then times further loads into the same atlas.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "morvanelib/graphics/graphics.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/settings/graphicssettings.h"
#include "morvanelib/tokens/textlexer.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/app/flagtexturemap.h"
#include "source/country/countrydatabase.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/support/fixturepath.h"

namespace
{
const std::string kFlags = FixturePath("/../../game/gfx/flags/");

// The sample game's flags for countries of their tags, the cache in a
// folder of its own; a rebuild first drops the cached list.
void LoadSampleAtlas(benchmark::State& state, bool rebuild)
{
    SetSystemInterface(new CSystem());
    CGraphicsSettings settings;
    settings.SetFullScreen(false);
    {
        CGraphics graphics(std::make_unique<CNullGraphicsSystem>(), settings);
        CTempDirectory cache;
        std::ofstream countries(cache / "countries.txt");
        for (const auto& entry : std::filesystem::directory_iterator(kFlags))
        {
            // Only names of exactly three characters count as tags: GER.tga gives a country, while
            // a longer stem such as GER_1 is skipped.
            if (entry.path().extension() == ".tga" && entry.path().stem().string().size() == 3)
                countries << entry.path().stem().string() << " = { }\n";
        }
        // Closing flushes the text to disk before the lexer opens the file.
        countries.close();
        CCountryDataBase database;
        database.Load(std::make_unique<CTokenReader>(new CTextLexer((cache / "countries.txt").c_str()),
                                                     CString("UNNAMED_SESSION")));
        CFlagPaths paths;
        paths.cacheFolder = CString((cache / "").c_str());
        paths.baseFolder = CString(kFlags.c_str());
        CFlagTextureMap atlas(93, 64);
        // This untimed load writes the cache, so that the first timed pass already finds it.
        atlas.Load(paths, database, graphics.GetDevice(), nullptr);
        for (auto _ : state)
        {
            // Without its list the cache cannot be reused. The removal is inside the timed loop
            // and counts towards the result.
            if (rebuild)
                std::filesystem::remove(cache / "flagfiles.txt");
            atlas.Load(paths, database, graphics.GetDevice(), nullptr);
            benchmark::DoNotOptimize(atlas.GetTexture());
        }
    }
    // The inner block has ended by now, so the atlas, database and graphics are destroyed before
    // the system interface is released.
    ReleaseSystemInterface();
}

// Goal: under 0.5 s.
void BM_RebuildSampleFlagAtlas(benchmark::State& state)
{
    LoadSampleAtlas(state, true);
}
BENCHMARK(BM_RebuildSampleFlagAtlas)->Unit(benchmark::kMillisecond);

// Goal: under 50 ms.
void BM_LoadSampleFlagAtlas(benchmark::State& state)
{
    LoadSampleAtlas(state, false);
}
BENCHMARK(BM_LoadSampleFlagAtlas)->Unit(benchmark::kMillisecond);
} // namespace
