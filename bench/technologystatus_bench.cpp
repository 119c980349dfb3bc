// Recomputing a country's research state: a level in each of 400
// technologies, each with statistics, build modifiers and a sub-unit block,
// over 60 sub-unit types. The data folder is written once into the system's
// temporary folder.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/technologydataworld.h"
#include "source/country/country.h"
#include "source/economy/technology.h"
#include "source/economy/technologystatus.h"
#include "source/units/subunitdatabase.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTypeCount = 60;
// With 60 types, 400 technologies do not divide evenly: types 0 to 39 are named by seven
// technologies each and types 40 to 59 by six.
constexpr int kTechnologyCount = 400;

// The types file and the technologies both take their names from here, so the references between
// them cannot drift apart.
std::string TypeKey(int index)
{
    return "type" + std::to_string(index);
}

// Called only while technologies/all.txt does not exist, so after a change here the old folder has
// to be deleted first. Both named streams are closed on return, before the databases are loaded.
void WriteDataFiles(const fs::path& folder)
{
    fs::create_directories(folder / "common");
    fs::create_directories(folder / "units");
    fs::create_directories(folder / "technologies");
    std::ofstream(folder / "common" / "technology.txt") << "categories = { land sea }\nfolders = { all }\n";
    std::ofstream types(folder / "units" / "types.txt");
    for (int index = 0; index < kTypeCount; ++index)
        types << TypeKey(index) << " = { type = land soft_attack = 1 }\n";
    std::ofstream technologies(folder / "technologies" / "all.txt");
    for (int index = 0; index < kTechnologyCount; ++index) {
        technologies << "tech" << index << " = {\n start_year = 1936 first_offset = 1937 additional_offset = 1\n"
                     << " ic_efficiency = 0.01 supply_throughput = 0.02 research_efficiency = 0.01\n"
                     << " " << TypeKey(index % kTypeCount) << " = { soft_attack = 0.1 hard_attack = 0.1 }\n"
                     << " build_cost_ic_modifier = {";
        // The bound is inclusive, so each list holds 61 values for the 60 types.
        for (int type = 0; type <= kTypeCount; ++type)
            technologies << " 0.01";
        technologies << " }\n activate_unit = " << TypeKey(index % kTypeCount) << "\n}\n";
    }
}

// The research state of one country over the data.
class CResearchWorld
{
public:
    // The data member is declared first, so the databases are loaded before the country is created
    // and are freed only after it is gone.
    CResearchWorld() : m_data("morvane-bench-technologies", WriteDataFiles)
    {
        m_country = std::make_unique<CCountry>(CCountryTag("GER", 1));
        const CTechnologyDataBase& dataBase = GetTechnologyDataBase();
        // The loop starts at index 1 and the levels cycle through 2, 3 and 1, so no technology it
        // visits stays at level 0.
        for (int index = 1; index < dataBase.GetNumberOfTechnologies(); ++index)
            m_country->GetTechnologyStatus().SetLevel(*dataBase.GetTechnology(index), 1 + index % 3);
    }

    CTechnologyStatus& GetStatus() const { return m_country->GetTechnologyStatus(); }

private:
    CTechnologyDataWorld m_data;
    std::unique_ptr<CCountry> m_country;
};

// Goal: under 0.5 ms a recompute.
void BM_RecomputeTechnologyStatus(benchmark::State& state)
{
    CResearchWorld world;
    for (auto _ : state) {
        // No level changes between rounds, so every recompute starts from the same research. One
        // value is read afterwards to keep the result in use.
        world.GetStatus().Recompute();
        benchmark::DoNotOptimize(world.GetStatus().GetValue(kTechIcEfficiency));
    }
}
BENCHMARK(BM_RecomputeTechnologyStatus)->Unit(benchmark::kMicrosecond);

} // namespace
