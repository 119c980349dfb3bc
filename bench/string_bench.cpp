/*
 * Measures the hashing of 4,000 string keys that are built once, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "morvanelib/core/string.h"

namespace
{

// Keys shaped like the game's: province and country names, localisation keys.
std::vector<CString> MakeKeys()
{
    std::vector<CString> keys;
    // Index 12 gives PROV12_desc_ followed by the byte 0xE9, so every key also has a character
    // outside ASCII.
    for (int index = 0; index < 4000; ++index)
        keys.push_back("PROV" + CString::FromInt(index) + CString("_desc_\xE9"));
    return keys;
}

void BM_StringGetHash(benchmark::State& state)
{
    const std::vector<CString> keys = MakeKeys();
    for (auto _ : state)
    {
        unsigned int buckets = 0;
        // Summing the bucket numbers makes every hash count towards the result that is kept.
        for (const CString& key : keys)
            buckets += key.GetHash() % 8191u;
        benchmark::DoNotOptimize(buckets);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

} // namespace

BENCHMARK(BM_StringGetHash);
