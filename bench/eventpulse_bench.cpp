/*
 * Times the two halves of random event handling on a generated world: rebuilding the candidates,
 * and one daily pulse over them. The world class creates the countries and events and seeds the
 * global random generator. The pulse benchmark builds the candidates once, then rewinds the
 * generator after each pulse so that the iterations draw from the same point.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "morvanelib/core/random.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/events/event.h"
#include "source/events/eventregistry.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/testworld.h"

namespace
{

constexpr int kCountries = 150;
constexpr int kEvents = 500;

std::string TagOf(int index)
{
    // Index 0 gives QAA and 149 gives QFT.
    return std::string("Q") + static_cast<char>('A' + index / 26) + static_cast<char>('A' + index % 26);
}

// 150 countries with a province each and 500 events, each for one country
// and not yet happened there, with a mean time to happen of two years.
class CEventWorld
{
public:
    CEventWorld()
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        std::string countries;
        for (int index = 0; index < kCountries; ++index)
            countries += TagOf(index) + " = { }\n";
        CTempDirectory folder;
        WriteFileBytes(folder / "countries.txt", countries);
        GetCountryDataBase().Load(OpenDataFile((folder / "countries.txt").c_str()));
        m_world.Install(GetCurrentGameState());
        // The test world has a single province, so every country lists the same province 1.
        for (int index = 1; index < GetCountryDataBase().GetCount(); ++index)
            GetCountryDataBase().GetCountry(index)->AddOwnedProvince(1);
        for (int id = 1; id <= kEvents; ++id) {
            auto* event = new CEvent;
            GetEventRegistry().Add(event);
            // Event 1 goes to QAB, event 150 to QAA and event 500 to QBY, so 50 countries have
            // four events and the others three. The modifier names QAA, which only events 150, 300
            // and 450 can match.
            ReadFromText(*event, "id = " + std::to_string(id) + " trigger = { tag = " + TagOf(id % kCountries) +
                                     " not = { has_country_flag = happened } }"
                                     " mean_time_to_happen = { years = 2 modifier = { factor = 0.5 tag = QAA } }"
                                     " option = { name = A set_country_flag = happened } }");
        }
        SetGlobalRandomSeed(1);
        ResyncGlobalRandom();
    }
    ~CEventWorld()
    {
        DestroyEventRegistry();
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        ShutdownIDSystem();
    }

private:
    CTestWorld m_world{1, {}};
};

void BM_MonthlyEventCandidates(benchmark::State& state)
{
    CEventWorld world;
    for (auto _ : state)
        RebuildEventCandidates();
}
BENCHMARK(BM_MonthlyEventCandidates)->Unit(benchmark::kMillisecond);

void BM_DailyEventPulse(benchmark::State& state)
{
    CEventWorld world;
    RebuildEventCandidates();
    // Taken after the rebuild, so that it marks where the first pulse starts drawing.
    const int64_t count = GetGlobalRandomCount();
    for (auto _ : state) {
        DailyEventPulse();
        // The rewind is kept out of the measured time.
        state.PauseTiming();
        SetGlobalRandomCount(count);
        ResyncGlobalRandom();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DailyEventPulse)->Unit(benchmark::kMillisecond);

} // namespace
