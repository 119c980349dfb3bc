#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/benchworld.h"
#include "bench/loadedsampleworld.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/tokens/id.h"
#include "source/app/fogofwarupdate.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"

namespace
{

// The generated world's provinces in the game state, every third land
// province the first of three countries'.
class CGeneratedFogWorld
{
public:
    CGeneratedFogWorld() : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetWorldFolder());
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        InitIDSystem(0, 1);
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
        for (int index = 0; index < 3; ++index)
            m_countries.push_back(std::make_unique<CCountry>(CCountryTag(kLetters[index], index)));
        std::vector<CCountry*> countries;
        for (const auto& country : m_countries)
            countries.push_back(country.get());
        GetCurrentGameState().SetCountries(countries);
        CMap* map = CreateMap(nullptr);
        std::vector<CProvince*> provinces;
        for (int id = 0; id < map->GetNumProvinces(); ++id) {
            CProvince* province = map->GetProvince(id);
            provinces.push_back(province);
            const CCountryTag& owner = m_countries[id % 3]->GetCountryTag();
            province->SetOwner(owner, CKovDate(), false, false);
            province->SetController(owner, CKovDate(), false, false);
        }
        GetCurrentGameState().SetProvinces(provinces);
    }
    ~CGeneratedFogWorld()
    {
        CCurrentGameState::DestroyInstance();
        DestroyMap();
        m_countries.clear();
        DestroyBuildingDataBase();
        ShutdownIDSystem();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }
    CGeneratedFogWorld(const CGeneratedFogWorld&) = delete;
    CGeneratedFogWorld& operator=(const CGeneratedFogWorld&) = delete;

    const CCountryTag& GetPlayer() const { return m_countries[1]->GetCountryTag(); }

private:
    static constexpr const char* kLetters[] = {"---", "GER", "FRA"};
    std::filesystem::path m_previous;
    std::vector<std::unique_ptr<CCountry>> m_countries;
};

// The daily update: the sight worked out and the provinces' flags compared.
// Goal: under 2 ms.
void BM_FogOfWarGeneratedWorld(benchmark::State& state)
{
    CGeneratedFogWorld world;
    for (auto _ : state)
        ApplyFogOfWar(GetCurrentGameState(), world.GetPlayer());
}
BENCHMARK(BM_FogOfWarGeneratedWorld)->Unit(benchmark::kMillisecond);

// Goal: under 0.2 ms.
void BM_FogOfWarSampleWorld(benchmark::State& state)
{
    CLoadedSampleWorld world;
    const CCountryTag player = GetCurrentGameState().GetCountryByIndex(1)->GetCountryTag();
    for (auto _ : state)
        ApplyFogOfWar(GetCurrentGameState(), player);
}
BENCHMARK(BM_FogOfWarSampleWorld)->Unit(benchmark::kMicrosecond);

} // namespace
