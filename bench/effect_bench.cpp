/*
 * Times one run of a scripted effect that visits all countries, tests a limit on each and sets a
 * flag on those that pass. The world class builds the countries, their provinces and the parsed
 * effect once, outside the timed loop. The benchmark then executes that effect repeatedly from the
 * first country's scope.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/country/countrydatabase.h"
#include "source/script/effect.h"
#include "source/script/eventscope.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/testworld.h"

namespace
{

constexpr int kCountries = 150;

// Letters of the i-th country: QAA, QAB, ...
std::string CountryLetters(int index)
{
    return {'Q', static_cast<char>('A' + index / 26), static_cast<char>('A' + index % 26)};
}

// 150 countries, each owning one province; a block that flags every country
// but two through any_country with a limit of three leaves.
class CCountriesWorld
{
public:
    CCountriesWorld()
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        std::string countries;
        for (int index = 0; index < kCountries; ++index)
            countries += CountryLetters(index) + " = { }\n";
        // The folder lasts only until the constructor ends, so Load must finish reading the file
        // before then.
        CTempDirectory folder;
        WriteFileBytes(folder / "countries.txt", countries);
        GetCountryDataBase().Load(OpenDataFile((folder / "countries.txt").c_str()));
        m_world.Install(GetCurrentGameState());
        for (int index = 1; index <= kCountries; ++index) {
            const CCountryTag tag = GetCountryDataBase().GetTagOfIndex(index);
            // Province n goes to country n, entered on the province and in the country's own list.
            m_world.GetProvince(index).SetOwner(tag, CKovDate(), false, false);
            tag.GetCountry()->AddOwnedProvince(index);
        }
        // The limit does not test the flag, so a country already flagged passes again and later
        // iterations visit the same 148 countries.
        ReadFromText(m_effects, "any_country = {\n"
                                "  limit = { always = yes not = { tag = QAB } not = { tag = QAC } }\n"
                                "  set_country_flag = visited\n"
                                "}\n");
    }
    ~CCountriesWorld()
    {
        // The game state goes first, then the database its countries came from, then the IDs.
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        ShutdownIDSystem();
    }

    CEffect& GetEffects() { return m_effects; }

private:
    CTestWorld m_world{kCountries, {}};
    CEffect m_effects;
};

void BM_AnyCountryExecute(benchmark::State& state)
{
    CCountriesWorld world;
    CEventScope scope(0);
    scope.SetCountry(GetCountryDataBase().GetTagOfIndex(1));
    for (auto _ : state)
        world.GetEffects().Execute(scope, 0);
}
BENCHMARK(BM_AnyCountryExecute);

} // namespace
