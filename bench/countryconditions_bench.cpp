#include <benchmark/benchmark.h>

#include "bench/countryworld.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/config/flags.h"
#include "source/config/variables.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/source/common/tokentext.h"

namespace
{

// Ten country leaves (date, stockpile, values, flags, a variable) asked of
// each of the 150 countries; every other country holds the flag and the
// variable, so the walk stops at different leaves.
void BM_TenCountryLeavesForEveryCountry(benchmark::State& state)
{
    GetCountryWorld();
    InitKeywordTree();
    GetCurrentGameState().SetDate(CKovDate(1937, 6, 1));
    GetCurrentGameState().GetFlags().SetFlag("bench_flag");
    for (int index = 1; index < GetCountryDataBase().GetCount(); index += 2) {
        GetCountryDataBase().GetCountry(index)->GetFlags().SetFlag("bench_flag");
        GetCountryDataBase().GetCountry(index)->GetVariables().SetVariable("bench_variable", CFixedPoint(3));
    }
    CAndTrigger condition;
    ReadFromText(condition, "year = 1936 month = 2 money = -1000 manpower = 0 national_unity = 0 dissent = 0 "
                            "neutrality = 0 has_global_flag = bench_flag has_country_flag = bench_flag "
                            "check_variable = { which = bench_variable value = 2 }");
    for (auto _ : state) {
        int holding = 0;
        for (int index = 1; index < GetCountryDataBase().GetCount(); ++index) {
            CEventScope scope(0);
            scope.SetCountry(GetCountryDataBase().GetTagOfIndex(index));
            holding += condition.IsTrue(scope) ? 1 : 0;
        }
        benchmark::DoNotOptimize(holding);
    }
}
BENCHMARK(BM_TenCountryLeavesForEveryCountry)->Unit(benchmark::kMicrosecond);

} // namespace
