// A tutorial's frame on the sample world: the running page checks its
// condition of ten country conditions that hold but for the last, on the
// null device and a screen without windows.
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/loadedsampleworld.h"
#include "source/app/kovidler.h"
#include "source/frontend/tutorial.h"

namespace
{

const char kChapter[] = "chapter = {\n"
                        "country = GER\n"
                        "page = { trigger = {\n"
                        "year = 1936 year = 1930 year = 1900 month = 0 war = no\n"
                        "tag = GER exists = GER exists = ITA tag = GER\n"
                        "has_country_flag = bench_pending\n"
                        "} }\n"
                        "}\n";

void BM_TutorialUpdate(benchmark::State& state)
{
    CLoadedSampleWorld world;
    {
        std::filesystem::remove_all("tutorial");
        std::filesystem::create_directory("tutorial");
        std::ofstream("tutorial/bench.txt") << kChapter;
    }
    CKovIdler idler;
    SetCurrentIdler(&idler);
    CTutorial tutorial;
    tutorial.GoToPage(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(tutorial.Update());
    SetCurrentIdler(nullptr);
}
BENCHMARK(BM_TutorialUpdate);

} // namespace
