#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/loadedsampleworld.h"
#include "morvanelib/input/inputeventlist.h"
#include "source/country/country.h"
#include "source/country/countrytag.h"
#include "source/game/gamestate.h"
#include "source/views/diplomacy/diplomacyview.h"
#include "tests/source/views/viewscreen.h"

namespace
{

constexpr int kListedCountries = 500;
constexpr int kLettersInTag = 26;

// "QAA", "QAB" ...: tags no sample country takes.
std::string ExtraTag(int index)
{
    return std::string("Q") + static_cast<char>('A' + index / kLettersInTag) +
           static_cast<char>('A' + index % kLettersInTag);
}

// Countries enough to list, each defined like Albania.
void AddCountries(const std::filesystem::path& game)
{
    std::ofstream list(game / "common/countries.txt", std::ios::app);
    for (int index = 0; index < kListedCountries; ++index)
        list << ExtraTag(index) << " = \"countries/Albania.txt\"\n";
}

// Every country exists for the list: one without land is given the
// capital of Germany to count as owning it.
void GiveEveryCountryLand()
{
    const int province = LookupCountryTag("GER").GetCountry()->GetCapital();
    for (int index = 0; index < kListedCountries; ++index) {
        if (CCountry* country = LookupCountryTag(ExtraTag(index).c_str()).GetCountry())
            country->AddOwnedProvince(province);
    }
}

// One frame of the open view on the sample, listing the majors.
void BM_DiplomacyViewRefresh(benchmark::State& state)
{
    const CLoadedSampleWorld world;
    CViewScreen screen;
    CDiplomacyView view(screen.owner);
    view.Show();
    view.Refresh();
    for (auto _ : state) {
        view.Refresh();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DiplomacyViewRefresh)->Unit(benchmark::kMicrosecond);

// The "all" filter over 500 countries: sorted by name and their rows made.
void BM_DiplomacyViewShowAll(benchmark::State& state)
{
    const CLoadedSampleWorld world(AddCountries);
    CViewScreen screen;
    GiveEveryCountryLand();
    CDiplomacyView view(screen.owner);
    view.Show();
    CInputEventList events;
    for (auto _ : state) {
        view.ShowAll();
        benchmark::ClobberMemory();
        state.PauseTiming();
        // The GUI frees the released rows of the list before.
        screen.gui->HandleInput(nullptr, nullptr, events);
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(view.GetListedCountries().GetSize());
}
BENCHMARK(BM_DiplomacyViewShowAll)->Unit(benchmark::kMillisecond);

} // namespace
