/*
 * Sets up a small world for tests: building types and static modifiers are loaded, then countries
 * and provinces are made and handed to the current game state. The game state gets plain pointers,
 * while the fixture's vectors own the objects. Tests reach them by index through the short
 * accessors, which do not check the range.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "source/building.h"
#include "source/country.h"
#include "source/defines.h"
#include "source/gamestate.h"
#include "source/modifierdatabase.h"
#include "source/province.h"
#include "tests/source/registries.h"
#include "tests/source/tokentext.h"

// Provinces and countries in the game state, with the building types and
// static modifiers of tests/fixtures/province. Countries: 1 GER, 2 FRA,
// 3 ITA, 4 REB.
class CProvinceWorldTest : public CRegistriesTest
{
protected:
    static constexpr int kGer = 1;
    static constexpr int kFra = 2;
    static constexpr int kIta = 3;
    static constexpr int kReb = 4;

    explicit CProvinceWorldTest(int provinceCount = 6)
    {
        const std::string folder = std::string(MORVANE_FIXTURES) + "/province/";
        GetBuildingDataBase().Load(OpenDataFile(folder + "buildings.txt"));
        LoadStaticModifiers(GetStaticModifierDataBase(), OpenDataFile(folder + "static_modifiers.txt"));
        std::vector<CCountry*> countries;
        // The size of the vector serves as the next index, so "---" takes 0 and GER gets 1,
        // matching kGer.
        for (const char* letters : {"---", "GER", "FRA", "ITA", "REB"}) {
            m_countries.push_back(
                std::make_unique<CCountry>(CCountryTag(letters, static_cast<int>(m_countries.size()))));
            countries.push_back(m_countries.back().get());
        }
        GetCurrentGameState().SetCountries(countries);
        std::vector<CProvince*> provinces;
        // Counts from 0 up to and including provinceCount, so the default of 6 makes seven
        // provinces and each id equals its position.
        for (int id = 0; id <= provinceCount; ++id) {
            m_provinces.push_back(std::make_unique<CMapProvince>(id));
            provinces.push_back(m_provinces.back().get());
        }
        GetCurrentGameState().SetProvinces(provinces);
    }

    ~CProvinceWorldTest() override
    {
        // The provinces go first, while the game state and databases still exist; the countries
        // last until the members are destroyed after this body.
        m_provinces.clear();
        CCurrentGameState::DestroyInstance();
        DestroyStaticModifierDataBase();
        DestroyBuildingDataBase();
        DestroyDefines();
    }

    CProvince& Province(int id) { return *m_provinces[id]; }
    CCountry& Country(int index) { return *m_countries[index]; }
    CCountryTag Tag(int index) { return m_countries[index]->GetTag(); }
    CBuilding* Building(const char* name) { return GetBuildingDataBase().GetBuildingByName(name); }

private:
    std::vector<std::unique_ptr<CCountry>> m_countries;
    std::vector<std::unique_ptr<CProvince>> m_provinces;
};
