/*
 * Times two script conditions, one on a country's divisions and one on its sub-units, each asked
 * of every country in turn. A local world generates the country and unit files, loads them into
 * the global databases, fills each country with armies and parses both conditions. Each benchmark
 * builds its own world before the timed loop and tears it down after, so the global databases are
 * free for the next one.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "source/units/subunitdatabase.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kCountries = 150;
constexpr int kUnitsPerCountry = 200;

// 150 countries of 200 land units each, every third a single brigade of
// the database's militia; the division and sub-unit conditions are asked of
// every country.
class CDivisionWorld
{
public:
    CDivisionWorld()
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        CTempDirectory folder;
        std::string countries;
        // Tags count up in base 26 after the X: index 0 gives XAA, 26 gives XBA and 149, the last,
        // gives XFT.
        for (int index = 0; index < kCountries; ++index)
            countries += std::string{'X', static_cast<char>('A' + index / 26), static_cast<char>('A' + index % 26)} +
                         " = { }\n";
        WriteFileBytes(folder / "countries.txt", countries);
        GetCountryDataBase().Load(OpenDataFile((folder / "countries.txt").c_str()));
        WriteFileBytes(folder / "units.txt", "militia_brigade = { type = land }\n");
        GetSubUnitDataBase().LoadFile(*OpenDataFile((folder / "units.txt").c_str()));
        const CSubUnitDefinition& militia = *GetSubUnitDataBase().GetSubUnit("militia_brigade");
        // Index 0 is left out here and in CountHolding; the generated countries start at 1.
        for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
            CCountry& country = *GetCountryDataBase().GetCountry(index);
            for (int unit = 0; unit < kUnitsPerCountry; ++unit) {
                auto* army = new CArmy();
                // Units 0, 3 and so on to 198 are single militia brigades, 67 per country; the
                // other 133 have three sub-units each.
                if (unit % 3 == 0)
                    AddSubUnitOf(*army, militia);
                else
                    AddSubUnits(*army, 3);
                country.AddUnit(army);
            }
        }
        // The 134 is one more than the 133 larger units of a country, and the 6700 is far above
        // its 67 militia brigades.
        ReadFromText(m_divisions, "total_amount_of_divisions = 134");
        ReadFromText(m_subUnits, "militia_brigade = 6700");
    }
    ~CDivisionWorld()
    {
        // The countries go before the sub-unit definitions, because their units' brigades were
        // made from the militia definition.
        ShutdownCountryDataBase();
        FreeSubUnitDataBase();
        ShutdownIDSystem();
    }

    CAndTrigger& GetDivisionCondition() { return m_divisions; }
    CAndTrigger& GetSubUnitCondition() { return m_subUnits; }

private:
    CAndTrigger m_divisions;
    CAndTrigger m_subUnits;
};

// How many countries the condition holds for.
int CountHolding(CAndTrigger& condition)
{
    int holding = 0;
    for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
        // A fresh scope per country, so nothing set for one carries over to the next.
        CEventScope scope(0);
        scope.SetCountry(GetCountryDataBase().GetTagOfIndex(index));
        holding += condition.IsTrue(scope) ? 1 : 0;
    }
    return holding;
}

void BM_DivisionConditionForEveryCountry(benchmark::State& state)
{
    CDivisionWorld world;
    // With index 0 besides the 150 generated countries, a full load counts at least 151.
    if (GetCountryDataBase().GetCount() <= kCountries) {
        state.SkipWithError("the countries did not load");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CountHolding(world.GetDivisionCondition()));
}
BENCHMARK(BM_DivisionConditionForEveryCountry)->Unit(benchmark::kMicrosecond);

void BM_SubUnitConditionForEveryCountry(benchmark::State& state)
{
    CDivisionWorld world;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountHolding(world.GetSubUnitCondition()));
}
BENCHMARK(BM_SubUnitConditionForEveryCountry)->Unit(benchmark::kMicrosecond);

} // namespace
