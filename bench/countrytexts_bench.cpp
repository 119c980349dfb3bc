/*
 * Times how one country's diplomacy tooltip is built in a world made with kAgreements, after
 * thirty two-country wars are started in it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/diplomacyworld.h"
#include "source/diplomacy/war.h"

namespace
{

constexpr int kAgreements = 400;
constexpr int kWars = 30;

// The world's countries 1 to 60 fight in pairs, each pair its own war.
std::vector<std::unique_ptr<CWar>> StartWars()
{
    // Owns the wars through pointers, so a war keeps its address when the vector grows and the
    // relations can be given raw pointers to it.
    std::vector<std::unique_ptr<CWar>> wars;
    for (int index = 0; index < kWars; ++index) {
        // Index 0 pairs countries 1 and 2, index 29 pairs 59 and 60, so no country is in two wars.
        const CCountryTag attacker = CCountryTag::GetTagOfIndex(2 * index + 1);
        const CCountryTag defender = CCountryTag::GetTagOfIndex(2 * index + 2);
        wars.push_back(std::make_unique<CWar>());
        wars.back()->AddAttacker(attacker, false, false);
        wars.back()->AddDefender(defender, false, false);
        attacker.GetCountry()->GetRelation(defender)->SetWar(wars.back().get());
        defender.GetCountry()->GetRelation(attacker)->SetWar(wars.back().get());
    }
    return wars;
}

void BM_DiplomacyTooltip(benchmark::State& state)
{
    const CDiplomacyWorld world(kAgreements);
    // Held until the timing ends, as the relations were given raw pointers.
    const std::vector<std::unique_ptr<CWar>> wars = StartWars();
    const CCountry& country = *GetCountryDataBase().GetCountry(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(country.GetDiplomacyTooltip());
}
BENCHMARK(BM_DiplomacyTooltip)->Unit(benchmark::kMicrosecond);

} // namespace
