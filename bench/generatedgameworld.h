/*
 * Sets up the process-wide state a benchmark needs to work on a generated map, and takes it down
 * again with the object. The constructor moves into the world's folder, loads the data the map
 * relies on, then hands the countries and provinces to the current game state. Because that state
 * is global, only one such object can be alive at a time.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "bench/benchworld.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/text/textdatabase.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/game/gamestate.h"
#include "source/game/worldload.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/province.h"
#include "source/modifiers/modifiertype.h"

// The provinces of the generated world of about the number of provinces
// (bench/benchworld.h) in the game state with their names, each province in
// turn owned and held by one of three countries.
class CGeneratedGameWorld
{
public:
    explicit CGeneratedGameWorld(int provinceCount = CWorldSettings().provinces)
        : m_previous(std::filesystem::current_path())
    {
        // The data file paths below are relative, so the folder changes before anything loads;
        // m_previous has already kept the old one for the destructor.
        std::filesystem::current_path(GetWorldFolder(provinceCount));
        SetSystemInterface(new CSystem());
        CreateDirectorySettings();
        RegisterModifierTypes();
        InitIDSystem(0, 1);
        LoadTexts(kEnglish);
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
        for (int index = 0; index < 3; ++index)
            m_countries.push_back(std::make_unique<CCountry>(CCountryTag(kLetters[index], index)));
        // The game state gets plain pointers, while m_countries goes on owning the countries.
        std::vector<CCountry*> countries;
        for (const auto& country : m_countries)
            countries.push_back(country.get());
        GetCurrentGameState().SetCountries(countries);
        CMap* map = CreateMap(nullptr);
        std::vector<CProvince*> provinces;
        for (int id = 0; id < map->GetNumProvinces(); ++id) {
            CProvince* province = map->GetProvince(id);
            provinces.push_back(province);
            // Ownership repeats every three ids: province 0 goes to "---", 1 to GER, 2 to FRA and
            // 3 to "---" again.
            const CCountryTag& owner = m_countries[id % 3]->GetCountryTag();
            province->SetOwner(owner, CKovDate(), false, false);
            province->SetController(owner, CKovDate(), false, false);
        }
        GetCurrentGameState().SetProvinces(provinces);
    }
    ~CGeneratedGameWorld()
    {
        // The game state goes first, as it was given pointers to the map's provinces and to the
        // countries deleted next.
        CCurrentGameState::DestroyInstance();
        DestroyMap();
        m_countries.clear();
        DestroyBuildingDataBase();
        SetTextDatabase(nullptr);
        ShutdownIDSystem();
        DestroyModifierTypes();
        DestroyDirectorySettings();
        ReleaseSystemInterface();
        std::filesystem::current_path(m_previous);
    }
    // A copy would run the global teardown a second time.
    CGeneratedGameWorld(const CGeneratedGameWorld&) = delete;
    CGeneratedGameWorld& operator=(const CGeneratedGameWorld&) = delete;

    const CCountryTag& GetPlayer() const { return m_countries[1]->GetCountryTag(); }

private:
    static constexpr int kEnglish = 1;
    static constexpr const char* kLetters[] = {"---", "GER", "FRA"};
    std::filesystem::path m_previous;
    std::vector<std::unique_ptr<CCountry>> m_countries;
};
