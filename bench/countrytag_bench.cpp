#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/diplomacyworld.h"
#include "source/country/countrytag.h"

namespace
{

// Every tag of the 150 countries looked up by its letters, as a save's
// reading does for each relation, owner and controller it holds. Buckets of
// lists before, of arrays after, the same instructions: side by side in turn
// at a load average of 6, medians of 5 runs, 2.64, 2.30, 2.11, 2.47 and
// 2.94 us before, 2.33, 2.07, 2.03, 2.50 and 1.91 us after. Here the list
// nodes lie together; in the generated world's week load, where they do
// not, the lookup's share of the samples fell from 2.25 to 1.30 % (perf).
void BM_CountryTagLookup(benchmark::State& state)
{
    const CDiplomacyWorld world(0);
    std::vector<CString> letters;
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index)
        letters.push_back(CCountryTag::GetTagOfIndex(index).GetString());
    for (auto _ : state) {
        for (const CString& text : letters)
            benchmark::DoNotOptimize(LookupCountryTag(text));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(letters.size()));
}
BENCHMARK(BM_CountryTagLookup)->Unit(benchmark::kMicrosecond);

} // namespace
