/*
 * Times CTernary::Find on a tree of 4,000 generated names, filled either in bulk with a rebuild or
 * by plain adds. The benchmarks share one lookup loop and differ in the bulk flag and in the seed
 * of the names looked up: seed 1 repeats the tree's own keys, seed 2 generates others.
 */
#include "morvanelib/core/ternary.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kKeyCount = 4000;

// Keyword-like names of mixed case, fixed for every run.
std::vector<std::string> MakeKeys(unsigned int seed)
{
    std::vector<std::string> keys;
    unsigned int state = seed;
    for (int index = 0; index < kKeyCount; ++index) {
        std::string key;
        const int length = 4 + index % 12;
        for (int position = 0; position < length; ++position) {
            // Letters are taken from bit 16 up, because the low bits of such a generator repeat in
            // short cycles.
            state = state * 1103515245u + 12345u;
            const char letter = static_cast<char>('a' + (state >> 16) % 26);
            key += position == 0 && state & 0x100 ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        // The index keeps names distinct even where the letters agree: index 13 gives five letters
        // and _13.
        key += '_' + std::to_string(index);
        keys.push_back(key);
    }
    return keys;
}

void Fill(CTernary<int, -1>& tree, const std::vector<std::string>& keys, bool bulk)
{
    if (bulk)
        tree.SetBulkMode();
    for (int index = 0; index < static_cast<int>(keys.size()); ++index)
        tree.Add(keys[index].c_str(), index);
    if (bulk)
        tree.Rebuild();
}

void Lookup(benchmark::State& state, bool bulk, unsigned int lookupSeed)
{
    CTernary<int, -1> tree;
    Fill(tree, MakeKeys(1), bulk);
    const std::vector<std::string> lookups = MakeKeys(lookupSeed);
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.Find(lookups[next].c_str()));
        next = (next + 1) % lookups.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TernaryFindRebuilt(benchmark::State& state)
{
    Lookup(state, true, 1);
}

void BM_TernaryFindDirect(benchmark::State& state)
{
    Lookup(state, false, 1);
}

void BM_TernaryFindAbsent(benchmark::State& state)
{
    Lookup(state, true, 2);
}

}  // namespace

BENCHMARK(BM_TernaryFindRebuilt);
BENCHMARK(BM_TernaryFindDirect);
BENCHMARK(BM_TernaryFindAbsent);
