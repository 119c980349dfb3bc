// Rebuilding the statistics of 10,000 brigades, each carrying 8 technologies
// that add to its type and to other types. The data folder is written once
// into the system's temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/technologydataworld.h"
#include "source/units/subunit.h"
#include "source/units/subunitdatabase.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSubUnitCount = 10000;
constexpr int kTechnologyCount = 8;

// Runs only when technologies/all.txt does not exist yet, so a change to these texts has no effect
// until the old folder is deleted. That file is created last, after the other two are complete.
void WriteDataFiles(const fs::path& folder)
{
    fs::create_directories(folder / "common");
    fs::create_directories(folder / "units");
    fs::create_directories(folder / "technologies");
    std::ofstream(folder / "common" / "technology.txt") << "categories = { land }\nfolders = { all }\n";
    std::ofstream(folder / "units" / "types.txt")
        << "infantry_brigade = { type = land max_strength = 3 default_organisation = 30 soft_attack = 1 }\n"
           "artillery_brigade = { type = land max_strength = 1 soft_attack = 2 }\n";
    std::ofstream technologies(folder / "technologies" / "all.txt");
    // Each technology has a block for both types, although the benchmark builds only infantry
    // brigades.
    for (int index = 0; index < kTechnologyCount; ++index)
        technologies << "tech" << index << " = { additional_offset = 1\n"
                     << " infantry_brigade = { soft_attack = 0.1 defensiveness = 0.2 max_strength = 0.1 }\n"
                     << " artillery_brigade = { soft_attack = 0.3 }\n}\n";
}

// Goal: under 50 ms for all the brigades.
void BM_RebuildDefinition(benchmark::State& state)
{
    // Must be declared before the brigades: the type refers into the database this object loads
    // and frees, and the brigades are destroyed first.
    const CTechnologyDataWorld world("morvane-bench-subunits", WriteDataFiles);
    const CSubUnitDefinition& type = *GetSubUnitDataBase().GetSubUnit("infantry_brigade");
    std::vector<std::unique_ptr<CRegiment>> brigades;
    for (int index = 0; index < kSubUnitCount; ++index) {
        auto brigade = std::make_unique<CRegiment>();
        brigade->SetDefinition(type);
        // All entries of one brigade share a level from 1 to 4: brigade 0 gets 1 and brigade 5
        // gets 2, which makes 2,500 brigades of each level.
        for (CSubUnit::CTechnologyEntry& entry : brigade->GetTechnologyEntries())
            entry.level = 1 + index % 4;
        brigades.push_back(std::move(brigade));
    }
    for (auto _ : state) {
        // The levels stay as they were set, so each round rebuilds from the same input.
        for (const auto& brigade : brigades)
            brigade->RebuildDefinition();
        benchmark::DoNotOptimize(brigades.back()->GetDefinition().GetStatistic(kStatSoftAttack));
    }
}
BENCHMARK(BM_RebuildDefinition)->Unit(benchmark::kMillisecond);

} // namespace
