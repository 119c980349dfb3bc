#include <benchmark/benchmark.h>

#include <string>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/common/datafile.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "source/units/unit.h"
#include "tests/source/units/unitbuilder.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/units/unitbuilder.h"

namespace
{

constexpr int kCountries = 150;
constexpr int kUnitsPerCountry = 200;

// 150 countries of 200 land units each, every third a single brigade; the
// division condition is asked of every country.
class CDivisionWorld
{
public:
    CDivisionWorld()
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        CTempDirectory folder;
        std::string countries;
        for (int index = 0; index < kCountries; ++index)
            countries += std::string{'X', static_cast<char>('A' + index / 26), static_cast<char>('A' + index % 26)} +
                         " = { }\n";
        WriteFileBytes(folder / "countries.txt", countries);
        GetCountryDataBase().Load(OpenDataFile((folder / "countries.txt").c_str()));
        for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
            CCountry& country = *GetCountryDataBase().GetCountry(index);
            for (int unit = 0; unit < kUnitsPerCountry; ++unit) {
                auto* army = new CArmy();
                AddSubUnits(*army, unit % 3 == 0 ? 1 : 3);
                country.AddUnit(army);
            }
        }
        ReadFromText(m_condition, "total_amount_of_divisions = 134");
    }
    ~CDivisionWorld()
    {
        ShutdownCountryDataBase();
        ShutdownIDSystem();
    }

    CAndTrigger& GetCondition() { return m_condition; }

private:
    CAndTrigger m_condition;
};

void BM_DivisionConditionForEveryCountry(benchmark::State& state)
{
    CDivisionWorld world;
    if (GetCountryDataBase().GetCount() <= kCountries) {
        state.SkipWithError("the countries did not load");
        return;
    }
    for (auto _ : state) {
        int holding = 0;
        for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
            CEventScope scope(0);
            scope.SetCountry(GetCountryDataBase().GetTagOfIndex(index));
            holding += world.GetCondition().IsTrue(scope) ? 1 : 0;
        }
        benchmark::DoNotOptimize(holding);
    }
}
BENCHMARK(BM_DivisionConditionForEveryCountry)->Unit(benchmark::kMicrosecond);

} // namespace
