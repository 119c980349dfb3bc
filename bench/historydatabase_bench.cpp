// The history database on the generated world of 10,000 provinces: loading
// a history file per province and per country, and the two executions of a
// new game with the owner areas rebuilt after each.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/countryworld.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/game/kovdate.h"
#include "source/history/historydatabase.h"
#include "source/map/area.h"
#include "source/map/map.h"
#include "source/map/province.h"

namespace
{

namespace fs = std::filesystem;

const CKovDate kStart(1936, 1, 1);

std::string Letters(const CCountryTag& tag)
{
    return tag.GetLetters();
}

// A file per land province with its owner as in the shared world, a
// manpower and a dated change after the start; a file per country.
void WriteHistory(const CMap& map)
{
    fs::remove_all("history");
    fs::create_directories("history/provinces");
    fs::create_directories("history/countries");
    for (int id = 1; id < map.GetNumProvinces(); ++id) {
        const CProvince* province = map.GetProvince(id);
        if (!province || province->GetOwner().IsNull())
            continue;
        const std::string owner = Letters(province->GetOwner());
        std::ofstream(fs::path("history/provinces") / (std::to_string(id) + " - p.txt"))
            << "owner = " << owner << "\ncontroller = " << owner << "\nadd_core = " << owner
            << "\nmanpower = 2\n1939.9.1 = { add_core = C00 }\n";
    }
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        const CCountry& country = *GetCountryDataBase().GetCountry(index);
        const CList<int>& owned = country.GetOwnedProvinces();
        std::ofstream(fs::path("history/countries") / (Letters(country.GetCountryTag()) + " - c.txt"))
            << "capital = " << (owned.IsEmpty() ? 0 : owned.GetHeadData()) << "\nnational_unity = 60\n";
    }
}

// The shared world with its history folder written once.
void PrepareWorld()
{
    GetCountryWorld();
    static const bool written = (WriteHistory(*GetMap()), true);
    (void)written;
}

void BM_LoadHistory(benchmark::State& state)
{
    PrepareWorld();
    for (auto _ : state)
        GetHistoryDataBase().LoadHistory();
    state.counters["provinces"] = GetMap()->GetNumProvinces();
    GetHistoryDataBase().Reset();
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);

// Undated entries, then the dated ones up to the start; moving back again
// is not timed.
void BM_NewGameExecution(benchmark::State& state)
{
    PrepareWorld();
    CHistoryDataBase& history = GetHistoryDataBase();
    history.LoadHistory();
    for (auto _ : state) {
        history.Execute(kHistoryFirstRunStart, kHistoryFirstRunEnd);
        history.Execute(kHistoryFirstRunEnd, kStart);
        state.PauseTiming();
        history.Execute(kStart, kHistoryFirstRunStart);
        state.ResumeTiming();
    }
    history.Reset();
    DestroyAllOwnerAreas();
}
BENCHMARK(BM_NewGameExecution)->Unit(benchmark::kMillisecond);

} // namespace
