#pragma once

// The generated world of 10,000 provinces (bench/benchworld.h) loaded once,
// its land shared out among 150 countries: a first one of 2,000 connected
// provinces, the others the rest in runs of ids.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/benchworld.h"
#include "morvanelib/platform/system.h"
#include "morvanelib/tokens/id.h"
#include "morvanelib/tokens/tokenreader.h"
#include "source/common/datafile.h"
#include "source/config/directorysettings.h"
#include "source/country/country.h"
#include "source/country/countrydatabase.h"
#include "source/economy/technology.h"
#include "source/game/gamestate.h"
#include "source/map/building.h"
#include "source/map/map.h"
#include "source/map/neighbours.h"
#include "source/modifiers/modifiertype.h"
#include "source/units/subunitdatabase.h"

inline constexpr int kCountryCount = 150;
inline constexpr int kLargeArea = 2000;

// Three-letter tags "C00" ... for the generated countries.
inline std::string MakeCountries()
{
    std::string text;
    for (int index = 0; index < kCountryCount; ++index) {
        text += static_cast<char>('C' + index / 100);
        text += static_cast<char>('0' + index / 10 % 10);
        text += static_cast<char>('0' + index % 10);
        text += " = { }\n";
    }
    return text;
}

inline constexpr int kBrigadeTechnologies = 8;

// Reads the text as a data file of the database.
template <class TDataBase>
void LoadDataText(TDataBase& dataBase, const std::string& text)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "morvane-bench-data.txt";
    std::ofstream(file) << text;
    dataBase.LoadFile(*OpenDataFile(file.c_str()));
    std::filesystem::remove(file);
}

// A brigade type, "bench_brigade", and eight technologies that improve it.
inline void LoadBrigadeTechnologies()
{
    LoadDataText(GetSubUnitDataBase(), "bench_brigade = { type = land max_strength = 100 build_time = 100"
                                       " build_cost_ic = 2 build_cost_manpower = 1000 }\n");
    std::string technologies;
    for (int index = 0; index < kBrigadeTechnologies; ++index)
        technologies += "bench_tech" + std::to_string(index) + " = { bench_brigade = { soft_attack = 0.1 } }\n";
    LoadDataText(GetTechnologyDataBase(), technologies);
}

// The world loaded once, with its land shared out, and the brigade
// technologies loaded before the countries so that their research knows
// them.
class CCountryWorld
{
public:
    CCountryWorld()
    {
        std::filesystem::current_path(GetWorldFolder());
        SetSystemInterface(new CSystem());
        InitIDSystem(0, 1);
        CreateDirectorySettings();
        RegisterModifierTypes();
        GetBuildingDataBase().Load(OpenDataFile("common/buildings.txt"));
        LoadBrigadeTechnologies();
        std::ofstream("common/countries.txt") << MakeCountries();
        GetCountryDataBase().Load(OpenDataFile("common/countries.txt"));
        CMap* map = CreateMap(nullptr);
        std::vector<CCountry*> countries;
        for (int index = 0; index < GetCountryDataBase().GetCount(); ++index)
            countries.push_back(GetCountryDataBase().GetCountry(index));
        std::vector<CProvince*> provinces;
        for (int id = 0; id < map->GetNumProvinces(); ++id)
            provinces.push_back(map->GetProvince(id));
        GetCurrentGameState().SetCountries(countries);
        GetCurrentGameState().SetProvinces(provinces);
        ShareOutLand(*map);
    }

    // The first country takes 2,000 connected land provinces, grown breadth
    // first from the first land province; the others the rest in runs of ids.
    static void ShareOutLand(const CMap& map)
    {
        std::vector<CProvince*> taken;
        for (int id = 1; id < map.GetNumProvinces() && taken.empty(); ++id) {
            if (map.GetProvince(id) && map.GetProvince(id)->IsLand())
                taken.push_back(map.GetProvince(id));
        }
        const CCountryTag first = GetCountryDataBase().GetTagOfIndex(1);
        taken.front()->SetOwner(first, CKovDate(), false, false);
        for (size_t next = 0; next < taken.size() && taken.size() < kLargeArea; ++next) {
            ForEachNeighbour(*taken[next], true, [&](CProvince& neighbour) {
                if (neighbour.IsLand() && neighbour.GetOwner().IsNull() && taken.size() < kLargeArea) {
                    neighbour.SetOwner(first, CKovDate(), false, false);
                    taken.push_back(&neighbour);
                }
            });
        }
        int land = 0;
        for (int id = 1; id < map.GetNumProvinces(); ++id) {
            CProvince* province = map.GetProvince(id);
            if (!province || !province->IsLand() || !province->GetOwner().IsNull())
                continue;
            const int index = 2 + land++ * (kCountryCount - 2) / 8000;
            province->SetOwner(GetCountryDataBase().GetTagOfIndex(std::min(index, kCountryCount - 1)), CKovDate(),
                               false, false);
        }
    }
};

inline CCountryWorld& GetCountryWorld()
{
    static CCountryWorld world;
    return world;
}
