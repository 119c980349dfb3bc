// A province's scaled copy of a named modifier, which the day's totals make
// afresh for every province whose revolt risk, manpower or nationalism
// counts: a new modifier of every type, the named one's values, a scale.

#include <benchmark/benchmark.h>

#include <memory>

#include "source/modifiers/modifiertype.h"
#include "source/modifiers/staticmodifier.h"

namespace
{

void BM_ScaledModifierCopy(benchmark::State& state)
{
    RegisterModifierTypes();
    CStaticModifier named("revolt_risk");
    named.AddValue(CModifierEntry(CFixedPoint(1), GetModifierDefinition(kModifierLocalRevoltRisk)));
    named.AddValue(CModifierEntry(CFixedPoint(2), GetModifierDefinition(kModifierLocalManpower)));
    for (auto _ : state) {
        auto copy = std::make_unique<CStaticModifier>();
        *copy = named;
        copy->Scale(CFixedPoint(3));
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_ScaledModifierCopy);

} // namespace
