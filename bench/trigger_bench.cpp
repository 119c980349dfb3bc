/*
 * Times how long a nested script condition takes to answer for one country in a small world of
 * three. The world's constructor sets up keywords, ids, countries and provinces, then parses the
 * condition from text, and its destructor takes the global parts down. The timed loop only asks
 * for the answer, in a scope set to Germany, so setup and parsing are not measured.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/keywordregistry.h"
#include "source/country/countrydatabase.h"
#include "source/script/eventscope.h"
#include "source/script/trigger.h"
#include "tests/source/common/tokentext.h"
#include "tests/source/game/testworld.h"

namespace
{

constexpr int kOwnedProvinces = 30;

// Germany owns thirty provinces, the last of them held by France; a
// condition of 40 nodes whose owned-province block looks at all thirty.
class CConditionWorld
{
public:
    CConditionWorld()
    {
        InitKeywordTree();
        InitIDSystem(0, 1);
        CTempDirectory folder;
        WriteFileBytes(folder / "countries.txt", "GER = { }\nFRA = { }\nITA = { }\n");
        GetCountryDataBase().Load(OpenDataFile((folder / "countries.txt").c_str()));
        m_world.Install(GetCurrentGameState());
        const CCountryTag germany = LookupCountryTag("GER");
        for (int id = 1; id <= kOwnedProvinces; ++id) {
            // Only id 30 gets France as controller, so a search in id order meets its match last.
            const CCountryTag controller = id == kOwnedProvinces ? LookupCountryTag("FRA") : germany;
            m_world.GetProvince(id).SetOwner(germany, CKovDate(), false, false);
            m_world.GetProvince(id).SetController(controller, CKovDate(), false, false);
            germany.GetCountry()->AddOwnedProvince(id);
        }
        // Each top-level block holds for Germany, so no early failure settles the whole; the or
        // holds only through its last entry, tag = GER.
        std::string text = "or = { always = no always = no tag = ITA tag = FRA tag = GER }\n"
                           "GER = { tag = GER always = yes not = { tag = ITA } }\n";
        for (int block = 0; block < 6; ++block)
            text += "and = { always = yes FRA = { tag = FRA } }\n";
        text += "any_owned_province = { owner = { tag = GER } controller = { tag = FRA } }\n";
        ReadFromText(m_condition, text);
    }
    ~CConditionWorld()
    {
        // The game state goes before the countries and ids it was set up on.
        CCurrentGameState::DestroyInstance();
        ShutdownCountryDataBase();
        ShutdownIDSystem();
    }

    CAndTrigger& GetCondition() { return m_condition; }

private:
    CTestWorld m_world{kOwnedProvinces, {"GER", "FRA", "ITA"}};
    CAndTrigger m_condition;
};

void BM_ConditionIsTrue(benchmark::State& state)
{
    CConditionWorld world;
    CEventScope scope(0);
    scope.SetCountry(LookupCountryTag("GER"));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.GetCondition().IsTrue(scope));
}
BENCHMARK(BM_ConditionIsTrue);

} // namespace
